// macOS set-up: what initQXSdk sends and in which order, what a second
// initQXSdk starts afresh, and the methods that need the configuration
// object before the first initQXSdk.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario, assertClean } = require('./support/mac_scenario');

// The messages of one initQXSdk; n numbers its objects.
function initMessages(n, transMode, logDirectory) {
  const configer = `ZarvikOCConfiger#${n}`;
  return [
    `XRVLog setLogDirectory: ${JSON.stringify(logDirectory)}`,
    `${configer} init`,
    `${configer} setIpAddress: "127.0.0.1"`,
    `${configer} setPort: 8190`,
    `${configer} setPassword: ""`,
    `${configer} setVideoTransferType: ${transMode}`,
    `${configer} setAudioTransferType: ${transMode}`,
    'QXDravoInterface enableLog: true',
    `QXDravoInterface updateConfig: {"object":"${configer}"}`,
    'QXDravoInterface initializeSDK',
    `QXDravoInterface addDelegate: {"object":"ZarvikSessionEventHandler#${n}"}`,
    `QXMouseControlInterface addDelegate: {"object":"QXReverseNotifyHandler#${n}"}`,
  ];
}

test('initQXSdk sends the set-up messages in order and returns nothing', async () => {
  const r = await runMacScenario(`
    report('result', addon.initQXSdk(-1, '/tmp/日志 logs', () => {}));
    done();`);
  assertClean(r);
  assert.strictEqual(r.value('result'), undefined);
  // -1 reaches both transfer types as an unsigned 32-bit value.
  assert.deepStrictEqual(r.sent(), initMessages(1, 4294967295, '/tmp/日志 logs'));
  assert.deepStrictEqual(r.lines, []);
});

test('a second initQXSdk starts from a fresh configuration and new delegates', async () => {
  const r = await runMacScenario(`
    addon.initQXSdk(1, 'a', () => report('reverse', 'first'));
    addon.startHeartbeatMechanism();
    fw.clearMessages();
    addon.initQXSdk(7, 'b', (o) => report('reverse', o.targetName));
    fw.fireReverse(['1', '2', 'second', '4'], { delegates: 'all' });
    fw.waitFires();
    await sleep(100);
    done();`);
  assertClean(r);
  const sent = r.sent();
  // The first configuration object is released once the new one is made.
  assert.deepStrictEqual(sent.slice(0, 2),
    ['XRVLog setLogDirectory: "b"', 'ZarvikOCConfiger#2 init']);
  const withoutDealloc = sent.filter((s) => s !== 'ZarvikOCConfiger#1 dealloc');
  assert.deepStrictEqual(withoutDealloc, initMessages(2, 7, 'b'));
  assert.ok(sent.includes('ZarvikOCConfiger#1 dealloc'));
  assert.ok(!sent.some((s) => s.includes('setUseHeartbeatFlag:')));
  // Old and new delegate both report: only the new function is called.
  assert.deepStrictEqual(r.values('reverse'), ['second']);
});

// Before the first initQXSdk there is no configuration object: these
// methods do nothing, drop their callbacks and report -1 where JavaScript
// sees a result.
test('methods that need the configuration object do nothing before initQXSdk', async () => {
  const r = await runMacScenario(`
    const results = {
      startZarvikSession: addon.startZarvikSession('10.0.0.2', 8190, 'pw', 3,
        () => report('called', 'end'), () => report('called', 'login'),
        () => report('called', 'update')),
      setTransformMode: addon.setTransformMode(1),
      setMirrorMode: addon.setMirrorMode(1),
      setSignallingTransferProtocalParams: addon.setSignallingTransferProtocalParams(5, 3000, 0),
      startHeartbeatMechanism: addon.startHeartbeatMechanism(),
      stopHeartbeatMechanism: addon.stopHeartbeatMechanism(),
      customVideoEncodeProperty: addon.customVideoEncodeProperty(1, 2500, 30),
    };
    report('results', Object.fromEntries(Object.entries(results).map(([k, v]) => [k, String(v)])));
    report('sent', fw.messages().length);
    // The session callbacks were not stored: a later status reaches nobody.
    addon.initQXSdk(0, tmp, () => {});
    for (const s of [0, 3]) fw.fire('dravoConnectStatus:', s);
    fw.fire('dravoFullScreenStatus:', 1);
    fw.waitFires();
    await sleep(100);
    done();`);
  assertClean(r);
  assert.deepStrictEqual(r.value('results'), {
    startZarvikSession: 'undefined',
    setTransformMode: 'undefined',
    setMirrorMode: '-1',
    setSignallingTransferProtocalParams: '-1',
    startHeartbeatMechanism: '-1',
    stopHeartbeatMechanism: '-1',
    customVideoEncodeProperty: '-1',
  });
  assert.strictEqual(r.value('sent'), 0);
  assert.deepStrictEqual(r.values('called'), []);
});

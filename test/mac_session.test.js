// macOS session and stream settings: startZarvikSession's messages with and
// without screen-capture permission, the flags, mirror modes, encode and
// heartbeat settings, fullscreen and stop.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario, assertClean } = require('./support/mac_scenario');

// Runs body after an initQXSdk, with the set-up messages cleared; sent()
// gives the messages since as r.sent() does.
function afterInit(body) {
  return runMacScenario(`
    const sent = () => fw.messages().map((m) =>
      [m.to, m.msg, ...m.args.map((a) => JSON.stringify(a))].join(' '));
    addon.initQXSdk(0, tmp, () => {});
    fw.clearMessages();
    ${body}
    done();`);
}

const PERMISSION_LINE =
  /^\[\d{4}\/[1-9]\d?\/[1-9]\d? \d{1,2}:\d{1,2}:\d{1,2}\] \[DEBUG\]:\.\.\/src\/mac\/zarvik_project_lib_mac_imp\.mm\(324\): -{26}have premission$/;

test('startZarvikSession with permission: order of messages and the log line', async () => {
  const r = await afterInit(`
    report('result', String(addon.startZarvikSession('10.0.0.2', 65535, 'pässword', 1,
      () => {}, () => {}, () => {})));`);
  assertClean(r);
  assert.strictEqual(r.value('result'), 'undefined');
  assert.deepStrictEqual(r.sent(), [
    'ZarvikOCConfiger#1 setUseHeartbeatFlag: true',
    'QXDravoInterface updateConfig: {"object":"ZarvikOCConfiger#1"}',
    'QXDravoInterface enableKeyFrameRequest:andFrameDropMechanism: false false',
    'QXDravoInterface checkScreenCapturePremission',
    'ZarvikOCConfiger#1 setIpAddress: "10.0.0.2"',
    // 65535 stays unsigned on its way in and out.
    'ZarvikOCConfiger#1 setPort: 65535',
    'ZarvikOCConfiger#1 setPassword: "pässword"',
    'ZarvikOCConfiger#1 ipAddress',
    'ZarvikOCConfiger#1 port',
    'ZarvikOCConfiger#1 password',
    'QXDravoInterface setupConfigByIp:port:password: "10.0.0.2" {"number":65535,"type":"i"} "pässword"',
    'QXDravoInterface updateConfig: {"object":"ZarvikOCConfiger#1"}',
    'QXDravoInterface createSession',
  ]);
  assert.strictEqual(r.lines.length, 1);
  assert.match(r.lines[0], PERMISSION_LINE);
});

test('flags: bit 0 is the heartbeat, bit 1 key frames with frame dropping', async () => {
  const cases = [[0, false, false], [1, true, false], [2, false, true], [3, true, true],
    [4, false, false], [-1, true, true]];
  const r = await afterInit(`
    for (const flags of ${JSON.stringify(cases.map((c) => c[0]))}) {
      fw.clearMessages();
      addon.startZarvikSession('ip', 1, 'pw', flags, () => {}, () => {}, () => {});
      report('sent', fw.messages().filter((m) => /Heartbeat|KeyFrame/.test(m.msg)).map((m) => m.args));
    }`);
  assertClean(r);
  assert.deepStrictEqual(r.values('sent'),
    cases.map(([, heartbeat, keyFrames]) => [[heartbeat], [keyFrames, keyFrames]]));
});

test('refused screen capture: steps up to the check only, callbacks kept and new ones never called', async () => {
  const r = await afterInit(`
    addon.startZarvikSession('a', 1, 'p', 0, (v) => report('end', 'old ' + v),
      (v) => report('login', 'old ' + v), (v) => report('update', 'old ' + v));
    fw.setAnswer('checkScreenCapturePremission', false);
    fw.clearMessages();
    addon.startZarvikSession('10.0.0.9', 9, 'x', 3, (v) => report('end', 'new ' + v),
      (v) => report('login', 'new ' + v), (v) => report('update', 'new ' + v));
    report('sent', fw.messages().map((m) => m.msg));
    for (const s of [0, 3]) fw.fire('dravoConnectStatus:', s);
    fw.fire('dravoFullScreenStatus:', 1);
    fw.waitFires();
    await sleep(150);`);
  assertClean(r);
  assert.deepStrictEqual(r.value('sent'), ['setUseHeartbeatFlag:', 'updateConfig:',
    'enableKeyFrameRequest:andFrameDropMechanism:', 'checkScreenCapturePremission']);
  assert.deepStrictEqual(r.values('end'), ['old -3']);
  assert.deepStrictEqual(r.values('login'), ['old 0']);
  assert.deepStrictEqual(r.values('update'), ['old true']);
  // Only the first, permitted start wrote its log line.
  assert.strictEqual(r.lines.filter((l) => PERMISSION_LINE.test(l)).length, 1);
});

test('mirror modes: bit rate always, frame-rate type and play mode for 1 to 3', async () => {
  const modes = [1, 2, 3, 0, 4, -1];
  const r = await afterInit(`
    for (const mode of ${JSON.stringify(modes)}) {
      fw.clearMessages();
      report('result', addon.setMirrorMode(mode));
      report('sent', fw.messages().filter((m) => m.msg !== 'settingEncodeConfig')
        .map((m) => [m.msg, ...m.args].join(' ')));
    }`);
  assertClean(r);
  const update = 'updateConfig: [object Object]';
  assert.deepStrictEqual(r.values('sent'), [
    ['setBitRate: 4000000', 'setFrameRateType: 3', 'setSessionPlayMode: 0', update],
    ['setBitRate: 4000000', 'setFrameRateType: 3', 'setSessionPlayMode: 1', update],
    ['setBitRate: 4000000', 'setFrameRateType: 4', 'setSessionPlayMode: 0', update],
    ['setBitRate: 4000000', update],
    ['setBitRate: 4000000', update],
    ['setBitRate: 4000000', update],
  ]);
  assert.deepStrictEqual(r.values('result'), modes.map(() => 0));
});

test('customVideoEncodeProperty: kbit/s to bit/s, saturated at the 32-bit limits', async () => {
  // bitRate, what setBitRate: receives
  const cases = [[2500, 2500000], [2147483, 2147483000], [-2147483, -2147483000],
    [2147484, 2147483647], [-2147484, -2147483648], [2 ** 31 - 1, 2147483647],
    [-(2 ** 31), -2147483648], [0, 0]];
  const r = await afterInit(`
    for (const bitRate of ${JSON.stringify(cases.map((c) => c[0]))}) {
      fw.clearMessages();
      report('result', addon.customVideoEncodeProperty(1, bitRate, 30));
      report('sent', sent());
    }`);
  assertClean(r);
  const sent = r.values('sent');
  assert.deepStrictEqual(sent[0], [
    'ZarvikOCConfiger#1 setSessionPlayMode: 0',
    'QXDravoInterface settingEncodeConfig',
    'QXDravoEncodeConfig#1 setBitRate: 2500000',
    'QXDravoInterface settingEncodeConfig',
    'QXDravoEncodeConfig#1 setGop: 30',
    'QXDravoInterface settingEncodeConfig',
    // The type goes on as it comes, not as frames per second.
    'QXDravoEncodeConfig#1 setFrameRateType: 1',
    'QXDravoInterface updateConfig: {"object":"ZarvikOCConfiger#1"}',
  ]);
  assert.deepStrictEqual(sent.map((s) => s[2]),
    cases.map(([, rate]) => `QXDravoEncodeConfig#1 setBitRate: ${rate}`));
  assert.deepStrictEqual(r.values('result'), cases.map(() => 0));
});

test('the other settings send what their tables give', async () => {
  // call, its JavaScript result, the messages it sends
  const cases = [
    ['setTransformMode(4294967295)', 'undefined', ['ZarvikOCConfiger#1 setVideoTransferType: 4294967295',
      'ZarvikOCConfiger#1 setAudioTransferType: 4294967295',
      'QXDravoInterface updateConfig: {"object":"ZarvikOCConfiger#1"}']],
    ['selectImageQuality(-1)', 'undefined', ['QXDravoInterface settingSessionConfig',
      'QXDravoSessionConfig#1 setSessionPresentType: -1']],
    ['requestFullscreen()', '0', ['QXDravoInterface setFullScreen: true']],
    ['exitFullscreen()', '0', ['QXDravoInterface setFullScreen: false']],
    ['setSignallingTransferProtocalParams(5, 3000, 99)', '0', [
      'ZarvikOCConfiger#1 setHeartbeatAttemps: 5', 'ZarvikOCConfiger#1 setHeartbeatInterval: 3000',
      'QXDravoInterface updateConfig: {"object":"ZarvikOCConfiger#1"}']],
    ['startHeartbeatMechanism()', '0', ['ZarvikOCConfiger#1 setUseHeartbeatFlag: true',
      'QXDravoInterface updateConfig: {"object":"ZarvikOCConfiger#1"}']],
    ['stopHeartbeatMechanism()', '0', ['ZarvikOCConfiger#1 setUseHeartbeatFlag: false',
      'QXDravoInterface updateConfig: {"object":"ZarvikOCConfiger#1"}']],
    ['enableKeyFrameRequest()', 'undefined',
      ['QXDravoInterface enableKeyFrameRequest:andFrameDropMechanism: true true']],
    ['disableKeyFrameRequest()', 'undefined',
      ['QXDravoInterface enableKeyFrameRequest:andFrameDropMechanism: false false']],
    ['stopZarvikSession()', '0', ['QXDravoInterface destroySession', 'QXDravoInterface enableLog: false']],
    ['stopZarvikSession()', '0', ['QXDravoInterface destroySession', 'QXDravoInterface enableLog: false']],
  ];
  const r = await afterInit(`
    for (const call of ${JSON.stringify(cases.map((c) => c[0]))}) {
      fw.clearMessages();
      report('result', String(eval('addon.' + call)));
      report('sent', sent());
    }`);
  assertClean(r);
  assert.deepStrictEqual(r.values('result'), cases.map((c) => c[1]));
  assert.deepStrictEqual(r.values('sent'), cases.map((c) => c[2]));
  assert.deepStrictEqual(r.lines, []);
});

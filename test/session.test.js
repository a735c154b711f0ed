// Session, mirroring and stream settings with the stand-in loaded: what
// each method hands the sender library, what it returns and writes, the
// login result's delivery, and the methods that do nothing on Windows.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { assertOk } = require('./support/child');
const { runWinScenario, hex } = require('./support/scenario');

const noop = '() => {}';

// Runs each case after initQXSdk with its entry-point results set; reports
// per case the JavaScript result, the calls and the lines it made.
async function runCases(cases, options) {
  const r = await runWinScenario(`
    const fs = require('fs');
    addon.initQXSdk(1, 'logs', ${noop});
    ${cases.map(({ call, results = {} }, i) => `
    sdk.reset();
    ${Object.entries(results).map(([e, v]) => `sdk.setResult(${JSON.stringify(e)}, ${JSON.stringify(v)});`).join(' ')}
    sdk.clearCalls();
    fs.writeSync(1, '#${i}\\n');
    report(${i}, [addon.${call}]);
    report('calls${i}', sdk.calls().map((c) => [c.fn, ...c.args.slice(1)]));`).join('')}
    done();`, options);
  assertOk(r);
  const lines = {};
  let current = null;
  for (const line of r.lines) {
    if (/^#\d+$/.test(line)) current = Number(line.slice(1));
    else if (current !== null) (lines[current] = lines[current] || []).push(line);
  }
  return cases.map((_, i) => ({
    result: r.value(i)[0],
    calls: r.value(`calls${i}`),
    lines: lines[i] || [],
  }));
}

// call, entry-point results, JavaScript result, calls [entry, args after
// the handle], lines. Results set to 7 or 9 show returned against dropped.
const FORWARDING = [
  { call: 'stopZarvikSession()', results: { ZarvikStopMirror: 7 }, result: 7, calls: [['ZarvikStopMirror']] },
  { call: 'setMirrorMode(2)', results: { ZarvikSetMirrorMode: 7 }, result: 7, calls: [['ZarvikSetMirrorMode', 2]] },
  { call: 'setTransformMode(3)', results: { ZarvikSwitchTransMode: 7 }, result: undefined,
    calls: [['ZarvikSwitchTransMode', 3]] },
  { call: 'startHeartbeatMechanism()', results: { ZarvikStartHeartbeatMechanism: 7 }, result: 0,
    calls: [['ZarvikStartHeartbeatMechanism']] },
  { call: 'stopHeartbeatMechanism()', results: { ZarvikStopHeartbeatMechanism: 7 }, result: 0,
    calls: [['ZarvikStopHeartbeatMechanism']] },
  { call: 'setSignallingTransferProtocalParams(3, 5, 7)', results: { ZarvikSetSignallingTransferProtocalParams: 9 },
    result: 0, calls: [['ZarvikSetSignallingTransferProtocalParams',
      { heartbeatAttempts: 3, heartbeatInterval: 5, fixed30000: 30000, fixed10000: 10000, third: 7 }]] },
  { call: 'customVideoEncodeProperty(2, 4000, 50)', results: { ZarvikCustomVideoEncodecProperty: 9 }, result: 9,
    calls: [['ZarvikCustomVideoEncodecProperty',
      { frameRate: 25, fixed23: 23, bitRate: 4000, gop: 50, zero1: 0, zero2: 0 }]],
    lines: ['verfiy frameRate is 25'] },
  { call: 'findConfigurationData(4)', results: { ZarvikFindConfigurationData: 9 }, result: 9,
    calls: [['ZarvikFindConfigurationData', 4]] },
  { call: 'requestFullscreen()', results: { ZarvikRequestFullscreen: 7 }, result: 0,
    calls: [['ZarvikRequestFullscreen']], lines: ['addon -- RequestFullscreen is called'] },
  { call: 'exitFullscreen()', results: { ZarvikExitFullscreen: 7 }, result: 0, calls: [['ZarvikExitFullscreen']] },
  { call: 'getScreenCount()', results: { ZarvikScreenCount: 4 }, result: 4, calls: [['ZarvikScreenCount']] },
  { call: 'getScreenCount()', results: { ZarvikScreenCount: -3 }, result: -3, calls: [['ZarvikScreenCount']] },
  { call: 'setScreen(1)', results: { ZarvikSetScreen: 7 }, result: undefined, calls: [['ZarvikSetScreen', 1]] },
  { call: 'getAudioDeviceCount()', results: { ZarvikMicphoneCount: 3 }, result: 3, calls: [['ZarvikMicphoneCount']] },
  { call: 'selectAudioDevice(2)', results: { ZarvikSelectMicphone: 7 }, result: undefined,
    calls: [['ZarvikSelectMicphone', 2]], lines: ['addon audio is 2'] },
  { call: 'selectAudioDevice(-5)', result: undefined, calls: [['ZarvikSelectMicphone', -5]],
    lines: ['addon audio is -5'] },
  // Nothing to do on Windows: no call, no line, whatever the arguments.
  ...['selectImageQuality(3)', "setLogPosition(1, 'C:\\\\logs')", 'startAirplayProxy()', 'stopAirplayProxy()',
    "startConfigAirplayProxyConfiger('cfg', 'name')", 'enableKeyFrameRequest()', 'disableKeyFrameRequest()']
    .map((call) => ({ call, result: undefined, calls: [] })),
  // Frame-rate types, compared as unsigned numbers.
  ...[[0, 10], [1, 15], [3, 30], [4, 15], [100, 15], [-1, 15]].map(([type, rate]) => ({
    call: `customVideoEncodeProperty(${type}, 800, 25)`,
    results: { ZarvikCustomVideoEncodecProperty: -1 },
    result: -1,
    calls: [['ZarvikCustomVideoEncodecProperty',
      { frameRate: rate, fixed23: 23, bitRate: 800, gop: 25, zero1: 0, zero2: 0 }]],
    lines: [`verfiy frameRate is ${rate}`],
  })),
];

test('stream settings forward to their entry points with the handle', async () => {
  const got = await runCases(FORWARDING);
  FORWARDING.forEach((c, i) => {
    assert.deepStrictEqual(got[i].result, c.result, c.call);
    assert.deepStrictEqual(got[i].calls, c.calls, c.call);
    assert.deepStrictEqual(got[i].lines, c.lines || [], c.call);
  });
});

test('every handle-taking call passes the control manager', async () => {
  const r = await runWinScenario(`
    sdk.setResult('ZarvikCreateControlManagerIntf', 4242);
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.clearCalls();
    addon.stopZarvikSession(); addon.setMirrorMode(1); addon.setTransformMode(1); addon.getScreenCount();
    addon.setScreen(0); addon.getAudioDeviceCount(); addon.getAudioDeviceName(0); addon.selectAudioDevice(0);
    addon.requestFullscreen(); addon.exitFullscreen(); addon.findConfigurationData(0);
    addon.startHeartbeatMechanism(); addon.stopHeartbeatMechanism();
    addon.setSignallingTransferProtocalParams(1, 2, 3); addon.customVideoEncodeProperty(0, 1, 2);
    addon.startZarvikSession('10.0.0.2', 8190, 'pw', 1, ${noop}, ${noop}, ${noop});
    done();`);
  assertOk(r);
  assert.strictEqual(r.calls.length, 18);
  for (const c of r.calls) {
    assert.strictEqual(c.args[0], 4242, c.fn);
    assert.strictEqual(c.mainThread, true, c.fn);
  }
});

// flags, the heartbeat entry point and its line
const FLAGS = [[1, 'Start', 'start'], [3, 'Start', 'start'], [-1, 'Start', 'start'],
  [0, 'Stop', 'stop'], [2, 'Stop', 'stop']];

test('startZarvikSession sets the heartbeat by bit 0, logs in and mirrors', async (t) => {
  for (const [flags, entry, line] of FLAGS) {
    await t.test(`flags ${flags}`, async () => {
      const [got] = await runCases([{
        call: `startZarvikSession('10.0.0.2', 8190, 'secret', ${flags}, ${noop}, ${noop}, ${noop})`,
      }]);
      assert.strictEqual(got.result, undefined);
      assert.deepStrictEqual(got.calls, [
        [`Zarvik${entry}HeartbeatMechanism`],
        ['ZarvikLogin', hex('10.0.0.2'), 8190, hex('secret')],
        ['ZarvikStartMirror'],
      ]);
      assert.deepStrictEqual(got.lines,
        [`${line}_heartbeat_mechanism_Fun`, 'begin login---------', 'login ret result 0']);
    });
  }
});

// login result, StartMirror's result, whether mirroring starts
const LOGINS = [[5, 0, false], [-7, 0, false], [0, -1, true], [0, 3, true]];

test('the login result reaches onLoginStatus after the call returns; only 0 starts mirroring', async (t) => {
  for (const [login, mirror, mirrors] of LOGINS) {
    await t.test(`login ${login}, mirror ${mirror}`, async () => {
      const r = await runWinScenario(`
        addon.initQXSdk(1, 'logs', ${noop});
        sdk.setResult('ZarvikLogin', ${login});
        sdk.setResult('ZarvikStartMirror', ${mirror});
        sdk.clearCalls();
        let returned = false;
        report('result', addon.startZarvikSession('10.0.0.2', 8190, 'pw', 0,
          (v) => report('end', v), (v) => report('login', [v, returned]), (v) => report('update', v)));
        returned = true;
        await sleep(50);
        done();`);
      assertOk(r);
      assert.strictEqual(r.value('result'), undefined);
      assert.deepStrictEqual(r.values('login'), [[login, true]]);
      assert.deepStrictEqual(r.values('end'), []);
      assert.deepStrictEqual(r.values('update'), []);
      assert.strictEqual(r.callsTo('ZarvikStartMirror').length, mirrors ? 1 : 0);
      assert.strictEqual(r.lines[r.lines.length - 1], `login ret result ${login}`);
    });
  }
});

test('session callbacks: call end and fullscreen reach them, also after stopZarvikSession; a later session takes over', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    addon.startZarvikSession('10.0.0.2', 8190, 'pw', 1, (v) => report('end1', v), ${noop}, (v) => report('update1', v));
    report('stop', addon.stopZarvikSession());
    sdk.fire('onCallEnd', -3); sdk.waitFires();
    await sleep(30);
    sdk.fire('OnFullscreen', true); sdk.waitFires();
    await sleep(30);
    addon.startZarvikSession('10.0.0.2', 8190, 'pw', 1, (v) => report('end2', v), ${noop}, (v) => report('update2', v));
    sdk.fire('onCallEnd', 4); sdk.waitFires();
    await sleep(30);
    done();`);
  assertOk(r);
  assert.strictEqual(r.value('stop'), 0);
  assert.deepStrictEqual(r.values('end1'), [-3]);
  assert.deepStrictEqual(r.values('update1'), [true]);
  assert.deepStrictEqual(r.values('end2'), [4]);
  assert.deepStrictEqual(r.values('update2'), []);
  assert.ok(r.lines.includes('onCallEnd err is -3'));
  assert.ok(r.lines.includes('fullscreen = 1'));
  assert.strictEqual(r.callsTo('ZarvikLogin').length, 2);
});

// The same list as the loading tests, so the variant is built once.
const MISSING = ['ZarvikEchoTest', 'ZarvikScreenCount', 'ZarvikStopMirror', 'ZarvikSwitchTransMode',
  'ZarvikStopHeartbeatMechanism', 'ZarvikMicphoneName'];

test('startZarvikSession without SDK keeps the callbacks of an earlier session and calls nothing', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    addon.startZarvikSession('10.0.0.2', 8190, 'pw', 1, (v) => report('end1', v), (v) => report('login1', v), ${noop});
    await sleep(30);
    sdk.clearCalls();
    require('fs').writeSync(1, '#\\n');
    // Flags 0 needs the heartbeat stop, which this library lacks.
    addon.startZarvikSession('10.0.0.3', 8190, 'pw', 0, (v) => report('end2', v), (v) => report('login2', v), ${noop});
    report('calls', sdk.calls());
    sdk.fire('onCallEnd', 6); sdk.waitFires();
    await sleep(30);
    done();`, { variant: MISSING });
  assertOk(r);
  assert.deepStrictEqual(r.value('calls'), []);
  assert.deepStrictEqual(r.lines.slice(r.lines.indexOf('#') + 1), ['onCallEnd err is 6']);
  assert.deepStrictEqual(r.values('login1'), [0]);
  assert.deepStrictEqual(r.values('login2'), []);
  assert.deepStrictEqual(r.values('end1'), [6]);
  assert.deepStrictEqual(r.values('end2'), []);
});

// What ZarvikMicphoneName writes into the handler's 128 bytes, the name
const NAMES = [
  ["'Mikrofon (Realtek\\u00ae Audio) \\u2013 \\u00c4'", 'Mikrofon (Realtek\u00ae Audio) \u2013 \u00c4'],
  ["Buffer.from('Mic\\0trailing garbage')", 'Mic'],
  ["Buffer.alloc(128, 'x')", 'x'.repeat(128)],
  ["Buffer.concat([Buffer.alloc(126, 'y'), Buffer.from('\\u00e9')])", 'y'.repeat(126) + '\u00e9'],
  ['null', ''],
];

test('getAudioDeviceName hands a zeroed 128-byte buffer and reads the name up to its NUL', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.clearCalls();
    const names = [];
    for (const name of [${NAMES.map(([source]) => source).join(', ')}]) {
      sdk.setMicphoneName(name);
      names.push(addon.getAudioDeviceName(3));
    }
    report('names', names);
    report('calls', sdk.calls());
    sdk.reset();
    report('default', addon.getAudioDeviceName(1));
    done();`);
  assertOk(r);
  assert.deepStrictEqual(r.value('names'), NAMES.map(([, name]) => name));
  assert.strictEqual(r.value('default'), 'Stand-in Microphone 2');
  const calls = r.value('calls');
  assert.strictEqual(calls.length, NAMES.length);
  for (const c of calls) assert.deepStrictEqual([c.fn, c.args], ['ZarvikMicphoneName', [1, 3, { zeroed: true }]]);
  assert.deepStrictEqual(r.lines.slice(5), []);
});

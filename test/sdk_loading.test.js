// Loading the sender library: the lines initQXSdk writes, where it looks
// for the SDK folder, repeated and failing set-ups, the control manager's
// life, and what the methods do when an export or the manager is missing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { assertOk } = require('./support/child');
const { runWinScenario, paths } = require('./support/scenario');
const { windowsPath } = require('./support/addons');

const SUB = '\\QXSDK\\windows\\lib_32';
const POINTER = /^0x[0-9a-f]+$/;
const noop = '() => {}';

// The line's value after its fixed text; fails when the line differs.
function after(line, prefix) {
  assert.ok(line.startsWith(prefix), `${JSON.stringify(line)} should start with ${prefix}`);
  return line.slice(prefix.length);
}

test('initQXSdk under a node host writes its lines and hands the manager its callbacks', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(-1, 'B\\u00fcro\\u6f22', ${noop});
    report('manager', sdk.controlManager());
    report('count', addon.getScreenCount());
    done();`);
  assertOk(r);
  assert.strictEqual(r.stdout, `${r.lines.join('\n')}\n`);
  assert.strictEqual(r.lines.length, 5, r.stdout);
  assert.deepStrictEqual(r.lines.slice(0, 2), [
    'set transform mode is 4294967295',
    `path = ${windowsPath(r.tmp)}${SUB}`,
  ]);
  assert.match(after(r.lines[2], 'dll = '), POINTER);
  assert.match(after(r.lines[3], 'switch_transmode_fun = '), POINTER);
  assert.strictEqual(r.lines[4], 'libHander = 1');
  assert.strictEqual(r.value('manager'), 1);
  assert.strictEqual(r.value('count'), 2);
  const [create] = r.callsTo('ZarvikCreateControlManagerIntf');
  assert.deepStrictEqual(create.args, [
    { OnServerFound: true, onCallEnd: true, OnFullscreen: true, OnScreenLock: true,
      OnWindowList: true, OnHeartbeatLost: true, OnHeartbeatRecovered: true },
    4294967295,
    '42fc726f3f', // Windows-1252; a character it lacks becomes '?'
    { OnReverseNotify: true },
  ]);
  assert.strictEqual(create.mainThread, true);
});

// [host path, how drive D: maps (under tmp), expected lines between
// "set transform mode is 3" and "dll = ", whether the library loads].
// D:\Apps\Caster links back to tmp, which holds the SDK.
const HOSTS = [
  ['D:\\Apps\\Caster\\caster.exe', 'd',
    ['cur_process_path is D:\\Apps\\Caster', `path = D:\\Apps\\Caster${SUB}`], true],
  ['D:\\Apps\\mynode.exe', 'd', ['path = $cwd' + SUB], true],
  ['D:\\Tools\\electron.exe.old\\caster.exe', 'd', ['path = $cwd' + SUB], true],
  ['D:\\Apps\\Node.exe', 'd', ['cur_process_path is D:\\Apps', `path = D:\\Apps${SUB}`], false],
  ['D:\\Apps\\Caster\\ELECTRON.EXE', 'd',
    ['cur_process_path is D:\\Apps\\Caster', `path = D:\\Apps\\Caster${SUB}`], true],
  ['caster.exe', 'd', ['cur_process_path is caster.exe', `path = caster.exe${SUB}`], false],
  // A node host whose current directory is the root of D:.
  [null, '', [`path = D:\\${SUB}`], true],
];

test('the SDK folder follows the host path', async (t) => {
  for (const [host, drive, expected, loads] of HOSTS) {
    await t.test(host || 'node host in D:\\', async () => {
      // No control library here: it would make the bare name known to the
      // loader already, wherever the search looks.
      const r = await runWinScenario(`
        const fs = require('fs');
        fs.mkdirSync(tmp + '/QXSDK/windows/lib_32', { recursive: true });
        fs.copyFileSync(${JSON.stringify(paths.STAND_IN)}, tmp + '/QXSDK/windows/lib_32/zarvik_sender_wrapper.dll');
        fs.mkdirSync(tmp + '/d/Apps', { recursive: true });
        fs.symlinkSync(tmp, tmp + '/d/Apps/Caster');
        process.env.WIN32_LAYER_DRIVE_D = tmp + '/' + ${JSON.stringify(drive)};
        ${host ? `process.env.WIN32_LAYER_MODULE_PATH = ${JSON.stringify(host)};` : ''}
        addon.initQXSdk(3, 'logs', ${noop});
        report('count', addon.getScreenCount());
        done();`, { sdk: false });
      assertOk(r);
      const lines = expected.map((l) => l.replace('$cwd', windowsPath(r.tmp)));
      assert.deepStrictEqual(r.lines.slice(0, lines.length + 1), ['set transform mode is 3', ...lines]);
      const dll = after(r.lines[lines.length + 1], 'dll = ');
      if (loads) {
        assert.match(dll, POINTER);
        assert.strictEqual(r.lines.length, lines.length + 4, r.stdout);
        assert.strictEqual(r.lines[r.lines.length - 1], 'libHander = 1');
        assert.strictEqual(r.value('count'), 2);
      } else {
        assert.strictEqual(dll, '0');
        assert.strictEqual(r.lines.length, lines.length + 2, r.stdout);
        assert.strictEqual(r.value('count'), 0);
      }
    });
  }
});

// What the path lines show of a path: Windows-1252, '?' for what it lacks
// (enough for the characters used here).
const ansi = (text) => text.replace(/[^\x00-\xff]/g, '?');

// Folders that the ANSI code page cannot spell, under a node host (the
// current directory) and under another host (its own folder, on drive D:):
// the library loads, and the path lines show those characters as '?' and
// the rest byte for byte in the code page.
test('an SDK folder below characters the ANSI code page lacks loads', async (t) => {
  const cases = [
    // [name, folder under tmp, host path or null for node]
    ['node host in a user folder 用户', '用户', null],
    ['node host in Büro Ω', 'Büro Ω', null],
    ['host below D:\\用户', 'd/用户/Caster', 'D:\\用户\\Caster\\caster.exe'],
  ];
  for (const [name, folder, host] of cases) {
    await t.test(name, async () => {
      const r = await runWinScenario(`
        const fs = require('fs');
        const dir = tmp + '/' + ${JSON.stringify(folder)};
        fs.mkdirSync(dir + '/QXSDK/windows/lib_32', { recursive: true });
        fs.copyFileSync(${JSON.stringify(paths.STAND_IN)}, dir + '/QXSDK/windows/lib_32/zarvik_sender_wrapper.dll');
        process.env.WIN32_LAYER_DRIVE_D = tmp + '/d';
        ${host ? `process.env.WIN32_LAYER_MODULE_PATH = ${JSON.stringify(host)};` : 'process.chdir(dir);'}
        addon.initQXSdk(3, 'logs', ${noop});
        report('count', addon.getScreenCount());
        done();`, { sdk: false });
      assertOk(r);
      const hostFolder = host ? host.slice(0, host.lastIndexOf('\\')) : windowsPath(`${r.tmp}/${folder}`);
      const expected = [
        ...(host ? [`cur_process_path is ${ansi(hostFolder)}`] : []),
        `path = ${ansi(hostFolder)}${SUB}`,
      ];
      // Byte for byte: 'ü' is the one byte 0xfc, as latin1 reads it.
      const lines = r.stdoutBytes.toString('latin1').split('\n');
      assert.deepStrictEqual(lines.slice(0, expected.length + 1), ['set transform mode is 3', ...expected]);
      assert.match(after(lines[expected.length + 1], 'dll = '), POINTER);
      assert.strictEqual(r.lines[r.lines.length - 1], 'libHander = 1');
      assert.strictEqual(r.value('count'), 2);
    });
  }
});

// Paths that do not fit 260 characters: nothing overflows, and loading
// fails as it does when the library is missing.
test('a host path, current directory or SDK folder too long for 260 characters fails as a missing library', async (t) => {
  // The parts are at most 80 characters: 240 bytes in UTF-8 for 用, below
  // a POSIX name's limit.
  const deep = (n, [mid, end] = 'pe') => `
    const fs = require('fs');
    // A current directory whose Windows form has ${n} characters, linked to the SDK.
    const base = tmp + '/';
    const wanted = ${n} - (${JSON.stringify(windowsPath(''))}.length + base.length);
    let dir = base;
    for (let left = wanted; left > 0;) {
      const part = Math.min(left, 80);
      dir += (part === left ? ${JSON.stringify(end)}.repeat(part) : ${JSON.stringify(mid)}.repeat(part - 1) + '/');
      left -= part;
    }
    fs.mkdirSync(dir, { recursive: true });
    fs.symlinkSync(tmp + '/QXSDK', dir + '/QXSDK');
    process.chdir(dir);`;
  const cases = [
    // [name, set-up, lines before "dll = " after the first, loads]
    ['host path of 300 characters', `process.env.WIN32_LAYER_MODULE_PATH = 'D:\\\\' + 'a'.repeat(286) + '\\\\caster.exe';`, [], false],
    ['host path of 259 characters', `process.env.WIN32_LAYER_MODULE_PATH = 'D:\\\\' + 'a'.repeat(245) + '\\\\caster.exe';`,
      ['cur_process_path is D:\\' + 'a'.repeat(245)], false],
    ['current directory of 238 characters', deep(238), ['$path'], true],
    ['current directory of 239 characters', deep(239), [], false],
    ['current directory of 300 characters', deep(300), [], false],
    // Counted in UTF-16 units, as the ANSI text counted bytes: not in UTF-8.
    ['current directory of 238 characters the code page lacks', deep(238, '用户'), ['$path'], true],
    ['current directory of 239 characters the code page lacks', deep(239, '用户'), [], false],
  ];
  for (const [name, setup, expected, loads] of cases) {
    await t.test(name, async () => {
      const r = await runWinScenario(`
        ${setup}
        const cwdPath = require('path').resolve('.');
        report('cwd', cwdPath);
        addon.initQXSdk(1, 'logs', ${noop});
        report('count', addon.getScreenCount());
        report('stop', addon.stopZarvikSession());
        done();`);
      assertOk(r);
      const sdkFolder = windowsPath(r.value('cwd')) + SUB;
      const lines = expected.map((l) => (l === '$path' ? `path = ${ansi(sdkFolder)}` : l));
      assert.deepStrictEqual(r.lines.slice(0, lines.length + 1), ['set transform mode is 1', ...lines]);
      if (loads) {
        assert.strictEqual(sdkFolder.length, 259);
        assert.match(after(r.lines[lines.length + 1], 'dll = '), POINTER);
        assert.strictEqual(r.value('count'), 2);
      } else {
        assert.deepStrictEqual(r.lines.slice(lines.length + 1), ['dll = 0']);
        assert.strictEqual(r.value('count'), 0);
        assert.strictEqual(r.value('stop'), -1);
        assert.deepStrictEqual(r.calls, []);
      }
    });
  }
});

test('a second initQXSdk looks up again, keeps the manager and moves reverse requests to its callback', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'first', (o) => report('first', o));
    require('fs').writeSync(1, '#\\n');
    addon.initQXSdk(9, 'second', (o) => report('second', o));
    report('manager', sdk.controlManager());
    sdk.fire('OnReverseNotify', ['10.0.0.1', '10.0.0.2', 'Desk', null]);
    sdk.waitFires();
    await sleep(50);
    done();`);
  assertOk(r);
  const mark = r.lines.indexOf('#');
  const [first, second] = [r.lines.slice(0, mark), r.lines.slice(mark + 1)];
  assert.deepStrictEqual(second, ['set transform mode is 9', ...first.slice(1, 4)]);
  assert.strictEqual(first[4], 'libHander = 1');
  assert.strictEqual(r.value('manager'), 1);
  assert.strictEqual(r.callsTo('ZarvikCreateControlManagerIntf').length, 1);
  assert.deepStrictEqual(r.values('first'), []);
  assert.deepStrictEqual(r.value('second'),
    { receiverIp1: '10.0.0.1', receiverIp2: '10.0.0.2', targetName: 'Desk', targetPinCode: '' });
});

test('without the library initQXSdk fails quietly, and succeeds once the library is in place', async () => {
  const r = await runWinScenario(`
    const fs = require('fs');
    report('init', addon.initQXSdk(2, 'logs', ${noop}));
    report('before', [addon.getScreenCount(), addon.stopZarvikSession(), addon.queryDriverVersion()]);
    const folder = tmp + '/QXSDK/windows/lib_32';
    fs.mkdirSync(folder, { recursive: true });
    fs.copyFileSync(${JSON.stringify(paths.STAND_IN)}, folder + '/zarvik_sender_wrapper.dll');
    addon.initQXSdk(2, 'logs', ${noop});
    report('after', [addon.getScreenCount(), addon.stopZarvikSession()]);
    done();`, { sdk: false });
  assertOk(r);
  assert.strictEqual(r.value('init'), undefined);
  assert.deepStrictEqual(r.value('before'), [0, -1, '']);
  const path = `path = ${windowsPath(r.tmp)}${SUB}`;
  assert.deepStrictEqual(r.lines.slice(0, 4),
    ['set transform mode is 2', path, 'dll = 0', 'addon get driver version is ']);
  assert.deepStrictEqual(r.lines.slice(4, 6), ['set transform mode is 2', path]);
  assert.strictEqual(r.lines[r.lines.length - 1], 'libHander = 1');
  assert.deepStrictEqual(r.value('after'), [2, 0]);
});

test('a failed control-manager creation leaves every method without SDK until a later one succeeds', async () => {
  const r = await runWinScenario(`
    sdk.setResult('ZarvikCreateControlManagerIntf', 0);
    addon.initQXSdk(1, 'logs', ${noop});
    report('first', sdk.calls().map((c) => c.fn));
    report('failed', [addon.getScreenCount(), addon.stopZarvikSession(), addon.getVirtualMonitor(),
      addon.queryDriverVersion()]);
    sdk.reset();
    addon.initQXSdk(1, 'logs', ${noop});
    report('manager', sdk.controlManager());
    report('loaded', [addon.getScreenCount(), addon.stopZarvikSession()]);
    done();`);
  assertOk(r);
  assert.strictEqual(r.lines[4], 'libHander = 0');
  assert.deepStrictEqual(r.value('failed'), [0, -1, -1, '']);
  assert.deepStrictEqual(r.value('first'), ['ZarvikCreateControlManagerIntf']);
  assert.deepStrictEqual(r.calls.map((c) => c.fn), [
    'ZarvikCreateControlManagerIntf', 'ZarvikScreenCount', 'ZarvikStopMirror',
  ]);
  assert.strictEqual(r.lines[r.lines.length - 1], `libHander = ${r.value('manager')}`);
  assert.notStrictEqual(r.value('manager'), 0);
  assert.deepStrictEqual(r.value('loaded'), [2, 0]);
});

test('destroyControlManager destroys once; handle-less entry points keep working; initQXSdk makes a new manager', async () => {
  const r = await runWinScenario(`
    const fs = require('fs');
    addon.initQXSdk(1, 'logs', ${noop});
    addon.detectSessionHeartBeatLost((v) => report('lost', v));
    sdk.setResult('ZarvikEchoTest', 7);
    sdk.setResult('ZarvikDetectIsOsSupported', 0);
    sdk.clearCalls();
    fs.writeSync(1, '#\\n');
    addon.destroyControlManager();
    addon.destroyControlManager();
    report('gone', [addon.stopZarvikSession(), addon.getScreenCount(), addon.startServerDetecting(${noop}),
      addon.getVirtualMonitor(), addon.detectIsOsSupported()]);
    sdk.setResult('ZarvikQueryDriverVersion', '1.2.3');
    report('version', addon.queryDriverVersion());
    fs.writeSync(1, '#\\n');
    addon.initQXSdk(1, 'logs', ${noop});
    report('manager', sdk.controlManager());
    report('back', addon.stopZarvikSession());
    sdk.fire('OnHeartbeatLost', 4);
    sdk.waitFires();
    await sleep(50);
    done();`);
  assertOk(r);
  const marks = r.lines.reduce((a, l, i) => (l === '#' ? [...a, i] : a), []);
  const between = r.lines.slice(marks[0] + 1, marks[1]);
  assert.deepStrictEqual(between.slice(0, 2), [
    'addon DestroyControlManager function is called',
    'addon DestroyControlManager function is called',
  ]);
  assert.strictEqual(between.filter((l) => l.startsWith('addon Destroy')).length, 2);
  assert.deepStrictEqual(r.value('gone'), [-1, 0, -1, 7, 0]);
  assert.strictEqual(r.value('version'), '1.2.3');
  assert.strictEqual(r.value('manager'), 2);
  assert.strictEqual(r.lines[r.lines.length - 1], 'libHander = 2');
  assert.strictEqual(r.value('back'), 0);
  assert.deepStrictEqual(r.values('lost'), [4]);
  assert.deepStrictEqual(r.calls.map((c) => [c.fn, c.args]), [
    ['ZarvikDestoryControlManagerIntf', [1]],
    ['ZarvikEchoTest', []],
    ['ZarvikDetectIsOsSupported', []],
    ['ZarvikQueryDriverVersion', []],
    ['ZarvikCreateControlManagerIntf', r.callsTo('ZarvikCreateControlManagerIntf')[0].args],
    ['ZarvikStopMirror', [2]],
  ]);
});

// After destroyControlManager every method whose entry point takes the
// handle is without SDK: [call, value], no call into the library, no line.
const NO_MANAGER = [
  [`startZarvikSession('10.0.0.2', 8190, 'pw', 1, ${noop}, () => report('login', 1), ${noop})`, 'undefined'],
  ['stopZarvikSession()', -1], ['setMirrorMode(1)', -1], ['getScreenCount()', 0], ['setScreen(1)', 'undefined'],
  ['getAudioDeviceCount()', 0], ['getAudioDeviceName(0)', ''], ['selectAudioDevice(1)', 'undefined'],
  ['setTransformMode(1)', 'undefined'], ['findConfigurationData(1)', -1], ['requestFullscreen()', -1],
  ['exitFullscreen()', -1], [`startServerDetecting(${noop})`, -1], ['stopServerDetecting()', -1],
  [`probe('10.0.0.2', ${noop})`, -1], ['setSignallingTransferProtocalParams(3, 5, 7)', -1],
  ['startHeartbeatMechanism()', -1], ['stopHeartbeatMechanism()', -1],
  ['customVideoEncodeProperty(2, 4000, 50)', -1],
];

test('without a control manager the handle-taking methods return their values and call nothing', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    addon.destroyControlManager();
    sdk.clearCalls();
    require('fs').writeSync(1, '#\\n');
    const values = [${NO_MANAGER.map(([call]) => `addon.${call}`).join(', ')}];
    report('values', values.map((v) => (v === undefined ? 'undefined' : v)));
    await sleep(30);
    done();`);
  assertOk(r);
  assert.deepStrictEqual(r.value('values'), NO_MANAGER.map(([, v]) => v));
  assert.deepStrictEqual(r.calls, []);
  assert.deepStrictEqual(r.lines.slice(r.lines.indexOf('#') + 1), []);
  assert.deepStrictEqual(r.values('login'), []);
});

test('a manager destroyed and then not re-created leaves no library at all', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    addon.destroyControlManager();
    sdk.setResult('ZarvikCreateControlManagerIntf', 0);
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.clearCalls();
    report('values', [addon.queryDriverVersion(), addon.detectIsOsSupported(), addon.getScreenCount()]);
    done();`);
  assertOk(r);
  assert.deepStrictEqual(r.value('values'), ['', 1, 0]);
  assert.deepStrictEqual(r.calls, []);
});

// A library without these exports: each method that needs one is without
// SDK (calls nothing, returns its fixed value); the others still work.
const MISSING = ['ZarvikEchoTest', 'ZarvikScreenCount', 'ZarvikStopMirror', 'ZarvikSwitchTransMode',
  'ZarvikStopHeartbeatMechanism', 'ZarvikMicphoneName'];

test('missing single exports make only their methods without SDK', async () => {
  const r = await runWinScenario(`
    sdk.setMicphoneName('Mic');
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.clearCalls();
    addon.setTransformMode(5);
    report('values', {
      getVirtualMonitor: addon.getVirtualMonitor(),
      getScreenCount: addon.getScreenCount(),
      stopZarvikSession: addon.stopZarvikSession(),
      stopHeartbeatMechanism: addon.stopHeartbeatMechanism(),
      startHeartbeatMechanism: addon.startHeartbeatMechanism(),
      getAudioDeviceName: addon.getAudioDeviceName(0),
      getAudioDeviceCount: addon.getAudioDeviceCount(),
    });
    // Flags 0 would need the missing stop entry point: nothing at all happens.
    require('fs').writeSync(1, '#\\n');
    report('session0', addon.startZarvikSession('10.0.0.2', 8190, 'pw', 0, ${noop}, (v) => report('login0', v), ${noop}));
    await sleep(30);
    done();`, { variant: MISSING });
  assertOk(r);
  const mark = r.lines.indexOf('#');
  assert.strictEqual(r.lines[3], 'switch_transmode_fun = 0');
  assert.strictEqual(r.lines[mark - 1], 'libHander = 1');
  assert.deepStrictEqual(r.value('values'), {
    getVirtualMonitor: -1, getScreenCount: 0, stopZarvikSession: -1,
    stopHeartbeatMechanism: -1, startHeartbeatMechanism: 0, getAudioDeviceName: '', getAudioDeviceCount: 2,
  });
  assert.deepStrictEqual(r.calls.map((c) => c.fn), ['ZarvikStartHeartbeatMechanism', 'ZarvikMicphoneCount']);
  assert.deepStrictEqual(r.lines.slice(mark + 1), []);
  assert.strictEqual(r.value('session0'), undefined);
  assert.deepStrictEqual(r.values('login0'), []);
});

test('a library without ZarvikCreateControlManagerIntf fails without a libHander line', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    addon.initQXSdk(1, 'logs', ${noop});
    report('values', [addon.getScreenCount(), addon.queryDriverVersion(), addon.detectIsOsSupported()]);
    done();`, { variant: ['ZarvikCreateControlManagerIntf'] });
  assertOk(r);
  const once = r.lines.slice(0, 4);
  assert.match(after(once[2], 'dll = '), POINTER);
  assert.match(after(once[3], 'switch_transmode_fun = '), POINTER);
  assert.deepStrictEqual(r.lines, [...once, ...once, 'addon get driver version is ']);
  assert.deepStrictEqual(r.value('values'), [0, '', 1]);
  assert.deepStrictEqual(r.calls, []);
});

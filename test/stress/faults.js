// Faults around the sender library: missing altogether, a control manager
// that cannot be made, each of the 43 entry points missing in turn, and an
// icon folder that cannot be written. Each gives the method's value without
// the SDK, no crash, and nothing written where it must not be. For macOS:
// frameworks that answer nil for the settings objects.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const util = require('util');
const { spawn } = require('child_process');
const { runWinScenario } = require('../support/scenario');
const { entryPointNames } = require('../support/build_variant');
const { skip, macSkip, pool } = require('./common');
const { runMacScenario } = require('../support/mac_scenario');
const { WITHOUT_SDK: CASES } = require('../support/methods');

// Calls every method (destroyControlManager last) after initQXSdk; reports
// each result and the entry points it called, workers included.
const ALL_METHODS = `
  addon.initQXSdk(7, 'logs', () => {});
  report('manager', sdk ? sdk.controlManager() : 0);
  ${CASES.map(([m, args], i) => `
  if (sdk) sdk.clearCalls();
  report('r${i}', addon.${m}(${args}));
  await sleep(15);
  report('c${i}', sdk ? sdk.calls().map((c) => c.fn) : []);`).join('')}
  report('files', require('fs').readdirSync('.').filter((f) => !f.startsWith('scenario-')).sort());
  done();`;

function results(r) {
  return CASES.map((_, i) => ({ value: r.value(`r${i}`), calls: r.value(`c${i}`) || [] }));
}

// buildVariant blocks its process: the 43 builds run as children instead,
// side by side. Resolves to the library's path.
function buildApart(name) {
  const env = { ...process.env };
  delete env.NODE_TEST_CONTEXT;  // else the script stays silent
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, '..', 'support', 'build_variant.js'), name],
      { env, stdio: ['ignore', 'pipe', 'inherit'] });
    const out = [];
    child.stdout.on('data', (d) => out.push(d));
    child.on('close', (code) => (code === 0 ? resolve(Buffer.concat(out).toString().trim())
      : reject(new Error(`variant without ${name} failed to build`))));
  });
}

let full;  // the same run over the complete stand-in
async function fullRun() {
  if (!full) {
    const r = await runWinScenario(ALL_METHODS, { timeoutMs: 30000 });
    assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
    full = results(r);
  }
  return full;
}

test('faults: no sender library, and a control manager that cannot be made', { skip }, async () => {
  const runs = [
    ['no library', { sdk: false }],
    ['no control manager', { sdk: true }],
  ];
  for (const [name, options] of runs) {
    const script = options.sdk ? `sdk.setResult('ZarvikCreateControlManagerIntf', 0);\n${ALL_METHODS}` : ALL_METHODS;
    const r = await runWinScenario(script, { ...options, sdk: options.sdk === false ? false : undefined, timeoutMs: 30000 });
    assert.strictEqual(r.signal, null, `${name}: ${r.stderr}`);
    assert.strictEqual(r.exitCode, 0, `${name}: ${r.stderr}${r.error}`);
    const got = results(r);
    // No list arrives, so no icon file is written; nor anything else.
    assert.deepStrictEqual(r.value('files'), options.sdk === false ? [] : ['QXSDK'], name);
    CASES.forEach(([method, , expected], i) => {
      assert.deepStrictEqual(got[i].value, expected, `${name}: ${method}`);
      // Without a control manager only the manager-free entry points run.
      for (const fn of got[i].calls) {
        assert.ok(!['ZarvikLogin', 'ZarvikScreenCount', 'ZarvikGetWindowList'].includes(fn), `${name}: ${method} called ${fn}`);
      }
    });
  }
});

test('faults: each entry point missing in turn gives its methods their value without SDK', { skip, timeout: 240000 }, async () => {
  const names = entryPointNames();
  assert.strictEqual(names.length, 43);
  const reference = await fullRun();
  const failures = [];
  await pool(names, Math.max(2, os.cpus().length - 1), async (name) => {
    const r = await runWinScenario(ALL_METHODS, { variant: await buildApart(name), timeoutMs: 30000 });
    if (r.signal || r.exitCode !== 0) {
      failures.push(`${name}: exit ${r.exitCode} ${r.signal} ${r.stderr} ${r.error || ''}`);
      return;
    }
    const got = results(r);
    CASES.forEach(([method, , withoutSdk], i) => {
      const uses = reference[i].calls.includes(name) ||
        (name === 'ZarvikCreateControlManagerIntf' && reference[i].calls.length > 0 &&
          !reference[i].calls.every((fn) => /Monitor|Driver|OsSupported|EchoTest|QueryDriver/.test(fn)));
      if (got[i].calls.includes(name)) failures.push(`${name}: ${method} called it`);
      if (uses && !util.isDeepStrictEqual(got[i].value, withoutSdk)) {
        failures.push(`${name}: ${method} gave ${JSON.stringify(got[i].value)}, not ${JSON.stringify(withoutSdk)}`);
      }
    });
  });
  assert.deepStrictEqual(failures, []);
});

// [folder text, files expected]: a folder below a plain file fails every
// open; a writable one gets each window's icon bytes unchanged.
const ICON_FOLDERS = [
  ['plain\\\\icons\\\\', []],
  ['out\\\\', ['out/5.png', 'out/-7.png']],
];

test('faults: icon folders that cannot be written get no file, and the list still arrives', { skip }, async () => {
  for (const [folder, expected] of ICON_FOLDERS) {
    const r = await runWinScenario(`
      const fs = require('fs');
      fs.writeFileSync('plain', 'a file, not a folder');
      fs.mkdirSync('out');
      addon.initQXSdk(7, 'logs', () => {});
      sdk.setAutoReports(false);
      let got = null;
      addon.asyncGetWindowList('${folder}', (list) => { got = list; });
      sdk.fire('OnWindowList', { windows: [{ id: 5, title: 'a', icon: Buffer.alloc(307200, 9) }, { id: -7, title: 'b' }] });
      sdk.waitFires();
      await sleep(300);
      report('list', got);
      const files = {};
      for (const d of ['.', 'out']) {
        for (const f of fs.readdirSync(d)) if (f.endsWith('.png')) files[d + '/' + f] = fs.readFileSync(d + '/' + f);
      }
      report('files', files);
      done();`);
    assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
    assert.deepStrictEqual(r.value('list'), {
      windowCount: 2,
      windowObjArray: [
        { windowId: 5, windowTitle: 'a', windowIconSize: 307200 },
        { windowId: -7, windowTitle: 'b', windowIconSize: 0 },
      ],
    }, folder);
    const files = r.value('files');
    assert.deepStrictEqual(Object.keys(files).sort(), [...expected].sort(), folder);
    if (expected.length) {
      assert.ok(files['out/5.png'].equals(Buffer.alloc(307200, 9)), 'icon bytes unchanged');
      assert.strictEqual(files['out/-7.png'].length, 0);
    }
    assert.strictEqual(r.lines.filter((l) => l.startsWith('create ico file')).length, expected.length, folder);
  }
});

// macOS: the frameworks answering nil for the settings objects, alone and
// together with a refused screen-capture permission (refusal alone: see
// test/mac_session.test.js). Every method, a session start and every
// delegate event then give what they give with the frameworks' usual
// answers, send nothing to an object that is not there, and crash nowhere.
const MAC_CASES = CASES.filter(([m]) => m !== 'startZarvikSession');
const MAC_ALL = `
  addon.initQXSdk(7, tmp, (o) => report('event', o));
  ${MAC_CASES.map(([m, args], i) => `
  report('r${i}', addon.${m}(${args}));`).join('')}
  addon.detectSessionHeartBeatLost((v) => report('event', v));
  addon.detectSessionHeartbeatRecovered((v) => report('event', v));
  report('start', addon.startZarvikSession('10.0.0.2', 8190, 'pw', 3,
    (v) => report('event', ['end', v]), (v) => report('event', ['login', v]), (v) => report('event', ['update', v])));
  for (const [m, v] of [['dravoConnectStatus:', 3], ['dravoConnectStatus:', 0], ['dravoFullScreenStatus:', 1],
    ['dravoHeartbeatLostCount:', 2], ['dravoCtrlSessionConnRecovered', 0]]) {
    fw.fire(m, v);
    fw.waitFires();
    await sleep(20);
  }
  fw.fireReverse(['10.0.0.2', null, 'Room', '1234'], { on: 'runLoop' });
  await sleep(250);
  done();`;

const MAC_FAULTS = [
  ['encode config nil', { settingEncodeConfig: false }, ['QXDravoEncodeConfig']],
  ['session config nil', { settingSessionConfig: false }, ['QXDravoSessionConfig']],
  ['both nil, capture refused', { settingEncodeConfig: false, settingSessionConfig: false,
    checkScreenCapturePremission: false }, ['QXDravoEncodeConfig', 'QXDravoSessionConfig']],
];

test('faults, macOS: settings objects answered nil', { skip: macSkip }, async () => {
  const runs = await Promise.all([[null, {}, []], ...MAC_FAULTS].map(([, answers]) => runMacScenario(`
    ${Object.entries(answers).map(([m, a]) => `fw.setAnswer(${JSON.stringify(m)}, ${a});`).join('\n')}
    ${MAC_ALL}`)));
  const [usual, ...faulty] = runs;
  const results = (r) => MAC_CASES.map((_, i) => r.value(`r${i}`));
  for (const [i, [name, answers, absent]] of MAC_FAULTS.entries()) {
    const r = faulty[i];
    const why = `${name}: ${r.stderr.slice(-2000)}${r.error || ''}`;
    assert.strictEqual(r.signal, null, why);
    assert.strictEqual(r.exitCode, 0, why);
    assert.deepStrictEqual(r.unpooled, [], why);
    assert.deepStrictEqual(results(r), results(usual), why);
    assert.deepStrictEqual(r.value('start'), usual.value('start'), why);
    // A refused capture leaves the session's callbacks unarmed.
    const events = answers.checkScreenCapturePremission === false
      ? usual.values('event').filter((e) => !Array.isArray(e)) : usual.values('event');
    assert.deepStrictEqual(r.values('event'), events, why);
    for (const cls of absent) {
      assert.deepStrictEqual(r.messages.filter((m) => m.to.startsWith(cls)), [], why);
    }
  }
  assert.ok(usual.values('event').length >= 5, usual.stderr);
  assert.ok(usual.messages.some((m) => m.to.startsWith('QXDravoEncodeConfig')), usual.stderr);
  assert.ok(usual.messages.some((m) => m.to.startsWith('QXDravoSessionConfig')), usual.stderr);
});

// Which JavaScript functions the addon keeps alive: a callback a method
// stores stays reachable until a later registration replaces it; one that
// a method drops, on any path, is released at once and collectable.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario } = require('./support/scenario');
const { runMacScenario, assertClean } = require('./support/mac_scenario');

// Each case calls the addon with f, a fresh function nothing else refers
// to, then reports whether a full collection in a later turn freed it.
function script(cases) {
  return `
    async function track(call) {
      let ref;
      (() => {
        const f = () => {};
        call(f);
        ref = new WeakRef(f);
      })();
      await sleep(1);  // a WeakRef keeps its target until the turn ends
      global.gc();
      report('state', ref.deref() === undefined ? 'freed' : 'held');
    }
    ${cases.map(([, code]) => `await track((f) => { ${code} });`).join('\n')}
    done();`;
}

async function check(run, cases, options) {
  const r = await run(script(cases), { ...options, nodeArgs: ['--expose-gc'] });
  return { r, states: r.values('state') };
}

const expected = (cases) => cases.map(([label, , state]) => `${label}: ${state}`);
const got = (cases, states) => cases.map(([label], i) => `${label}: ${states[i]}`);

const session = (flags) => `addon.startZarvikSession('10.0.0.2', 8190, 'pw', ${flags}, f, f, f);`;
const replaced = (register) => `${register('f')} ${register('() => {}')}`;

// label, code using f, expected state; in order, in one process.
const WIN = [
  ['startZarvikSession before initQXSdk', session(0), 'freed'],
  ['probe before initQXSdk', "addon.probe('10.0.0.2', f);", 'freed'],
  ['asyncQueryDriverVersion before initQXSdk', 'addon.asyncQueryDriverVersion(f);', 'freed'],
  ['asyncAddVirtualMonitor before initQXSdk', 'addon.asyncAddVirtualMonitor(f);', 'held'],
  ['initQXSdk', "addon.initQXSdk(1, 'logs', f);", 'held'],
  ['startZarvikSession', session(1), 'held'],
  ['probe', "addon.probe('10.0.0.2', f);", 'freed'],
  ['asyncQueryDriverVersion', 'addon.asyncQueryDriverVersion(f);', 'freed'],
  ['startServerDetecting', 'addon.startServerDetecting(f);', 'held'],
  ['startListenScreenLockEvent', 'addon.startListenScreenLockEvent(f);', 'held'],
  ['detectOnCallUpdate', 'addon.detectOnCallUpdate(f);', 'held'],
  ['a replaced startZarvikSession', replaced((g) => `addon.startZarvikSession('a', 1, '', 1, ${g}, ${g}, ${g});`), 'freed'],
  ['a replaced screen-lock callback', replaced((g) => `addon.startListenScreenLockEvent(${g});`), 'freed'],
  ['a replaced heartbeat-lost callback', replaced((g) => `addon.detectSessionHeartBeatLost(${g});`), 'freed'],
];

test('Windows: stored callbacks stay alive until replaced, dropped ones are released', async () => {
  const { r, states } = await check(runWinScenario, WIN);
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || '') + r.values('$error'));
  assert.deepStrictEqual(got(WIN, states), expected(WIN));
});

// The start that gives up for a missing entry point drops all three.
const WIN_NO_LOGIN = [
  ['initQXSdk', "addon.initQXSdk(1, 'logs', f);", 'held'],
  ['startZarvikSession without ZarvikLogin', session(1), 'freed'],
];

test('Windows: a start without the login entry point releases its three callbacks', async () => {
  const { r, states } = await check(runWinScenario, WIN_NO_LOGIN, { variant: ['ZarvikLogin'] });
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || '') + r.values('$error'));
  assert.deepStrictEqual(got(WIN_NO_LOGIN, states), expected(WIN_NO_LOGIN));
});

const MAC = [
  ['startZarvikSession before initQXSdk', session(0), 'freed'],
  ['initQXSdk', "addon.initQXSdk(1, tmp, f);", 'held'],
  ['startZarvikSession', session(1), 'held'],
  ['startZarvikSession without screen-capture permission',
    `fw.setAnswer('checkScreenCapturePremission', false); ${session(1)} fw.setAnswer('checkScreenCapturePremission', true);`,
    'freed'],
  ['asyncGetWindowList', 'addon.asyncGetWindowList(tmp, f);', 'freed'],
  ['asyncAddVirtualMonitor', 'addon.asyncAddVirtualMonitor(f);', 'freed'],
  ['startServerDetecting', 'addon.startServerDetecting(f);', 'freed'],
  ['asyncQueryDriverVersion', 'addon.asyncQueryDriverVersion(f);', 'freed'],
  ['probe', "addon.probe('10.0.0.2', f);", 'freed'],
  ['startListenScreenLockEvent', 'addon.startListenScreenLockEvent(f);', 'freed'],
  ['detectSessionHeartbeatRecovered', 'addon.detectSessionHeartbeatRecovered(f);', 'held'],
  ['a replaced initQXSdk callback', replaced((g) => `addon.initQXSdk(1, tmp, ${g});`), 'freed'],
  ['a replaced startZarvikSession', replaced((g) => `addon.startZarvikSession('a', 1, '', 1, ${g}, ${g}, ${g});`), 'freed'],
];

test('macOS: stored callbacks stay alive until replaced, dropped ones are released', async () => {
  const { r, states } = await check(runMacScenario, MAC);
  assertClean(r);
  assert.deepStrictEqual(got(MAC, states), expected(MAC));
});

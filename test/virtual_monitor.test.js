// The virtual-monitor driver: one-byte and 32-bit results, the driver
// version, the three methods that work on a worker thread, and the lines.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario, linesAfterInit: after } = require('./support/scenario');

const INIT = `addon.initQXSdk(0, 'log', () => {});`;

// [method, entry point, result set (8-bit entries keep the low byte), JavaScript result, lines]
const SYNC = [
  ['addVirtualMonitor', 'ZarvikNewMonitor', 255, 255, ['current add monitor get ret value is 255']],
  ['addVirtualMonitor', 'ZarvikNewMonitor', -1, 255, ['current add monitor get ret value is 255']],
  ['addVirtualMonitor', 'ZarvikNewMonitor', 263, 7, ['current add monitor get ret value is 7']],
  ['removeVirtualMonitor', 'ZarvikDelMonitor', 200, 200, []],
  ['getVirtualMonitor', 'ZarvikEchoTest', 255, 255, ['get virtual monitor, get ret value is 255']],
  ['getVirtualMonitor', 'ZarvikEchoTest', 0, 0, ['get virtual monitor, get ret value is 0']],
  ['forceExtendMonitor', 'ZarvikForceExtendMonitor', 3, 3, ['ForceExtendMonitor', 'addon is extend monitor3']],
  ['forceExtendMonitor', 'ZarvikForceExtendMonitor', -5, -5, ['ForceExtendMonitor', 'addon is extend monitor-5']],
  ['forceRestoreMonitor', 'ZarvikForceRestoreMonitor', -9, -9, []],
  ['detectIsOsSupported', 'ZarvikDetectIsOsSupported', 255, 255, ['detect win10, get ret value is 255']],
  ['detectIsOsSupported', 'ZarvikDetectIsOsSupported', 0, 0, ['detect win10, get ret value is 0']],
  ['enableDriver', 'ZarvikEnableDriver', 255, 255, []],
  ['disableDriver', 'ZarvikDisableDriver', 0, 0, []],
  ['installDriver', 'ZarvikInstallDriver', 128, 128, []],
  ['unInstallDriver', 'ZarvikUnInstallDriver', 254, 254, []],
];

test('driver methods return the entry point\'s result, 8-bit ones widened without sign', async () => {
  const r = await runWinScenario(`${INIT}
    // These entry points take no handle, so they outlive the control manager.
    addon.destroyControlManager();
    sdk.clearCalls();
    for (const [method, entry, value] of ${JSON.stringify(SYNC)}) {
      sdk.setResult(entry, value);
      report('got', addon[method]());
    }
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.values('got'), SYNC.map(([, , , result]) => result));
  assert.deepStrictEqual(r.calls.map((c) => [c.fn, c.args, c.mainThread]),
    SYNC.map(([, entry]) => [entry, [], true]));
  assert.deepStrictEqual(after(r).slice(1), SYNC.flatMap(([, , , , lines]) => lines));
});

test('queryDriverVersion returns the text, and an empty one for null', async () => {
  const r = await runWinScenario(`${INIT}
    sdk.setResult('ZarvikQueryDriverVersion', 'v2.1-\u00e4');
    report('version', addon.queryDriverVersion());
    sdk.setResult('ZarvikQueryDriverVersion', null);
    report('version', addon.queryDriverVersion());
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.values('version'), ['v2.1-\u00e4', '']);
  assert.deepStrictEqual(after(r), [
    'query driver version, get ret value is v2.1-\u00e4', 'addon get driver version is v2.1-\u00e4',
    'query driver version, get ret value is ', 'addon get driver version is ',
  ]);
});

test('asyncAddVirtualMonitor: returns at once, the worker\'s result reaches the callback', async () => {
  const r = await runWinScenario(`${INIT}
    sdk.setResult('ZarvikNewMonitor', -1);  // the byte 255
    sdk.setDelay('ZarvikNewMonitor', 800);
    const order = [];
    const start = Date.now();
    report('result', addon.asyncAddVirtualMonitor((v) => order.push(['cb', v])));
    order.push('returned');
    report('elapsed', Date.now() - start);
    await sleep(1200);
    report('order', order);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.strictEqual(r.value('result'), undefined);
  assert.ok(r.value('elapsed') < 600, `waited ${r.value('elapsed')} ms`);
  assert.deepStrictEqual(r.value('order'), ['returned', ['cb', 255]]);
  const calls = r.callsTo('ZarvikNewMonitor');
  assert.deepStrictEqual(calls.map((c) => [c.args, c.mainThread]), [[[], false]]);
  assert.deepStrictEqual(after(r), [], 'the worker writes nothing');
});

test('asyncAddVirtualMonitor: results go to the callback registered last', async () => {
  const r = await runWinScenario(`${INIT}
    sdk.setResult('ZarvikNewMonitor', 9);
    sdk.setDelay('ZarvikNewMonitor', 200);
    const got = [];
    addon.asyncAddVirtualMonitor(() => got.push('f'));
    addon.asyncAddVirtualMonitor((v) => got.push(['g', v]));
    await sleep(500);
    report('got', got);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.ok(!r.value('got').includes('f'));
  // Two posts may land before one delivery.
  assert.ok([1, 2].includes(r.value('got').length), JSON.stringify(r.value('got')));
  for (const g of r.value('got')) assert.deepStrictEqual(g, ['g', 9]);
  assert.strictEqual(r.callsTo('ZarvikNewMonitor').length, 2);
});

test('asyncForceRestoreMonitor and asyncQueryDriverVersion log their result from a worker', async () => {
  const r = await runWinScenario(`${INIT}
    sdk.setResult('ZarvikForceRestoreMonitor', -7);
    sdk.setDelay('ZarvikForceRestoreMonitor', 800);
    const start = Date.now();
    report('restore', addon.asyncForceRestoreMonitor());
    report('elapsed', Date.now() - start);
    let called = false;
    report('query', addon.asyncQueryDriverVersion(() => { called = true; }));
    await sleep(150);
    sdk.setResult('ZarvikQueryDriverVersion', null);
    addon.asyncQueryDriverVersion(() => { called = true; });
    await sleep(1000);
    report('called', called);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.strictEqual(r.value('restore'), 0);
  assert.ok(r.value('elapsed') < 600, `waited ${r.value('elapsed')} ms`);
  assert.strictEqual(r.value('query'), undefined);
  assert.strictEqual(r.value('called'), false);
  // Workers' lines: their order among each other is not fixed.
  assert.deepStrictEqual(after(r).sort(), [
    'asyncForceRestoreMonitor thread get value is  -7',
    'driver version is ', 'driver version is 1.0.0',
  ]);
  for (const entry of ['ZarvikForceRestoreMonitor', 'ZarvikQueryDriverVersion']) {
    assert.ok(r.callsTo(entry).every((c) => !c.mainThread), entry);
  }
  assert.strictEqual(r.callsTo('ZarvikQueryDriverVersion').length, 2);
});

test('a library without the driver entry points: each method\'s value without SDK', async () => {
  const missing = ['ZarvikNewMonitor', 'ZarvikEchoTest', 'ZarvikDetectIsOsSupported',
    'ZarvikQueryDriverVersion', 'ZarvikForceRestoreMonitor'];
  const r = await runWinScenario(`${INIT}
    sdk.clearCalls();
    let called = false;
    report('got', [addon.addVirtualMonitor(), addon.asyncAddVirtualMonitor(() => { called = true; }),
      addon.getVirtualMonitor(), addon.detectIsOsSupported(), addon.queryDriverVersion(),
      addon.asyncQueryDriverVersion(() => { called = true; }), addon.forceRestoreMonitor(),
      addon.asyncForceRestoreMonitor(), addon.removeVirtualMonitor()]);
    await sleep(200);
    report('called', called);
    done();`, { variant: missing });
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(Array.from(r.value('got')), [0, undefined, -1, 1, '', undefined, -1, -1, 1]);
  assert.strictEqual(r.value('called'), false);
  // Only removeVirtualMonitor's entry point is there.
  assert.deepStrictEqual(r.calls.map((c) => c.fn), ['ZarvikDelMonitor']);
  assert.deepStrictEqual(after(r), ['addon get driver version is ']);
});

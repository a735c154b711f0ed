// A hundred runs that exit while stand-in threads still post and workers
// are still inside the stand-in, and runs in which a worker thread that holds
// the addon ends first: the exit code is kept, nothing crashes.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario, paths: winPaths } = require('../support/scenario');
const { runMacScenario, paths: macPaths } = require('../support/mac_scenario');
const { skip, macSkip, failedRuns } = require('./common');

const RUNS = 100;

const script = (wait) => `
  addon.initQXSdk(7, 'logs', () => {});
  addon.detectSessionHeartBeatLost(() => {});
  addon.detectSessionHeartbeatRecovered(() => {});
  addon.startListenScreenLockEvent(() => {});
  addon.startServerDetecting(() => {});
  addon.asyncGetWindowList('icons\\\\', () => {});
  for (const entry of ['ZarvikNewMonitor', 'ZarvikQueryDriverVersion', 'ZarvikForceRestoreMonitor']) {
    sdk.setDelay(entry, 200);
  }
  addon.asyncAddVirtualMonitor(() => {});
  addon.asyncQueryDriverVersion(() => {});
  addon.asyncForceRestoreMonitor();
  sdk.fire('OnHeartbeatLost', 5, { threads: 4, times: 1000000 });
  sdk.fire('OnHeartbeatRecovered', 0, { threads: 2, times: 1000000 });
  sdk.fire('OnScreenLock', 1, { threads: 1, times: 100000 });
  sdk.fire('OnServerFound', { ip: '10.0.0.1', name: 'r' }, { threads: 2, times: 100000 });
  sdk.fire('OnReverseNotify', ['a', 'b', 'c', null], { threads: 1, times: 100000 });
  sdk.fire('OnWindowList', { windows: [{ id: 1, icon: Buffer.alloc(4096, 1) }] }, { threads: 1, times: 200 });
  await sleep(${wait});
  process.exit(7);`;

test('exit while stand-in threads post and workers wait in the stand-in', { skip, timeout: 240000 }, async () => {
  const bad = await failedRuns(RUNS, (i) => runWinScenario(script(i % 40), { timeoutMs: 30000 }),
    (r) => r.exitCode === 7 && !r.signal);
  assert.deepStrictEqual(bad, []);
});

// The macOS addon with its pump running, framework threads calling every
// delegate method without end and delegate calls queued on the run loop
// for the pump, when it exits.
const macScript = (wait) => `
  addon.initQXSdk(7, 'logs', () => {});
  addon.startZarvikSession('10.0.0.2', 1, 'pw', 3, () => {}, () => {}, () => {});
  addon.detectSessionHeartBeatLost(() => {});
  addon.detectSessionHeartbeatRecovered(() => {});
  addon.detectOnCallUpdate(() => {});
  addon.asyncAddVirtualMonitor(() => {});
  addon.asyncQueryDriverVersion(() => {});
  addon.asyncForceRestoreMonitor();
  const endless = { threads: 2, times: -1, delegates: 'all' };
  for (const s of [0, 3, 9, -1]) fw.fire('dravoConnectStatus:', s, endless);
  fw.fire('dravoFullScreenStatus:', 2, endless);
  fw.fire('dravoHeartbeatLostCount:', 4, endless);
  fw.fire('dravoCtrlSessionConnRecovered', 0, endless);
  fw.fireReverse(['10.0.0.2', null, 'Room', Buffer.from([0xff])], endless);
  fw.fire('dravoConnectStatus:', 5, { on: 'runLoop', times: 200 });
  fw.fireReverse(['a', 'b', null, null], { on: 'runLoop', times: 200 });
  await sleep(${wait});
  process.exit(7);`;

test('macOS addon: exit while its pump runs and framework threads report', { skip: macSkip, timeout: 240000 }, async () => {
  // Across the pump's pause: while it sleeps, and about when it queues.
  const bad = await failedRuns(RUNS, (i) => runMacScenario(macScript((i * 13) % 250), { timeoutMs: 30000 }),
    (r) => r.exitCode === 7 && !r.signal && r.unpooled.length === 0);
  assert.deepStrictEqual(bad, []);
});

// A worker that alone holds the addon ends, by itself or terminated, at a
// different moment of each run while library or framework threads post to
// its contexts (and the macOS pump feeds its loop); the main thread then
// exits at once or a little later.
const WORKER_RUNS = 40;

const inWorker = (addonFile, register, fires, i) => `
  const { Worker } = require('worker_threads');
  const worker = new Worker(${JSON.stringify(`
    const { parentPort } = require('worker_threads');
    const addon = require(${JSON.stringify(addonFile)});
    ${register}
    parentPort.on('message', () => process.exit(3));
    parentPort.postMessage('ready');`)}, { eval: true });
  const exit = new Promise((resolve) => worker.once('exit', resolve));
  await new Promise((resolve) => worker.once('message', resolve));
  ${fires}
  await sleep(${i % 30});
  ${i % 2 ? 'worker.terminate()' : "worker.postMessage('exit')"};
  const code = await exit;
  await sleep(${(i * 7) % 20});
  process.exit(code === ${i % 2 ? 1 : 3} ? 7 : 70);`;

const WORKER_CASES = [
  ['Windows addon', skip, runWinScenario, winPaths.ADDON, `
    addon.initQXSdk(7, 'logs', () => {});
    addon.detectSessionHeartBeatLost(() => {});
    addon.startListenScreenLockEvent(() => {});
    addon.startServerDetecting(() => {});
    addon.asyncGetWindowList('', () => {});`, `
    sdk.setAutoReports(false);
    sdk.fire('OnHeartbeatLost', 5, { threads: 4, times: 1000000 });
    sdk.fire('OnScreenLock', 1, { threads: 1, times: 100000 });
    sdk.fire('OnServerFound', { ip: '10.0.0.1', name: 'r' }, { threads: 2, times: 100000 });
    sdk.fire('OnReverseNotify', ['a', 'b', 'c', null], { threads: 1, times: 100000 });
    sdk.fire('OnWindowList', { windows: [{ id: 1 }] }, { threads: 1, times: 200 });`],
  ['macOS addon', macSkip, runMacScenario, macPaths.ADDON, `
    addon.initQXSdk(7, 'logs', () => {});
    addon.detectSessionHeartBeatLost(() => {});
    addon.detectOnCallUpdate(() => {});`, `
    const endless = { threads: 2, times: -1, delegates: 'all' };
    fw.fire('dravoFullScreenStatus:', 2, endless);
    fw.fire('dravoHeartbeatLostCount:', 4, endless);
    fw.fireReverse(['10.0.0.2', null, 'Room', '1'], endless);`],
];

for (const [name, caseSkip, run, addonFile, register, fires] of WORKER_CASES) {
  test(`${name} in a worker: the worker ends while threads post, then the process exits`,
    { skip: caseSkip, timeout: 240000 }, async () => {
      const bad = await failedRuns(WORKER_RUNS, (i) => run(inWorker(addonFile, register, fires, i), { timeoutMs: 30000 }),
        (r) => r.exitCode === 7 && !r.signal);
      assert.deepStrictEqual(bad, []);
    });
}

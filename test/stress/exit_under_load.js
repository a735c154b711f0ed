// A hundred runs that exit while stand-in threads still post and workers
// are still inside the stand-in: the exit code is kept, nothing crashes.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const os = require('os');
const fs = require('fs');
const { runWinScenario } = require('../support/scenario');
const { runNode } = require('../support/child');
const { ADDONS } = require('../support/addons');
const { skip, macSkip, pool } = require('./common');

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
  const bad = [];
  await pool([...Array(RUNS).keys()], Math.max(2, Math.floor(os.cpus().length / 2)), async (i) => {
    const r = await runWinScenario(script(i % 40), { timeoutMs: 30000 });
    if (r.exitCode !== 7 || r.signal) {
      bad.push(`run ${i}: exit ${r.exitCode} signal ${r.signal} timedOut ${r.timedOut} ${r.stderr.slice(0, 500)} ${r.error || ''}`);
    }
  });
  assert.deepStrictEqual(bad, []);
});

// The macOS addon alone: its pump runs and workers are busy when it exits.
const macScript = (wait) => `
  const addon = require(${JSON.stringify(ADDONS.mac)});
  addon.initQXSdk(7, 'logs', () => {});
  addon.startServerDetecting(() => {});
  addon.asyncAddVirtualMonitor(() => {});
  addon.asyncQueryDriverVersion(() => {});
  addon.asyncForceRestoreMonitor();
  await sleep(${wait});
  process.exit(7);`;

test('macOS addon: exit while its pump runs', { skip: macSkip, timeout: 240000 }, async () => {
  const bad = [];
  await pool([...Array(RUNS).keys()], Math.max(2, Math.floor(os.cpus().length / 2)), async (i) => {
    const r = await runNode(macScript(i % 250), { timeoutMs: 30000 });
    fs.rmSync(r.cwd, { recursive: true, force: true });
    if (r.exitCode !== 7 || r.signal) bad.push(`run ${i}: exit ${r.exitCode} signal ${r.signal} ${r.stderr.slice(0, 500)}`);
  });
  assert.deepStrictEqual(bad, []);
});

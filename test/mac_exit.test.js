// Process exit on macOS: with a pump running and the task service's handle
// keeping the loop alive, process.exit() ends the process with its code,
// also while framework threads report as fast as they can.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario } = require('./support/mac_scenario');

// Runs scenarios, eight at a time; each exits by itself with code 3 after
// delay(i) ms.
async function exitRuns(runs, setup, delay) {
  const results = [];
  for (let i = 0; i < runs; i += 8) {
    const batch = [];
    for (let j = i; j < Math.min(i + 8, runs); j++) {
      batch.push(runMacScenario(`${setup}
        await sleep(${delay(j)});
        process.exit(3);`, { timeoutMs: 15000 }));
    }
    results.push(...await Promise.all(batch));
  }
  for (const [i, r] of results.entries()) {
    assert.strictEqual(r.timedOut, false, `run ${i} hung`);
    assert.strictEqual(r.signal, null, `run ${i}: ${r.stderr}`);
    assert.strictEqual(r.exitCode, 3, `run ${i}: ${r.stderr}${r.error || ''}`);
    assert.deepStrictEqual(r.unpooled, [], `run ${i}`);
  }
}

test('process.exit() with a pump running ends cleanly with its code', async () => {
  await exitRuns(16, `
    addon.initQXSdk(0, tmp, () => {});
    addon.startZarvikSession('ip', 1, 'pw', 1, () => {}, () => {}, () => {});`,
  // Across the pump's pause: while it sleeps and about when it queues.
  (i) => (i * 17) % 230);
});

test('process.exit() while framework threads fire every event ends cleanly', async () => {
  // Most runs exit while the system log is busy on several threads.
  await exitRuns(40, `
    addon.initQXSdk(0, tmp, (o) => {});
    addon.startZarvikSession('ip', 1, 'pw', 3, () => {}, () => {}, () => {});
    addon.detectSessionHeartBeatLost(() => {});
    addon.detectSessionHeartbeatRecovered(() => {});
    const endless = { threads: 3, times: -1, delegates: 'all' };
    for (const s of [0, 3, 5, 9, 1]) fw.fire('dravoConnectStatus:', s, endless);
    fw.fire('dravoFullScreenStatus:', 1, endless);
    fw.fire('dravoHeartbeatLostCount:', 2, endless);
    fw.fire('dravoCtrlSessionConnRecovered', 0, endless);
    fw.fireReverse(['10.0.0.2', '10.0.0.3', 'Room', '1234'], endless);`,
  (i) => (i * 7) % 50);
});

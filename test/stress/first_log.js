// Many framework threads whose first system-log line comes at one moment:
// GNUstep makes NSLog's state on first use, and a thread that logs while
// another is still making it must not crash.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const os = require('os');
const { runMacScenario } = require('../support/mac_scenario');
const { macSkip, pool } = require('./common');

const RUNS = 1000;

// Each fire thread's first delegate call writes a system-log line.
const script = `
  addon.initQXSdk(7, 'logs', () => {});
  addon.startZarvikSession('10.0.0.2', 1, 'pw', 0, () => {}, () => {}, () => {});
  fw.fire('dravoConnectStatus:', 3, { threads: 24, times: 1 });
  fw.waitFires();
  process.exit(7);`;

test('macOS addon: 24 framework threads logging their first line together', { skip: macSkip, timeout: 240000 }, async () => {
  const bad = [];
  await pool([...Array(RUNS).keys()], Math.max(2, os.cpus().length), async (i) => {
    const r = await runMacScenario(script, { timeoutMs: 30000 });
    if (r.exitCode !== 7 || r.signal || r.systemLog.length !== 24) {
      bad.push(`run ${i}: exit ${r.exitCode} signal ${r.signal} timedOut ${r.timedOut} lines ${r.systemLog.length} ${r.stderr.slice(-300)}`);
    }
  });
  assert.deepStrictEqual(bad, []);
});

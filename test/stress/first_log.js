// Many framework threads whose first system-log line comes at one moment:
// GNUstep makes NSLog's state on first use, and a thread that logs while
// another is still making it must not crash.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const os = require('os');
const util = require('util');
const { runMacScenario } = require('../support/mac_scenario');
const { macSkip, failedRuns } = require('./common');

const RUNS = 1000;

// Each fire thread's first delegate call writes a system-log line.
const script = `
  addon.initQXSdk(7, 'logs', () => {});
  addon.startZarvikSession('10.0.0.2', 1, 'pw', 0, () => {}, () => {}, () => {});
  fw.fire('dravoConnectStatus:', 3, { threads: 24, times: 1 });
  fw.waitFires();
  process.exit(7);`;

test('macOS addon: 24 framework threads logging their first line together', { skip: macSkip, timeout: 240000 }, async () => {
  // Every line must arrive, and nothing but them, however many runs go side
  // by side: the stderr tail of a failed run shows which did.
  const lines = Array(24).fill('connect Status:3');
  const ok = (r) => r.exitCode === 7 && !r.signal && util.isDeepStrictEqual(r.systemLog, lines);
  const bad = await failedRuns(RUNS, () => runMacScenario(script, { timeoutMs: 30000 }), ok,
    Math.max(2, os.cpus().length));
  assert.deepStrictEqual(bad, []);
});

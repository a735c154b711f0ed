// Shared by the reliability suite. Its files sit under test/, which the
// normal run walks too: there they only report themselves skipped.
'use strict';
const os = require('os');
const STRESS = process.env.ZARVIK_STRESS === '1';
const skip = STRESS ? false : 'reliability suite: npm run test:stress';
// The macOS halves fail like any other test when the macOS addon is missing.
const macSkip = skip;

// Runs jobs with at most n at a time; resolves to their results in order.
async function pool(items, n, job) {
  const results = new Array(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const i = next++;
      results[i] = await job(items[i], i);
    }
  };
  await Promise.all(Array.from({ length: Math.min(n, items.length) }, worker));
  return results;
}

// Runs runOne(i) for i below count, n at a time (half the cores unless
// given); returns a line for each run whose result ok() refuses, with how
// it ended and the end of its stderr.
async function failedRuns(count, runOne, ok, n = Math.max(2, Math.floor(os.cpus().length / 2))) {
  const bad = [];
  await pool([...Array(count).keys()], n, async (i) => {
    const r = await runOne(i);
    if (!ok(r)) {
      bad.push(`run ${i}: exit ${r.exitCode} signal ${r.signal} timedOut ${r.timedOut} ${r.stderr.slice(-500)} ${r.error || ''}`);
    }
  });
  return bad;
}

// A small deterministic generator (mulberry32): a seed replays a walk.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

module.exports = { STRESS, skip, macSkip, pool, failedRuns, random };

// Shared by the reliability suite. Its files sit under test/, which the
// normal run walks too: there they only report themselves skipped.
'use strict';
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

module.exports = { STRESS, skip, macSkip, pool, random };

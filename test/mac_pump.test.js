// The run-loop pump: the JavaScript thread's NSRunLoop turns only through
// it, about ten times a second, one pump at a time.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario, assertClean } = require('./support/mac_scenario');

// Run-loop passes that fired a 10 ms timer, as ms after the last
// initQXSdk returned, over one second.
function ticksAfter(inits) {
  return runMacScenario(`
    fw.startTicker(10);
    await sleep(300);
    report('before', fw.ticks().length);
    const started = fw.now();
    for (let i = 0; i < ${inits}; i++) addon.initQXSdk(0, tmp, () => {});
    const ready = fw.now();
    report('initMs', ready - started);
    await sleep(1000);
    report('ticks', fw.ticks().map((t) => t - ready));
    done();`);
}

function gaps(ticks) {
  return ticks.slice(1).map((t, i) => t - ticks[i]);
}

// One pump's passes: a pause apart. A JavaScript thread that was late may
// run two queued pump tasks back to back, once; a second pump would
// interleave its passes all along.
function assertOnePumpSpacing(ticks) {
  const sorted = gaps(ticks).sort((a, b) => a - b);
  assert.ok(sorted.filter((g) => g < 60).length <= 1, JSON.stringify(ticks));
  assert.ok(sorted[Math.floor(sorted.length / 2)] >= 80, JSON.stringify(ticks));
}

test('no pass before initQXSdk, then about ten a second, the first after about 100 ms', async () => {
  const r = await ticksAfter(1);
  assertClean(r);
  assert.strictEqual(r.value('before'), 0);
  const ticks = r.value('ticks');
  assert.ok(ticks.length >= 6 && ticks.length <= 11, JSON.stringify(ticks));
  assert.ok(ticks[0] >= 90, JSON.stringify(ticks));
  assertOnePumpSpacing(ticks);
});

test('a second initQXSdk ends the first pump before it returns: ten a second, not twenty', async () => {
  const r = await ticksAfter(2);
  assertClean(r);
  // The second call waited for the first pump's thread, within one pause.
  assert.ok(r.value('initMs') >= 50 && r.value('initMs') <= 250, String(r.value('initMs')));
  const ticks = r.value('ticks');
  assert.ok(ticks.length >= 6 && ticks.length <= 11, JSON.stringify(ticks));
  assertOnePumpSpacing(ticks);
});

test('a delegate call scheduled on the run loop waits for a pump pass on the JavaScript thread', async () => {
  const r = await runMacScenario(`
    addon.initQXSdk(0, tmp, () => {});
    addon.startZarvikSession('ip', 1, 'pw', 0, () => {}, (v) => report('login', v), () => {});
    fw.fire('dravoConnectStatus:', 3, { on: 'runLoop' });
    // A busy JavaScript thread runs no pump task, however long it takes.
    const until = Date.now() + 300;
    while (Date.now() < until);
    report('pendingWhileBusy', fw.pendingRunLoopFires());
    await sleep(250);
    report('pendingAfter', fw.pendingRunLoopFires());
    await sleep(50);
    done();`);
  assertClean(r);
  assert.strictEqual(r.value('pendingWhileBusy'), 1);
  assert.strictEqual(r.value('pendingAfter'), 0);
  assert.deepStrictEqual(r.values('login'), [0]);
  assert.deepStrictEqual(r.systemLog, ['connect Status:3']);
});

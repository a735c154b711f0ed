// The macOS bridge's task service: a batch runs whole, in the order queued,
// outside the queue's lock; tasks queued meanwhile wait for a later turn.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { runNode } = require('./support/child');
const { testNative } = require('./support/natives');

async function run(script) {
  const out = testNative('mac_task_service_probe.node');
  const r = await runNode(`
    const probe = require(${JSON.stringify(out)});
    ${script}
    report('ran', probe.ran());
    done();`);
  fs.rmSync(r.cwd, { recursive: true, force: true });
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
  return r.value('ran');
}

const tick = 'await new Promise((resolve) => setImmediate(resolve));';
// Waits, on a busy machine as long as it takes, until n tasks have run.
const ranAtLeast = (n) => `for (let t = 0; t < 10000 && probe.ran().length < ${n}; t += 10) await sleep(10);`;

test('tasks queued before the loop turns run in one completion, in order', async () => {
  const ran = await run(`probe.queue(['a', 'b', 'c']); ${tick} ${tick}`);
  assert.deepStrictEqual(ran, [[1, 'a'], [1, 'b'], [1, 'c']]);
});

test('a task queued by another thread while a batch runs waits for a later completion', async () => {
  // The batch's task waits for the other thread: a lock held while tasks
  // run would never let that thread queue.
  const ran = await run(`probe.queueDuringBatch(); probe.queue(['same batch']);
    ${ranAtLeast(4)}`);
  assert.deepStrictEqual(ran.map(([, tag]) => tag),
    ['early', 'after late was queued', 'same batch', 'late']);
  assert.strictEqual(ran[2][0], ran[0][0]);
  assert.ok(ran[3][0] > ran[0][0], JSON.stringify(ran));
});

test('tasks from several threads each run once, each thread\'s in its order', async () => {
  const ran = await run(`probe.queueFromThreads(8, 200); ${ranAtLeast(8 * 200)}`);
  assert.strictEqual(ran.length, 8 * 200);
  const seen = new Map();
  for (const [, tag] of ran) {
    const [thread, index] = tag.split(':').map(Number);
    assert.strictEqual(index, seen.has(thread) ? seen.get(thread) + 1 : 0, tag);
    seen.set(thread, index);
  }
  assert.strictEqual(seen.size, 8);
});

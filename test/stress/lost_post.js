// Posts that race a delivery: bursts from a thread of their own, each ended
// by a final value, which the next delivery must carry. A post whose value
// store was still on its way while the delivery cleared the pending flag
// used to signal nothing and be lost.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runNode } = require('../support/child');
const { skip } = require('./common');
const { buildProbe } = require('./native_build');

const TRIALS = 300000;

test('the final value of every burst of posts is delivered', { skip, timeout: 120000 }, async () => {
  const probe = buildProbe();
  const r = await runNode(`
    const p = require(${JSON.stringify(probe)});
    p.bursts(${TRIALS}, (v) => p.seen(v), (lost) => { report('lost', lost); done(); });`, { timeoutMs: 100000 });
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
  assert.strictEqual(r.value('lost'), 0, `${r.value('lost')} of ${TRIALS} bursts lost their final value`);
});

// The stand-in frameworks as the macOS scenarios rely on them: run-loop
// fires wait for a pass of the JavaScript thread's run loop, and a fire
// reaches the last delegate added, or every one when asked.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario } = require('./support/mac_scenario');

const REQUEST = `['10.0.0.2', '10.0.0.3', 'Room', '1234']`;
const LINE = '回调参数为：IP1 is 10.0.0.2,ip2 is 10.0.0.3';

test('run-loop fires wait until the pump turns the run loop', async () => {
  const r = await runMacScenario(`
    fw.fireReverse(${REQUEST}, { on: 'runLoop', times: 2 });
    await sleep(300);
    report('before', fw.pendingRunLoopFires());
    addon.initQXSdk(1, tmp, () => {});
    await sleep(300);
    report('after', fw.pendingRunLoopFires());
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr);
  // node's own loop never runs the Foundation run loop.
  assert.strictEqual(r.value('before'), 2);
  assert.strictEqual(r.value('after'), 0);
});

test('a fire reaches the last delegate added, or all of them', async () => {
  for (const [delegates, calls] of [['last', 1], ['all', 2]]) {
    const r = await runMacScenario(`
      addon.initQXSdk(1, tmp, () => {});
      addon.initQXSdk(1, tmp, (o) => report('reverse', o));
      fw.fireReverse(${REQUEST}, { delegates: '${delegates}' });
      fw.waitFires();
      await sleep(100);
      done();`);
    assert.strictEqual(r.exitCode, 0, r.stderr);
    assert.deepStrictEqual(r.lines, Array(calls).fill(LINE), delegates);
    assert.deepStrictEqual(r.value('reverse'), {
      receiverIp1: '10.0.0.2', receiverIp2: '10.0.0.3', targetName: 'Room', targetPinCode: '1234',
    });
  }
});

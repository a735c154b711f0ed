// The macOS addon with missing, mistyped and hostile arguments: no method
// crashes or throws, before or after initQXSdk, and events that arrive
// afterwards call no callback that was not a function.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario } = require('./support/mac_scenario');
const { METHODS } = require('./support/addons');
const { HOSTILE_ARGUMENTS } = require('./support/hostile');

const FIRE_ALL = `
  for (const s of [0, 3, 4]) fw.fire('dravoConnectStatus:', s);
  fw.fire('dravoFullScreenStatus:', 1);
  fw.fire('dravoHeartbeatLostCount:', 2);
  fw.fire('dravoCtrlSessionConnRecovered', 0);
  fw.fireReverse(['a', 'b', 'c', 'd']);
  fw.waitFires();
  await sleep(100);`;

for (const when of ['before', 'after']) {
  test(`every method with hostile arguments ${when} initQXSdk neither crashes nor throws`, async () => {
    const r = await runMacScenario(`
      ${when === 'after' ? 'addon.initQXSdk(0, tmp, () => {});' : ''}
      const methods = ${JSON.stringify(METHODS)};
      const thrown = [];
      for (const args of ${HOSTILE_ARGUMENTS}) {
        for (const m of methods) {
          try { addon[m](...args); } catch (e) { thrown.push(m + ': ' + e); }
        }
      }
      ${FIRE_ALL}
      report('thrown', thrown);
      done();`, { timeoutMs: 120000 });
    assert.strictEqual(r.signal, null, r.stderr);
    assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
    assert.deepStrictEqual(r.value('thrown'), []);
    assert.deepStrictEqual(r.unpooled, []);
  });
}

test('a non-function in place of a callback replaces the one before and is never called', async () => {
  const r = await runMacScenario(`
    const f = (name) => (v) => report('called', name);
    addon.initQXSdk(0, tmp, f('reverse'));
    addon.startZarvikSession('ip', 1, 'pw', 0, f('end'), f('login'), f('update'));
    addon.detectSessionHeartBeatLost(f('lost'));
    addon.detectSessionHeartbeatRecovered(f('recovered'));
    const notFunction = { call() { report('called', 'object'); } };
    addon.initQXSdk(0, tmp, notFunction);
    addon.startZarvikSession('ip', 1, 'pw', 0, 7, 'x', null);
    addon.detectSessionHeartBeatLost(notFunction);
    addon.detectSessionHeartbeatRecovered();
    ${FIRE_ALL}
    done();`);
  assert.strictEqual(r.signal, null, r.stderr);
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
  assert.deepStrictEqual(r.values('called'), []);
});

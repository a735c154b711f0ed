// Every method with missing, mistyped and hostile arguments returns without
// crashing or throwing, with and without a loaded sender library.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runNode } = require('./support/child');
const { runWinScenario } = require('./support/scenario');
const { ADDONS, NATIVES, METHODS, built } = require('./support/addons');
const { HOSTILE_ARGUMENTS } = require('./support/hostile');
const { sanitizedBuild } = require('./support/sanitized_build');
const { missingTools } = require('./support/tools');

// deleteIcoFile is left out: a hostile pattern may match the test's files.
const SCRIPT = (file) => `
  const addon = require(${JSON.stringify(file)});
  const methods = ${JSON.stringify(METHODS.filter((m) => m !== 'deleteIcoFile'))};
  const thrown = [];
  for (const args of ${HOSTILE_ARGUMENTS}) {
    for (const m of methods) {
      try { addon[m](...args); } catch (e) { thrown.push(m + ': ' + e); }
    }
  }
  await sleep(200);  // deliveries of whatever was posted
  report('thrown', thrown);
  done();`;

// With the stand-in loaded: initQXSdk first and destroyControlManager last,
// so that every other method reaches the sender library each round.
const SDK_SCRIPT = `
  const middle = ${JSON.stringify(METHODS.filter((m) =>
    !['deleteIcoFile', 'initQXSdk', 'destroyControlManager'].includes(m)))};
  const methods = ['initQXSdk', ...middle, 'destroyControlManager'];
  const thrown = [];
  let unloaded = 0;
  for (const args of ${HOSTILE_ARGUMENTS}) {
    for (const m of methods) {
      try { addon[m](...args); } catch (e) { thrown.push(m + ': ' + e); }
      if (m === 'initQXSdk' && sdk.controlManager() === 0) unloaded++;
    }
    sdk.clearCalls();  // the log would hold every megabyte text
  }
  await sleep(200);  // deliveries of whatever was posted
  sdk.waitFires();
  sdk.clearCalls();
  report('thrown', thrown);
  report('unloaded', unloaded);
  done();`;

// sanitized: also with the addon and the stand-in built with AddressSanitizer,
// which sees the overruns and stale reads that a plain run survives.
for (const sanitized of [false, true]) {
  test(`win addon with the sender library loaded${sanitized ? ', under AddressSanitizer' : ''}: hostile arguments neither crash nor throw`,
    { skip: sanitized && missingTools('asan'), timeout: 120000 }, async () => {
      const options = { timeoutMs: 90000 };
      if (sanitized) {
        built(NATIVES.senderControl);  // before the long instrumented build
        const build = await sanitizedBuild('address');
        Object.assign(options, {
          addon: build.addon,
          variant: build.sender,
          env: { LD_PRELOAD: build.runtime, ASAN_OPTIONS: 'detect_leaks=0' },
        });
      }
      const r = await runWinScenario(SDK_SCRIPT, options);
      assert.doesNotMatch(r.stderr, /ERROR: AddressSanitizer|runtime error:/);
      assert.strictEqual(r.signal, null, r.stderr);
      assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
      assert.deepStrictEqual(r.value('thrown'), []);
      assert.strictEqual(r.value('unloaded'), 0, 'initQXSdk left no control manager');
    });
}

for (const [name, file] of Object.entries(ADDONS)) {
  test(`${name} addon: hostile arguments neither crash nor throw`, async () => {
    const r = await runNode(SCRIPT(built(file)), { timeoutMs: 60000, gnustep: name === 'mac' });
    assert.strictEqual(r.signal, null, r.stderr);
    assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
    assert.deepStrictEqual(r.value('thrown'), []);
  });
}

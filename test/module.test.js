// The module as the host loads it: the 59 methods in order, the module
// name, and the one method that does nothing at all.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { runNode } = require('./support/child');
const { ADDONS, METHODS, built } = require('./support/addons');
const { runMacScenario } = require('./support/mac_scenario');

for (const [name, file] of Object.entries(ADDONS)) {
  test(`${name} addon exports exactly the 59 methods in order`, async () => {
    const r = await runNode(`
      const addon = require(${JSON.stringify(built(file))});
      report('keys', Object.keys(addon));
      report('kinds', Object.values(addon).map((v) => typeof v));
      done();`, { gnustep: name === 'mac' });
    assert.strictEqual(r.exitCode, 0, r.stderr);
    assert.deepStrictEqual(r.value('keys'), METHODS);
    assert.ok(r.value('kinds').every((k) => k === 'function'));
    // Both builds register the same module name.
    assert.ok(fs.readFileSync(file).includes('zarvik_project_addon_win\0'));
  });
}

test('mac addon: loading sends no framework message and writes nothing', async () => {
  const r = await runMacScenario(`
    report('count', Object.keys(addon).length);
    await sleep(250);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr);
  assert.strictEqual(r.value('count'), 59);
  assert.deepStrictEqual(r.messages, []);
  assert.deepStrictEqual(r.lines, []);
  assert.deepStrictEqual(r.systemLog, []);
});

test('getMirrorConfigurationData returns undefined and writes nothing', async () => {
  const r = await runNode(`
    const addon = require(${JSON.stringify(built(ADDONS.win))});
    report('result', addon.getMirrorConfigurationData(1, 'x', () => {}));
    report('type', typeof addon.getMirrorConfigurationData());
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr);
  assert.strictEqual(r.value('type'), 'undefined');
  assert.deepStrictEqual(r.lines, []);
});

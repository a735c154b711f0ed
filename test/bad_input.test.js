// Every method with missing, mistyped and hostile arguments returns without
// crashing or throwing, with and without a loaded sender library.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { runNode } = require('./support/child');
const { ADDONS, METHODS } = require('./support/addons');
const { HOSTILE_ARGUMENTS } = require('./support/hostile');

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

for (const [name, file] of Object.entries(ADDONS)) {
  test(`${name} addon: hostile arguments neither crash nor throw`, { skip: !fs.existsSync(file) }, async () => {
    const r = await runNode(SCRIPT(file), { timeoutMs: 60000 });
    fs.rmSync(r.cwd, { recursive: true, force: true });
    assert.strictEqual(r.signal, null, r.stderr);
    assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
    assert.deepStrictEqual(r.value('thrown'), []);
  });
}

// Every macOS-bridge run keeps GNUstep's per-user state (its defaults and
// their lock) in the run's own folder, which goes with the run: runs side by
// side share nothing, and none writes to the user's home folder.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { runNode } = require('./support/child');
const { ADDONS, built } = require('./support/addons');
const { runMacScenario } = require('./support/mac_scenario');

// The first message the bridge sends opens GNUstep's defaults, which takes
// their lock in the defaults folder; a fire thread's first line is NSLog's.
const SCRIPT = `
  addon.initQXSdk(7, 'logs', () => {});
  if (typeof fw !== 'undefined') {
    fw.fire('dravoConnectStatus:', 3);
    fw.waitFires();
  }
  report('config', process.env.GNUSTEP_CONFIG_FILE);
  report('locked', require('fs').existsSync('GNUstep/Defaults/.lck'));
  process.exit(0);`;

// [how the run starts, run(script), the system-log lines it writes]
const RUNS = [
  ['a macOS scenario', (script) => runMacScenario(script), ['connect Status:3']],
  ['a plain run that loads the addon', (script) => runNode(`
    const addon = require(${JSON.stringify(built(ADDONS.mac))});
    ${script}`, { gnustep: true }), []],
];

for (const [name, run, logged] of RUNS) {
  test(`${name}: GNUstep keeps its defaults in the run's folder, which goes with the run`, async () => {
    const r = await run(SCRIPT);
    const folder = r.cwd;
    assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
    assert.strictEqual(r.value('config'), `${folder}/GNUstep.conf`);
    assert.strictEqual(r.value('locked'), true, 'GNUstep took its lock in other folders');
    // GNUstep read the file without a word: stderr holds the run's own
    // system-log lines and nothing else.
    const stderr = r.stderr.split('\n').filter(Boolean);
    assert.deepStrictEqual(stderr.map((l) => l.replace(/^.*?\] /, '')), logged, r.stderr);
    assert.strictEqual(fs.existsSync(folder), false);
  });
}

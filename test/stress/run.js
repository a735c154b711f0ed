// npm run test:stress: the reliability suite, which the normal run skips.
// Under node --test (the normal run walks test/) this file does nothing.
'use strict';
const path = require('path');
const { spawnSync } = require('child_process');

// One at a time: each file loads the machine on its own.
const FILES = ['faults.js', 'icon_bursts.js', 'exit_under_load.js', 'first_log.js', 'random_walk.js', 'lost_post.js',
  'sanitizers.js'];

if (require.main === module && !process.env.NODE_TEST_CONTEXT) {
  let failed = false;
  for (const file of FILES) {
    const r = spawnSync(process.execPath, ['--test', path.join(__dirname, file)], {
      stdio: 'inherit',
      env: { ...process.env, ZARVIK_STRESS: '1' },
    });
    failed = failed || r.status !== 0;
  }
  process.exit(failed ? 1 : 0);
}

// Runs the Win32 layer's GoogleTest units (test/binding.gyp; no addon
// needed); any failing unit fails here.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { testNative } = require('./support/natives');
const { missingTools } = require('./support/tools');

test('the Win32 layer passes its unit tests', { skip: missingTools('gtest') }, () => {
  // The units load copies of win32_fixture.dll, built beside them, in the
  // host's folder, where a bare DLL name is looked for first.
  const binary = testNative('win32_layer_test');

  // The units make their folders under TMPDIR; this one goes whatever they do.
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'win32-layer-'));
  try {
    const env = { ...process.env, TMPDIR: tmp };
    for (const name of Object.keys(env)) if (name.startsWith('WIN32_LAYER_')) delete env[name];
    const r = spawnSync(binary, ['--gtest_brief=1'], { cwd: tmp, env, encoding: 'utf8' });
    assert.strictEqual(r.status, 0, `units failed (status ${r.status}, signal ${r.signal}):\n${r.stdout}${r.stderr}`);
    assert.match(r.stdout, /\[ {2}PASSED {2}\]/);
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});

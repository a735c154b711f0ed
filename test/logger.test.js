// Runs the Logger's GoogleTest units (test/binding.gyp); the Windows bridge
// never logs through it, so it has no JavaScript face. Tests that replace
// the sink run in a process of their own.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const { testNative } = require('./support/natives');
const { missingTools } = require('./support/tools');

for (const [name, filter] of [['with its own sink', '-*Sink*'], ['with a replaced sink', '*Sink*']]) {
  test(`the Logger passes its unit tests ${name}`, { skip: missingTools('gtest') }, () => {
    const binary = testNative('logger_test');
    const r = spawnSync(binary, ['--gtest_brief=1', `--gtest_filter=${filter}`], { encoding: 'utf8' });
    assert.strictEqual(r.status, 0, `units failed (status ${r.status}, signal ${r.signal}):\n${r.stdout}${r.stderr}`);
    assert.match(r.stdout, /\[ {2}PASSED {2}\] [1-9]/);
  });
}

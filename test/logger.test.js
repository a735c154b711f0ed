// Builds the Logger's GoogleTest units with g++ straight from its source
// and runs them; the Windows bridge never logs through it, so it has no
// JavaScript face. Tests that replace the sink run in a process of their own.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { missingTools } = require('./support/tools');

const root = path.join(__dirname, '..');
const out = path.join(__dirname, 'build');
const binary = path.join(out, 'logger_test');
const inputs = [path.join(root, 'src/logger.cc'), path.join(root, 'src/logger.h'),
  path.join(root, 'test/native/logger_test.cc')];

// Rebuilds when an input is newer; links under a temporary name so that a
// cut-short build never looks finished.
function build() {
  const newest = Math.max(...inputs.map((f) => fs.statSync(f).mtimeMs));
  if (fs.existsSync(binary) && fs.statSync(binary).mtimeMs >= newest) return;
  fs.mkdirSync(out, { recursive: true });
  const partial = `${binary}.${process.pid}.tmp`;
  const r = spawnSync('g++', ['-std=c++17', '-Wall', '-Wextra', '-Werror', '-pthread',
    `-I${path.join(root, 'src')}`, inputs[0], inputs[2], '-o', partial,
    '-lgtest', '-lgtest_main', '-lpthread'], { encoding: 'utf8' });
  assert.strictEqual(r.status, 0, `g++ failed:\n${r.stderr}${r.error || ''}`);
  fs.renameSync(partial, binary);
}

for (const [name, filter] of [['with its own sink', '-*Sink*'], ['with a replaced sink', '*Sink*']]) {
  test(`the Logger passes its unit tests ${name}`, { skip: missingTools('gtest') }, () => {
    build();
    const r = spawnSync(binary, ['--gtest_brief=1', `--gtest_filter=${filter}`], { encoding: 'utf8' });
    assert.strictEqual(r.status, 0, `units failed (status ${r.status}, signal ${r.signal}):\n${r.stdout}${r.stderr}`);
    assert.match(r.stdout, /\[ {2}PASSED {2}\] [1-9]/);
  });
}

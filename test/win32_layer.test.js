// Builds the Win32 layer's GoogleTest units with g++ straight from its
// sources (no addon needed) and runs them; any failing unit fails here.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { missingTools } = require('./support/tools');

const root = path.join(__dirname, '..');
const out = path.join(__dirname, 'build');
const binary = path.join(out, 'win32_layer_test');
// The units load copies of this library; it sits beside the test binary,
// in the host's folder, where a bare DLL name is looked for first.
const fixture = path.join(out, 'win32_fixture.dll');
const flags = ['-std=c++17', '-Wall', '-Wextra', '-Werror'];

function filesIn(folder, pattern) {
  return fs.readdirSync(path.join(root, folder)).filter((f) => pattern.test(f))
    .sort().map((f) => path.join(root, folder, f));
}

// Rebuilds when an input is newer than the output; links under a temporary
// name so that a cut-short build never looks finished.
function build(output, inputs, args) {
  const newest = Math.max(...inputs.map((f) => fs.statSync(f).mtimeMs));
  if (fs.existsSync(output) && fs.statSync(output).mtimeMs >= newest) return;
  const partial = `${output}.${process.pid}.tmp`;
  const r = spawnSync('g++', [...flags, ...args(partial)], { encoding: 'utf8' });
  assert.strictEqual(r.status, 0, `g++ failed for ${path.basename(output)}:\n${r.stderr}${r.error || ''}`);
  fs.renameSync(partial, output);
}

test('the Win32 layer passes its unit tests', { skip: missingTools('gtest') }, () => {
  fs.mkdirSync(out, { recursive: true });
  const fixtureSource = path.join(root, 'test/native/win32_layer_fixture.cc');
  build(fixture, [fixtureSource], (o) => ['-shared', '-fPIC', fixtureSource, '-o', o, '-ldl']);
  const layer = filesIn('platform/win32', /\.(cc|h)$/);
  const units = filesIn('test/native', /^win32_.*_test\.cc$/);
  build(binary, [...layer, ...units], (o) => [
    `-I${path.join(root, 'platform/win32')}`, ...layer.filter((f) => f.endsWith('.cc')),
    ...units, '-o', o, '-lgtest', '-lgtest_main', '-lpthread', '-ldl',
  ]);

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

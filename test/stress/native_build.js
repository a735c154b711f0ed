// Builds the suite's test-only natives when they are missing or older than
// their sources; each builder returns its path.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const dir = path.join(__dirname, 'native');
const out = path.join(dir, 'build', 'Release', 'post_probe.node');
const inputs = [path.join(dir, 'post_probe.cc'), path.join(dir, 'binding.gyp'),
  path.join(__dirname, '..', '..', 'src', 'event_context.cc'),
  path.join(__dirname, '..', '..', 'src', 'event_context.h')];

function nodeGyp() {
  const bundled = path.join(path.dirname(process.execPath), '..', 'lib', 'node_modules', 'npm',
    'node_modules', 'node-gyp', 'bin', 'node-gyp.js');
  return [process.env.npm_config_node_gyp, bundled].find((c) => c && fs.existsSync(c));
}

function buildProbe() {
  const newest = Math.max(...inputs.map((f) => fs.statSync(f).mtimeMs));
  if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= newest) return out;
  const prefix = path.dirname(path.dirname(process.execPath));
  const local = fs.existsSync(path.join(prefix, 'include', 'node', 'node.h'));
  const r = spawnSync(process.execPath, [nodeGyp(), 'rebuild', ...(local ? [`--nodedir=${prefix}`] : [])],
    { cwd: dir, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`building ${out} failed:\n${r.stdout}\n${r.stderr}`);
  return out;
}

// The preloaded fault maker (native/alloc_faults.cc), a plain shared object.
const shimSource = path.join(dir, 'alloc_faults.cc');
const shimOut = path.join(dir, 'build', 'alloc_faults.so');

function buildFaultShim() {
  if (fs.existsSync(shimOut) && fs.statSync(shimOut).mtimeMs >= fs.statSync(shimSource).mtimeMs) return shimOut;
  fs.mkdirSync(path.dirname(shimOut), { recursive: true });
  const r = spawnSync(process.env.CXX || 'g++', ['-std=c++17', '-O2', '-Wall', '-Wextra', '-shared', '-fPIC',
    shimSource, '-o', shimOut, '-ldl'], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`building ${shimOut} failed:\n${r.stdout}\n${r.stderr}`);
  return shimOut;
}

module.exports = { buildProbe, buildFaultShim };

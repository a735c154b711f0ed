// Builds the suite's test-only native (native/binding.gyp) when it is
// missing or older than its sources; returns its path.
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

module.exports = { buildProbe };

// Builds the addons with the node-gyp that npm bundles. Uses the running
// node's own headers when they sit beside it, so the build works offline.
// Usage: node scripts/build.js [--tests] [--if-needed] [extra node-gyp args]
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..');
const args = process.argv.slice(2);
const tests = args.includes('--tests');
const ifNeeded = args.includes('--if-needed');
const extra = args.filter((a) => a !== '--tests' && a !== '--if-needed');

function findNodeGyp() {
  const candidates = [
    process.env.npm_config_node_gyp,
    path.join(path.dirname(process.execPath), '..', 'lib', 'node_modules', 'npm',
      'node_modules', 'node-gyp', 'bin', 'node-gyp.js'),
    path.join(path.dirname(process.execPath), 'node_modules', 'npm', 'node_modules',
      'node-gyp', 'bin', 'node-gyp.js'),
  ];
  for (const c of candidates) if (c && fs.existsSync(c)) return c;
  try {
    return require.resolve('node-gyp/bin/node-gyp.js');
  } catch (e) {
    return null;
  }
}

// The headers that match the running node, when they ship with it.
function localNodeDir() {
  const prefix = path.dirname(path.dirname(process.execPath));
  const header = path.join(prefix, 'include', 'node', 'node_version.h');
  if (!fs.existsSync(header)) return null;
  const text = fs.readFileSync(header, 'utf8');
  const num = (name) => (text.match(new RegExp(`#define ${name} (\\d+)`)) || [])[1];
  const version = [num('NODE_MAJOR_VERSION'), num('NODE_MINOR_VERSION'),
    num('NODE_PATCH_VERSION')].join('.');
  return version === process.versions.node ? prefix : null;
}

const nodeGyp = findNodeGyp();
if (!nodeGyp) {
  console.error('node-gyp was not found; install it with npm install -g node-gyp');
  process.exit(1);
}
const dir = tests ? path.join(root, 'test') : root;
const configured = fs.existsSync(path.join(dir, 'build', 'Makefile')) ||
  fs.existsSync(path.join(dir, 'build', 'config.gypi'));
const command = ifNeeded && configured ? ['build'] : ['rebuild'];
const nodeDir = localNodeDir();
if (nodeDir && command[0] === 'rebuild') command.push(`--nodedir=${nodeDir}`);
const r = spawnSync(process.execPath, [nodeGyp, ...command, ...extra],
  { cwd: dir, stdio: 'inherit' });
process.exit(r.status === null ? 1 : r.status);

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
const stamp = path.join(dir, 'build', 'configured-for.json');

// binding.gyp lists sources by globbing folders when it is configured, so a
// configuration is stale once a gyp file or a source folder's listing changes.
function configurationInputs() {
  const listing = (folder) => {
    const full = path.join(root, folder);
    if (!fs.existsSync(full)) return [];
    return fs.readdirSync(full, { withFileTypes: true }).flatMap((e) => {
      const rel = `${folder}/${e.name}`;
      if (e.isDirectory()) return e.name === 'build' || e.name === 'node_modules' ? [] : listing(rel);
      return /\.(gyp|gypi)$/.test(e.name) ? [`${rel}@${fs.statSync(path.join(root, rel)).mtimeMs}`] : [rel];
    });
  };
  return JSON.stringify(['binding.gyp', 'scripts', 'src', 'platform', 'test/native', 'test/binding.gyp']
    .flatMap((f) => (fs.existsSync(path.join(root, f)) && fs.statSync(path.join(root, f)).isFile()
      ? [`${f}@${fs.statSync(path.join(root, f)).mtimeMs}`] : listing(f))));
}

const inputs = configurationInputs();
const configured = (fs.existsSync(path.join(dir, 'build', 'Makefile')) ||
  fs.existsSync(path.join(dir, 'build', 'config.gypi'))) && fs.existsSync(stamp) && fs.readFileSync(stamp, 'utf8') === inputs;
const command = ifNeeded && configured ? ['build'] : ['rebuild'];
const nodeDir = localNodeDir();
if (nodeDir && command[0] === 'rebuild') command.push(`--nodedir=${nodeDir}`);
const r = spawnSync(process.execPath, [nodeGyp, ...command, ...extra],
  { cwd: dir, stdio: 'inherit' });
if (r.status === 0) fs.writeFileSync(stamp, inputs);
process.exit(r.status === null ? 1 : r.status);

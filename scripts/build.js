// Every native build of the package: node-gyp (the one npm bundles) over one
// gyp file, with all of the machine's cores, the running node's own headers
// when they sit beside it (so the build works offline).
// Usage: node scripts/build.js [--tests] [--if-needed] [--gyp=<file>]
//          [--out=<folder>] [-D<name>=<value> ...] [--only=<target> ...]
//          [node-gyp args]
// --tests is --gyp=test/binding.gyp. A build goes to build/ beside its gyp
// file, or with --out to <folder>/build/, the gyp file's folder mirrored
// there, so that builds with other gyp variables never meet the default one.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..');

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

// A user's -j/--jobs or JOBS wins; node-gyp reads JOBS itself.
function defaultJobs(extra) {
  if (process.env.JOBS || extra.some((a) => /^(-j|--jobs)(=|$)/.test(a))) return [];
  const cores = typeof os.availableParallelism === 'function' ? os.availableParallelism()
    : os.cpus().length;
  return ['--jobs', String(Math.max(1, cores))];
}

// What the gyp files read and list: a configuration is stale once a gyp
// file changes or a source folder's listing does (binding.gyp globs its
// sources when configured); a build is stale once any of them is newer.
const INPUT_FOLDERS = ['binding.gyp', 'scripts', 'src', 'platform', 'test/binding.gyp',
  'test/native', 'test/stress/native', 'bench'];
const INPUT = /\.(cc|c|h|mm|gyp|gypi|js|json)$/;

function inputFiles() {
  const walk = (rel) => {
    const full = path.join(root, rel);
    if (!fs.existsSync(full)) return [];
    if (fs.statSync(full).isFile()) return [rel];
    return fs.readdirSync(full, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))
      .flatMap((e) => {
        const child = `${rel}/${e.name}`;
        if (e.isDirectory()) return e.name === 'build' || e.name === 'node_modules' ? [] : walk(child);
        return INPUT.test(e.name) ? [child] : [];
      });
  };
  return INPUT_FOLDERS.flatMap(walk);
}

function configurationKey(files, variables) {
  const mtime = (f) => fs.statSync(path.join(root, f)).mtimeMs;
  return JSON.stringify({
    node: process.execPath,
    version: process.versions.node,
    variables,
    files: files.map((f) => (/\.(gyp|gypi)$/.test(f) ? `${f}@${mtime(f)}` : f)),
  });
}

// out mirrors the package down to the gyp file's folder: real folders on
// that path, links to everything else, so that the gyp file's relative
// paths and commands work there unchanged and its build/ is out's own.
function mirror(out, gypDir) {
  const steps = path.relative(root, gypDir).split(path.sep).filter(Boolean);
  let from = root;
  let to = out;
  for (let i = 0; ; i++) {
    fs.mkdirSync(to, { recursive: true });
    for (const name of fs.readdirSync(from)) {
      if (name === steps[i] || name === 'build' || name === '.git') continue;
      const link = path.join(to, name);
      if (!fs.existsSync(link)) fs.symlinkSync(path.join(from, name), link);
    }
    if (i === steps.length) return to;
    from = path.join(from, steps[i]);
    to = path.join(to, steps[i]);
  }
}

const sleep = (ms) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);

// Test files build in parallel: one build at a time per build folder. A lock
// left by a process that has died is taken over.
function withLock(buildDir, fn) {
  const lock = path.join(buildDir, '.lock');
  fs.mkdirSync(buildDir, { recursive: true });
  for (;;) {
    try {
      fs.mkdirSync(lock);
      fs.writeFileSync(path.join(lock, 'pid'), String(process.pid));
      break;
    } catch (e) {
      if (e.code !== 'EEXIST') throw e;
      let owner = NaN;
      try {
        owner = Number(fs.readFileSync(path.join(lock, 'pid'), 'utf8'));
      } catch (_) { /* being written or removed */ }
      let alive = true;
      if (owner) {
        try {
          process.kill(owner, 0);
        } catch (err) {
          alive = err.code === 'EPERM';
        }
      }
      if (!alive) fs.rmSync(lock, { recursive: true, force: true });
      else sleep(100);
    }
  }
  try {
    return fn();
  } finally {
    fs.rmSync(lock, { recursive: true, force: true });
  }
}

// What node-gyp's configure and make leave in a build folder; other folders
// there (the builds with an --out inside build/) stay.
function clean(buildDir) {
  for (const name of fs.readdirSync(buildDir)) {
    if (/^(Makefile|config\.gypi|Release|Debug|node_gyp_bins|configured-for\.json|built-for\.json)$|\.mk$/
      .test(name)) {
      fs.rmSync(path.join(buildDir, name), { recursive: true, force: true });
    }
  }
}

// Builds one gyp file; returns its Release folder. Throws when the build
// fails (with its output when that was not shown).
// options: gyp (relative to the package root or absolute), out, variables
// (gyp variables, -D), targets (make targets; all by default), ifNeeded
// (reuse a configuration, skip make when nothing is newer than the last
// build), env, quiet (collect the output instead of showing it), extra
// (more node-gyp arguments).
function build(options = {}) {
  const gyp = path.resolve(root, options.gyp || 'binding.gyp');
  if (path.basename(gyp) !== 'binding.gyp') throw new Error(`node-gyp builds binding.gyp files only: ${gyp}`);
  const gypDir = path.dirname(gyp);
  const cwd = options.out ? mirror(path.resolve(root, options.out), gypDir) : gypDir;
  const buildDir = path.join(cwd, 'build');
  const variables = options.variables || {};
  const targets = options.targets || [];
  const extra = options.extra || [];
  const nodeGyp = findNodeGyp();
  if (!nodeGyp) throw new Error('node-gyp was not found; install it with npm install -g node-gyp');

  return withLock(buildDir, () => {
    const files = inputFiles();
    const key = configurationKey(files, variables);
    const configuredStamp = path.join(buildDir, 'configured-for.json');
    const builtStamp = path.join(buildDir, 'built-for.json');
    const read = (f) => (fs.existsSync(f) ? fs.readFileSync(f, 'utf8') : null);
    const configured = options.ifNeeded && fs.existsSync(path.join(buildDir, 'config.gypi')) &&
      read(configuredStamp) === key;
    const builtKey = JSON.stringify(targets);
    if (configured && read(builtStamp) === builtKey) {
      const built = fs.statSync(builtStamp).mtimeMs;
      if (files.every((f) => fs.statSync(path.join(root, f)).mtimeMs < built)) {
        return path.join(buildDir, 'Release');
      }
    }

    const output = [];
    const run = (args) => {
      const r = spawnSync(process.execPath, [nodeGyp, ...args], {
        cwd,
        env: { ...process.env, ...options.env },
        stdio: options.quiet ? ['ignore', 'pipe', 'pipe'] : 'inherit',
        encoding: 'utf8',
        maxBuffer: 64 * 1024 * 1024,
      });
      if (options.quiet) output.push(r.stdout, r.stderr);
      if (r.status !== 0) {
        const shown = options.quiet ? `:\n${output.join('')}` : '';
        throw new Error(`node-gyp ${args[0]} in ${cwd} failed (${r.status === null ? r.signal : r.status})${shown}`);
      }
    };
    const started = Date.now();
    if (!configured) {
      clean(buildDir);
      const nodeDir = localNodeDir();
      run(['configure', ...(nodeDir ? [`--nodedir=${nodeDir}`] : []), ...extra, '--',
        ...Object.entries(variables).map(([name, value]) => `-D${name}=${value}`)]);
      fs.writeFileSync(configuredStamp, key);
    }
    fs.rmSync(builtStamp, { force: true });
    run(['build', ...defaultJobs(extra), ...extra, ...targets]);
    fs.writeFileSync(builtStamp, builtKey);
    // Dated from the start: a source saved during the build is newer.
    fs.utimesSync(builtStamp, new Date(started), new Date(started));
    return path.join(buildDir, 'Release');
  });
}

module.exports = { build, root };

if (require.main === module) {
  const args = process.argv.slice(2);
  const options = { variables: {}, targets: [], extra: [] };
  for (const arg of args) {
    let m;
    if (arg === '--tests') options.gyp = 'test/binding.gyp';
    else if (arg === '--if-needed') options.ifNeeded = true;
    else if ((m = /^--gyp=(.+)$/.exec(arg))) options.gyp = m[1];
    else if ((m = /^--out=(.+)$/.exec(arg))) options.out = m[1];
    else if ((m = /^--only=(.+)$/.exec(arg))) options.targets.push(m[1]);
    else if ((m = /^-D([^=]+)=(.*)$/.exec(arg))) options.variables[m[1]] = m[2];
    else options.extra.push(arg);
  }
  try {
    build(options);
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}

// Compiles one Objective-C++ source with clang++ over GNUstep, for Linux
// builds of the macOS bridge: gyp's make generator has no .mm rule there.
// Usage: node scripts/objcxx.js <make dir> <source as make names it>
//          <object> [--defines D...] [--includes DIR...] [--flags F...]
// Runs from make's own folder with the source path as make passes it, so
// __FILE__ reads as it does in make's own compiles ("../src/...").
'use strict';
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');

const [makeDir, source, object, ...rest] = process.argv.slice(2);
const defines = [];
const includes = [];
const flags = [];
let list = null;
for (const arg of rest) {
  if (arg === '--defines') list = defines;
  else if (arg === '--includes') list = includes;
  else if (arg === '--flags') list = flags;
  else if (list) list.push(arg);
}

// gnustep-config runs make itself: without make's variables from the build
// that runs us, its answer would carry "Entering directory" lines.
const quietEnv = { ...process.env };
for (const name of ['MAKEFLAGS', 'MFLAGS', 'MAKELEVEL', 'MAKEOVERRIDES']) delete quietEnv[name];

function run(command, args) {
  return execFileSync(command, args, { encoding: 'utf8', env: quietEnv }).trim();
}

// GNUstep's flags, its headers as system headers; dependency files, debug
// and optimisation flags are ours to choose.
function gnustepFlags() {
  const dropped = new Set(['-MMD', '-MP', '-g', '-O2', '-I.']);
  const flags = [];
  for (const f of run('gnustep-config', ['--objc-flags']).split(/\s+/)) {
    if (!f || dropped.has(f)) continue;
    if (f.startsWith('-I')) flags.push('-isystem', f.slice(2));
    else flags.push(f);
  }
  return flags;
}

// Include folders arrive relative to the package root (the rule's cwd);
// those outside the package, or installed into it (nan), are someone
// else's headers.
const root = process.cwd();
const includeFlags = [];
for (const dir of includes) {
  const abs = path.resolve(root, dir);
  const rel = path.relative(root, abs);
  const ours = !rel.startsWith('..') && !rel.split(path.sep).includes('node_modules');
  includeFlags.push(ours ? '-I' : '-isystem', abs);
}

const args = [
  '-x', 'objective-c++', '-std=c++17', '-fobjc-runtime=gcc', '-fPIC',
  '-O2', '-Wall', '-Wextra',
  ...gnustepFlags(),
  '-idirafter', run('gcc', ['-print-file-name=include']),
  ...defines.map((d) => `-D${d}`),
  ...includeFlags,
  ...flags,
  '-c', source, '-o', object,
];
const r = spawnSync('clang++', args, { cwd: makeDir, stdio: 'inherit' });
process.exit(r.status === null ? 1 : r.status);

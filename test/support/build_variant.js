// Builds a stand-in sender library that lacks the given entry points, with
// g++ directly, cached under build/variants/<names>/; returns its path.
// Usage: node test/support/build_variant.js [Name ...]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..', '..');
const senderDir = path.join(root, 'platform', 'sender');
const HEADERS = ['src/win/sender_api.h', 'src/win/win32.h', 'src/zarvik_project_lib.h',
  'platform/win32/win32_layer.h'];

// The 43 names in lookup order, read from the interface the bridge uses.
function entryPointNames() {
  const text = fs.readFileSync(path.join(root, 'src', 'win', 'sender_api.h'), 'utf8');
  return [...text.matchAll(/^\s*X\((Zarvik\w+),/gm)].map((m) => m[1]);
}

function sources() {
  return fs.readdirSync(senderDir).filter((f) => f.endsWith('.cc')).sort()
    .map((f) => path.join(senderDir, f));
}

function newestInput() {
  const inputs = [...fs.readdirSync(senderDir).map((f) => path.join(senderDir, f)),
    ...HEADERS.map((h) => path.join(root, h))];
  return Math.max(...inputs.map((f) => fs.statSync(f).mtimeMs));
}

function folderName(names) {
  if (names.length === 0) return 'full';
  const joined = names.join('+');
  return joined.length <= 200 ? joined
    : crypto.createHash('sha1').update(joined).digest('hex');
}

// omitted: entry point names the library will not export.
function buildVariant(omitted = []) {
  const known = new Set(entryPointNames());
  const names = [...new Set(omitted)].sort();
  const unknown = names.filter((n) => !known.has(n));
  if (unknown.length) throw new Error(`not an entry point: ${unknown.join(', ')}`);
  const out = path.join(root, 'build', 'variants', folderName(names), 'zarvik_sender_wrapper.dll');
  if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= newestInput()) return out;
  fs.mkdirSync(path.dirname(out), { recursive: true });
  // Test files build in parallel: each writes its own file, then renames.
  const partial = `${out}.${process.pid}.partial`;
  const r = spawnSync('g++', [
    '-std=c++17', '-Wall', '-Wextra', '-O1', '-shared', '-fPIC', '-fno-exceptions',
    '-I', path.join(root, 'src'), '-I', path.join(root, 'platform', 'win32'),
    ...names.map((n) => `-DSTANDIN_OMIT_${n}`),
    ...sources(), '-o', partial, '-lpthread',
  ], { encoding: 'utf8' });
  if (r.status !== 0) {
    fs.rmSync(partial, { force: true });
    throw new Error(`building the stand-in variant failed:\n${r.stderr || r.error}`);
  }
  fs.renameSync(partial, out);
  return out;
}

// node --test may run this file too; it then has nothing to do.
if (require.main === module && !process.env.NODE_TEST_CONTEXT) {
  console.log(buildVariant(process.argv.slice(2)));
}

module.exports = { buildVariant, entryPointNames };

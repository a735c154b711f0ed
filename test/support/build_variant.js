// Builds a stand-in sender library that lacks the given entry points, from
// binding.gyp with STANDIN_OMIT_<name> defines, under
// build/variants/<names>/; returns its path.
// Usage: node test/support/build_variant.js [Name ...]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { build, root } = require('../../scripts/build');

// The 43 names in lookup order, read from the interface the bridge uses.
function entryPointNames() {
  const text = fs.readFileSync(path.join(root, 'src', 'win', 'sender_api.h'), 'utf8');
  return [...text.matchAll(/^\s*X\((Zarvik\w+),/gm)].map((m) => m[1]);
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
  const release = build({
    out: path.join('build', 'variants', folderName(names)),
    variables: { standin_defines: names.map((n) => `STANDIN_OMIT_${n}`).join(' ') },
    targets: ['zarvik_sender_wrapper'],
    ifNeeded: true,
    quiet: true,
  });
  return path.join(release, 'zarvik_sender_wrapper.dll');
}

// node --test may run this file too; it then has nothing to do.
if (require.main === module && !process.env.NODE_TEST_CONTEXT) {
  console.log(buildVariant(process.argv.slice(2)));
}

module.exports = { buildVariant, entryPointNames };

// Builds the suite's test-only natives (native/binding.gyp) through the
// package's build helper when anything they are made from is newer; each
// builder returns its path.
'use strict';
const path = require('path');
const { build } = require('../../scripts/build');

function buildProbe() {
  const release = build({ gyp: 'test/stress/native/binding.gyp', ifNeeded: true, quiet: true });
  return path.join(release, 'post_probe.node');
}

// The preloaded fault maker (native/alloc_faults.cc), a plain shared object.
function buildFaultShim() {
  const release = build({ gyp: 'test/stress/native/binding.gyp', ifNeeded: true, quiet: true });
  return path.join(release, 'alloc_faults.so');
}

module.exports = { buildProbe, buildFaultShim };

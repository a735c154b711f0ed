// Builds the suite's test-only native (native/binding.gyp) through the
// package's build helper when anything it is made from is newer; returns
// its path.
'use strict';
const path = require('path');
const { build } = require('../../scripts/build');

function buildProbe() {
  const release = build({ gyp: 'test/stress/native/binding.gyp', ifNeeded: true, quiet: true });
  return path.join(release, 'post_probe.node');
}

module.exports = { buildProbe };

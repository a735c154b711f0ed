// The test-only natives of test/binding.gyp, built through the package's
// build helper first when anything they are made from is newer.
'use strict';
const path = require('path');
const { build } = require('../../scripts/build');

// Returns the path of the named product (a .node file, a unit binary).
function testNative(file) {
  return path.join(build({ gyp: 'test/binding.gyp', ifNeeded: true, quiet: true }), file);
}

module.exports = { testNative };

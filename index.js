// The package's entry point: loads the addon built for this platform.
// On Linux, ZARVIK_ADDON_BRIDGE=mac picks the macOS-bridge build over the
// stand-ins instead of the Windows-bridge build.
'use strict';
const fs = require('fs');
const path = require('path');

const release = path.join(__dirname, 'build', 'Release');
const ADDONS = {
  win: 'zarvik_project_addon.node',
  mac: 'zarvik_project_addon_mac.node',
};

function fail(message) {
  throw new Error(`zarvik_project_addon: ${message}`);
}

function bridge() {
  if (process.platform === 'win32') return 'win';
  if (process.platform === 'darwin') return 'mac';
  if (process.platform !== 'linux') {
    fail(`no addon exists for ${process.platform}: the addon is built for Windows and macOS, ` +
      'and on Linux over stand-ins for tests');
  }
  const wanted = process.env.ZARVIK_ADDON_BRIDGE || 'win';
  if (!(wanted in ADDONS)) {
    fail(`ZARVIK_ADDON_BRIDGE is "${wanted}"; use "win" (the default) or "mac"`);
  }
  return wanted;
}

const which = bridge();
const file = path.join(release, ADDONS[which]);
if (!fs.existsSync(file)) {
  const needs = {
    win32: 'node-gyp with the MSVC build tools, for a 32-bit (ia32) node or Electron',
    darwin: 'Xcode and the three frameworks ZarvikMacSDK, QXDravo and QXMouseControlModule in QXSDK/mac',
    // One build makes both addons over the stand-ins.
    linux: 'g++, make, clang, gobjc++ and libgnustep-base-dev',
  }[process.platform];
  fail(`${file} is not built. Build it with "npm run build" (or "npm install") in ${__dirname}; ` +
    `this needs ${needs}.`);
}
module.exports = require(file);

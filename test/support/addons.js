// Paths of the built natives the suite runs, the check that one is there,
// and the method table they share.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { METHODS } = require('./methods');

const root = path.join(__dirname, '..', '..');
const release = path.join(root, 'build', 'Release');
const testRelease = path.join(root, 'test', 'build', 'Release');

const ADDONS = {
  // The sanitizer runs point them at instrumented builds.
  win: process.env.ZARVIK_ADDON_WIN || path.join(release, 'zarvik_project_addon.node'),
  mac: process.env.ZARVIK_ADDON_MAC || path.join(release, 'zarvik_project_addon_mac.node'),
};

// The stand-in sender library and the test-only controls of the stand-ins.
const NATIVES = {
  standIn: process.env.ZARVIK_STAND_IN || path.join(release, 'zarvik_sender_wrapper.dll'),
  senderControl: path.join(testRelease, 'sender_control.node'),
  frameworksControl: path.join(testRelease, 'frameworks_control.node'),
};

function buildCommand(file) {
  return path.dirname(file) === testRelease ? 'node scripts/build.js --tests' : 'node scripts/build.js';
}

// Returns the files when all are there; else throws naming each missing one
// and the command that builds it. A native the suite needs is never a skip.
function built(...files) {
  const missing = files.filter((f) => !fs.existsSync(f));
  if (missing.length === 0) return files[0];
  const gnustep = spawnSync('gnustep-config', ['--help'], { stdio: 'ignore' }).error === undefined;
  throw new Error(missing.map((f) => {
    const needs = f === ADDONS.mac && !gnustep
      ? ' (it needs gnustep-config: Debian packages gobjc++ and libgnustep-base-dev)' : '';
    return `${f} is missing: build it with ${buildCommand(f)}${needs}`;
  }).join('\n'));
}

// A POSIX path as the Win32 layer shows it to the bridge.
function windowsPath(posixPath) {
  return `Z:${posixPath.replace(/\//g, '\\')}`;
}

module.exports = { ADDONS, NATIVES, METHODS, built, root, release, windowsPath };

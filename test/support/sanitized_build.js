// The addons and their stand-ins built from binding.gyp with a sanitizer
// (its sanitizer variable) under build/sanitized/<sanitizer>/, for runs with
// the sanitizer's runtime preloaded into node. Rebuilt only when a source
// is newer than the last build.
'use strict';
const path = require('path');
const { execFileSync } = require('child_process');
const { build } = require('../../scripts/build');

function buildWith(sanitizer, targets) {
  return build({
    out: path.join('build', 'sanitized', sanitizer),
    variables: { sanitizer },
    targets,
    ifNeeded: true,
    quiet: true,
  });
}

const RUNTIME = { thread: 'libtsan.so', address: 'libasan.so' };

// The Windows-bridge addon and the stand-in sender library, with g++ and
// sanitizer "thread" or "address" (AddressSanitizer + UBSan). Returns
// { addon, sender, runtime } paths.
async function sanitizedBuild(sanitizer) {
  const release = buildWith(sanitizer, ['zarvik_project_addon', 'zarvik_sender_wrapper']);
  const runtime = execFileSync('g++', [`-print-file-name=${RUNTIME[sanitizer]}`]).toString().trim();
  return {
    addon: path.join(release, 'zarvik_project_addon.node'),
    sender: path.join(release, 'zarvik_sender_wrapper.dll'),
    runtime,
  };
}

// The macOS-bridge addon and the stand-in frameworks (in its frameworks/
// folder, where the addon's run path finds them), Objective-C++ over
// GNUstep, all with clang++ and AddressSanitizer + UBSan. Returns
// { addon, frameworks, runtime }: clang's runtime, not g++'s, is the one to
// preload.
async function sanitizedMacBuild() {
  const release = buildWith('address-clang', ['zarvik_project_addon_mac']);
  const runtime = execFileSync('clang++', ['-print-file-name=libclang_rt.asan-x86_64.so']).toString().trim();
  return {
    addon: path.join(release, 'zarvik_project_addon_mac.node'),
    frameworks: path.join(release, 'frameworks'),
    runtime,
  };
}

module.exports = { sanitizedBuild, sanitizedMacBuild };

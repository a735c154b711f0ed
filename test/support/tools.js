// Optional tools some tests need. A test whose tool is absent skips, its
// reason naming the tool and the Debian package that brings it.
'use strict';
const fs = require('fs');
const { spawnSync } = require('child_process');

const runs = (command, args = ['--version']) => spawnSync(command, args, { stdio: 'ignore' }).status === 0;
const printedFile = (command, name) => {
  const r = spawnSync(command, [`-print-file-name=${name}`], { encoding: 'utf8' });
  return r.status === 0 && fs.existsSync(r.stdout.trim());
};

// name: [what it is, Debian package, whether it is there]
const TOOLS = {
  gtest: ['the GoogleTest headers', 'libgtest-dev', () => fs.existsSync('/usr/include/gtest/gtest.h')],
  asan: ["g++'s AddressSanitizer runtime", 'libasan8', () => printedFile('g++', 'libasan.so')],
  tsan: ["g++'s ThreadSanitizer runtime", 'libtsan2', () => fs.existsSync('/usr/lib/x86_64-linux-gnu/libtsan.so.2')],
  clang: ['clang++', 'clang', () => runs('clang++')],
  clangAsan: ["clang's AddressSanitizer runtime", 'libclang-rt-<clang version>-dev',
    () => printedFile('clang++', 'libclang_rt.asan-x86_64.so')],
  gnustep: ['gnustep-config', 'gobjc++ and libgnustep-base-dev', () => runs('gnustep-config', ['--help'])],
};

const seen = {};

// false when every named tool is there, else the skip reason.
function missingTools(...names) {
  const absent = names.filter((n) => {
    if (!(n in seen)) seen[n] = TOOLS[n][2]();
    return !seen[n];
  });
  if (absent.length === 0) return false;
  return absent.map((n) => `${TOOLS[n][0]} not found (Debian package ${TOOLS[n][1]})`).join('; ');
}

module.exports = { missingTools };

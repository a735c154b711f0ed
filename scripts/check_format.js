// Checks that our C, C++ and Objective-C++ sources are as clang-format
// (.clang-format) writes them; prints what differs. --fix formats them.
'use strict';
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..');
const fix = process.argv.includes('--fix');
const clangFormat = process.env.CLANG_FORMAT || 'clang-format';

const listed = spawnSync('git', ['ls-files', '-z', '--', '*.c', '*.cc', '*.h', '*.mm'],
  { cwd: root, encoding: 'utf8' });
if (listed.status !== 0) {
  console.error(`format check: git ls-files failed: ${listed.stderr || listed.error}`);
  process.exit(1);
}
const files = listed.stdout.split('\0').filter(Boolean);
const args = fix ? ['-i', ...files] : ['--dry-run', '-Werror', ...files];
const r = spawnSync(clangFormat, args, { cwd: root, stdio: 'inherit' });
if (r.error) {
  console.error(`format check: ${clangFormat} not found (Debian package clang-format)`);
  process.exit(1);
}
if (!fix) console.log(`format check: ${files.length} files, ${r.status === 0 ? 'as formatted' : 'some differ'}`);
process.exit(r.status === 0 ? 0 : 1);

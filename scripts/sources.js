// Prints the source files of a folder (relative to the current one, the gyp
// file's) whose names end in one of the given extensions or match one of
// the given patterns ("*" for any run of characters), for gyp file lists.
// Usage: node scripts/sources.js <folder> <ext or pattern>[,...]
'use strict';
const fs = require('fs');
const path = require('path');

const [folder, specs] = process.argv.slice(2);
const matchers = (specs || '.cc').split(',').map((spec) => {
  const pattern = spec.includes('*') ? spec : `*${spec}`;
  const source = pattern.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*');
  return new RegExp(`^${source}$`);
});
const dir = path.resolve(folder);
const files = fs.existsSync(dir)
  ? fs.readdirSync(dir).filter((f) => matchers.some((m) => m.test(f))).sort()
  : [];
process.stdout.write(files.map((f) => `${folder}/${f}`).join('\n'));

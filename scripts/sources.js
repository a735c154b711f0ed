// Prints the source files of the given folders (relative to the package root)
// whose names end in one of the given extensions, for binding.gyp's lists.
// Usage: node scripts/sources.js <folder> <ext>[,<ext>...]
'use strict';
const fs = require('fs');
const path = require('path');

const [folder, exts] = process.argv.slice(2);
const root = path.join(__dirname, '..');
const wanted = (exts || '.cc').split(',');
const dir = path.join(root, folder);
const files = fs.existsSync(dir)
  ? fs.readdirSync(dir).filter((f) => wanted.some((e) => f.endsWith(e))).sort()
  : [];
process.stdout.write(files.map((f) => `${folder}/${f}`).join('\n'));

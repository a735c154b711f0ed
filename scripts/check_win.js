// Compiles src/*.cc and src/win/*.cc as 32-bit Windows code with MinGW and
// -Werror: the Windows sources must be real Windows code. Objects only: the
// host's V8 exports cannot be linked from MinGW.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..');
const compiler = process.env.MINGW_CXX || 'i686-w64-mingw32-g++-posix';
const { defines, nodeGypDefines } = require('./win_defines.json');
const nodeInclude = path.join(path.dirname(path.dirname(process.execPath)), 'include', 'node');
const nanDir = path.dirname(require.resolve('nan/nan.h', { paths: [root] }));
const list = (dir) => fs.readdirSync(path.join(root, dir))
  .filter((f) => f.endsWith('.cc')).sort().map((f) => path.join(dir, f));
const sources = [...list('src'), ...list('src/win')];
const out = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvik-wincheck-'));

let failed = 0;
for (const source of sources) {
  const args = ['-std=c++17', '-Wall', '-Wextra', '-Werror',
    '-isystem', nodeInclude, '-isystem', nanDir, '-Isrc', '-Isrc/win',
    ...[...defines, ...nodeGypDefines].map((d) => `-D${d}`),
    '-c', source, '-o', path.join(out, `${path.basename(source)}.o`)];
  const r = spawnSync(compiler, args, { cwd: root, stdio: 'inherit' });
  if (r.error) {
    console.error(`${compiler}: ${r.error.message}`);
    process.exit(1);
  }
  if (r.status !== 0) failed++;
}
fs.rmSync(out, { recursive: true, force: true });
console.log(`windows compile check: ${sources.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

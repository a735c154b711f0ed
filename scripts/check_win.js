// Compiles src/*.cc and src/win/*.cc as 32-bit Windows code with MinGW and
// -Werror: the Windows sources must be real Windows code. Objects only: the
// host's V8 exports cannot be linked from MinGW. As many compiles at once
// as the machine has cores (JOBS, when set, says how many).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');

const root = path.join(__dirname, '..');
const compiler = process.env.MINGW_CXX || 'i686-w64-mingw32-g++-posix';
const { defines, nodeGypDefines } = require('./win_defines.json');
const nodeInclude = path.join(path.dirname(path.dirname(process.execPath)), 'include', 'node');
const nanDir = path.dirname(require.resolve('nan/nan.h', { paths: [root] }));
const list = (dir) => fs.readdirSync(path.join(root, dir))
  .filter((f) => f.endsWith('.cc')).sort().map((f) => path.join(dir, f));
const sources = [...list('src'), ...list('src/win')];
const out = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvik-wincheck-'));
const cores = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
const jobs = Math.max(1, parseInt(process.env.JOBS, 10) || cores);

// Resolves to whether the source compiled; its diagnostics are printed
// whole, one source after another.
function compile(source) {
  const args = ['-std=c++17', '-Wall', '-Wextra', '-Werror',
    '-isystem', nodeInclude, '-isystem', nanDir, '-Isrc', '-Isrc/win',
    ...[...defines, ...nodeGypDefines].map((d) => `-D${d}`),
    '-c', source, '-o', path.join(out, `${path.basename(source)}.o`)];
  return new Promise((resolve) => {
    const child = spawn(compiler, args, { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] });
    const text = [];
    child.stdout.on('data', (d) => text.push(d));
    child.stderr.on('data', (d) => text.push(d));
    child.on('error', (e) => {
      console.error(`${compiler}: ${e.message}`);
      process.exit(1);
    });
    child.on('close', (code) => {
      process.stderr.write(Buffer.concat(text));
      resolve(code === 0);
    });
  });
}

async function main() {
  const queue = [...sources];
  let failed = 0;
  const worker = async () => {
    while (queue.length) if (!(await compile(queue.shift()))) failed++;
  };
  await Promise.all(Array.from({ length: Math.min(jobs, sources.length) }, worker));
  fs.rmSync(out, { recursive: true, force: true });
  console.log(`windows compile check: ${sources.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();

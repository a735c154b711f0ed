// Builds the Windows-bridge addon and the stand-in sender library with a
// sanitizer (thread, address, undefined) into test/build/<sanitizer>/, for
// runs with the sanitizer's runtime preloaded into node. Cached: a build
// newer than every source is reused.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawn, execFileSync } = require('child_process');
const { root } = require('./addons');

const nodeInclude = path.join(path.dirname(path.dirname(process.execPath)), 'include', 'node');
const nanDir = path.dirname(require.resolve('nan/nan.h', { paths: [root] }));
const list = (dir) => fs.readdirSync(path.join(root, dir))
  .filter((f) => f.endsWith('.cc')).map((f) => path.join(root, dir, f));

const FLAGS = {
  thread: ['-fsanitize=thread', '-Wno-tsan'],  // fences are fine: TSan just cannot model them
  address: ['-fsanitize=address,undefined', '-fno-sanitize-recover=undefined'],
};
const RUNTIME = { thread: 'libtsan.so', address: 'libasan.so' };

function newest(files) {
  return Math.max(...files.map((f) => fs.statSync(f).mtimeMs));
}

function compile(args) {
  return new Promise((resolve, reject) => {
    const child = spawn('g++', args, { stdio: ['ignore', 'inherit', 'inherit'] });
    child.on('close', (code) => (code === 0 ? resolve() : reject(new Error(`g++ failed: ${args.join(' ')}`))));
  });
}

async function link(outFile, sources, sanitizer) {
  const common = ['-std=c++17', '-O1', '-g', '-fPIC', '-pthread', '-fno-omit-frame-pointer',
    ...FLAGS[sanitizer], '-isystem', nodeInclude, '-isystem', nanDir,
    '-I', path.join(root, 'src'), '-I', path.join(root, 'src', 'win'),
    '-I', path.join(root, 'platform', 'win32'), '-DZARVIK_BRIDGE_WIN', '-DBUILDING_NODE_EXTENSION'];
  // Test files run in parallel and may build at once: each build works in
  // files of its own and renames the finished library into place.
  const objDir = `${outFile}.${process.pid}.obj`;
  const partial = `${outFile}.${process.pid}.tmp`;
  fs.mkdirSync(objDir, { recursive: true });
  try {
    const objects = sources.map((s) => path.join(objDir, `${path.basename(s)}.o`));
    await Promise.all(sources.map((s, i) => compile([...common, '-c', s, '-o', objects[i]])));
    await compile([...FLAGS[sanitizer], '-shared', '-pthread', '-o', partial, ...objects, '-ldl']);
    fs.renameSync(partial, outFile);
  } finally {
    fs.rmSync(objDir, { recursive: true, force: true });
    fs.rmSync(partial, { force: true });
  }
}

// Returns { addon, sender, runtime } paths.
async function sanitizedBuild(sanitizer) {
  const dir = path.join(root, 'test', 'build', sanitizer);
  const addon = path.join(dir, 'zarvik_project_addon.node');
  const sender = path.join(dir, 'zarvik_sender_wrapper.dll');
  const addonSources = [...list('src'), ...list('src/win'), ...list('platform/win32')];
  const senderSources = list('platform/sender');
  const headers = ['src', 'src/win', 'platform/win32', 'platform/sender'].flatMap((d) =>
    fs.readdirSync(path.join(root, d)).filter((f) => f.endsWith('.h')).map((f) => path.join(root, d, f)));
  const stale = (out, inputs) => !fs.existsSync(out) || fs.statSync(out).mtimeMs < newest(inputs);
  if (stale(addon, [...addonSources, ...headers])) await link(addon, addonSources, sanitizer);
  if (stale(sender, [...senderSources, ...headers])) await link(sender, senderSources, sanitizer);
  const runtime = execFileSync('g++', [`-print-file-name=${RUNTIME[sanitizer]}`]).toString().trim();
  return { addon, sender, runtime };
}

module.exports = { sanitizedBuild };

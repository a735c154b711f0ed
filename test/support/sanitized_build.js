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

// The macOS-bridge addon and the stand-in frameworks, Objective-C++ over
// GNUstep, built with clang++ and AddressSanitizer + UBSan into
// test/build/address-mac/ (the frameworks in its frameworks/ folder, where
// the addon's run path finds them). Returns { addon, frameworks, runtime }:
// clang's runtime, not g++'s, is the one to preload.
function gnustep(arg) {
  const env = { ...process.env };
  for (const name of ['MAKEFLAGS', 'MFLAGS', 'MAKELEVEL', 'MAKEOVERRIDES']) delete env[name];
  return execFileSync('gnustep-config', [arg], { encoding: 'utf8', env }).trim().split(/\s+/).filter(Boolean);
}

function clang(args, cwd) {
  return new Promise((resolve, reject) => {
    const child = spawn('clang++', args, { cwd, stdio: ['ignore', 'inherit', 'inherit'] });
    child.on('close', (code) => (code === 0 ? resolve() : reject(new Error(`clang++ failed: ${args.join(' ')}`))));
  });
}

async function sanitizedMacBuild() {
  const dir = path.join(root, 'test', 'build', 'address-mac');
  const fwDir = path.join(dir, 'frameworks');
  const addon = path.join(dir, 'zarvik_project_addon_mac.node');
  const runtime = execFileSync('clang++', ['-print-file-name=libclang_rt.asan-x86_64.so']).toString().trim();
  const files = (folder, exts) => fs.readdirSync(path.join(root, folder))
    .filter((f) => exts.some((e) => f.endsWith(e))).sort().map((f) => `${folder}/${f}`);
  const fw = (f) => `platform/frameworks/${f}`;
  const libraries = [
    ['ZarvikMacSDK', [fw('standin_dispatch.mm'), fw('standin_log.mm'), fw('zarvik_mac_sdk.mm')], []],
    ['QXDravo', [fw('qx_dravo.mm')], ['ZarvikMacSDK']],
    ['QXMouseControlModule', [fw('qx_mouse_control_module.mm')], ['ZarvikMacSDK']],
  ];
  const addonSources = [...files('src', ['.cc']), ...files('src/mac', ['.cc', '.mm'])];
  const inputs = [...addonSources, ...libraries.flatMap((l) => l[1]),
    ...['src', 'src/mac', 'platform/frameworks'].flatMap((d) => files(d, ['.h']))].map((f) => path.join(root, f));
  if (fs.existsSync(addon) && fs.statSync(addon).mtimeMs >= newest(inputs)) {
    return { addon, frameworks: fwDir, runtime };
  }
  const sanitize = ['-fsanitize=address,undefined', '-fno-sanitize-recover=undefined', '-shared-libsan'];
  const objc = gnustep('--objc-flags').filter((f) => !['-MMD', '-MP', '-g', '-O2', '-I.'].includes(f))
    .flatMap((f) => (f.startsWith('-I') ? ['-isystem', f.slice(2)] : [f]));
  const libs = gnustep('--base-libs');
  const gccInclude = execFileSync('gcc', ['-print-file-name=include']).toString().trim();
  const common = ['-std=c++17', '-O1', '-g', '-fPIC', '-pthread', '-fno-omit-frame-pointer', ...sanitize,
    '-isystem', nodeInclude, '-isystem', nanDir, '-idirafter', gccInclude];
  const objcFlags = ['-x', 'objective-c++', '-fobjc-runtime=gcc', ...objc];
  // Compiled from a folder one below the package, as make does, so that
  // __FILE__ reads "../src/..." in the log lines the tests check.
  const cwd = path.join(root, 'test');
  const objDir = `${dir}.${process.pid}.obj`;
  fs.mkdirSync(fwDir, { recursive: true });
  fs.mkdirSync(objDir, { recursive: true });
  const compileAll = (sources, flags) => Promise.all(sources.map((s) => {
    const object = path.join(objDir, `${path.basename(s)}.o`);
    const lang = s.endsWith('.mm') ? objcFlags : ['-x', 'c++'];
    return clang([...common, ...lang, ...flags, '-c', `../${s}`, '-o', object], cwd).then(() => object);
  }));
  const linkInto = async (out, objects, extra) => {
    const partial = `${out}.${process.pid}.tmp`;
    await clang([...sanitize, '-shared', '-pthread', '-o', partial, ...objects, ...extra, ...libs], cwd);
    fs.renameSync(partial, out);
  };
  try {
    for (const [name, sources, deps] of libraries) {
      const objects = await compileAll(sources, ['-I', path.join(root, 'platform', 'frameworks')]);
      await linkInto(path.join(fwDir, `lib${name}.so`), objects, [`-L${fwDir}`, '-Wl,--no-as-needed',
        ...deps.map((d) => `-l${d}`), "-Wl,-rpath,$ORIGIN", `-Wl,-soname,lib${name}.so`]);
    }
    const objects = await compileAll(addonSources, ['-DZARVIK_BRIDGE_MAC', '-DBUILDING_NODE_EXTENSION',
      '-I', path.join(root, 'src'), '-I', path.join(root, 'src', 'mac')]);
    await linkInto(addon, objects, [`-L${fwDir}`, '-Wl,--no-as-needed', '-Wl,-z,nodelete',
      ...libraries.map((l) => `-l${l[0]}`), '-Wl,-rpath,$ORIGIN/frameworks']);
  } finally {
    fs.rmSync(objDir, { recursive: true, force: true });
  }
  return { addon, frameworks: fwDir, runtime };
}

module.exports.sanitizedMacBuild = sanitizedMacBuild;

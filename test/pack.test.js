// npm pack: the tarball holds what a user needs to build the addon and no
// tests or build output; installed offline into a new project, it builds
// and loads.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { runNode, makeTempDir } = require('./support/child');
const { METHODS, root } = require('./support/addons');

function npm(args, cwd, env = {}) {
  const r = spawnSync('npm', args, {
    cwd,
    encoding: 'utf8',
    env: { ...process.env, npm_config_audit: 'false', npm_config_fund: 'false', ...env },
    timeout: 150000,
  });
  assert.strictEqual(r.status, 0, `npm ${args.join(' ')}: ${r.stdout}${r.stderr}`);
  return r.stdout;
}

function pack(dir, destination) {
  const [info] = JSON.parse(npm(['pack', '--json', '--pack-destination', destination], dir));
  return { file: path.join(destination, info.filename), files: info.files.map((f) => f.path) };
}

// Every file below a folder of the package, as npm names them.
function walk(folder) {
  return fs.readdirSync(path.join(root, folder), { recursive: true })
    .map((f) => path.posix.join(folder, f.split(path.sep).join('/')))
    .filter((f) => fs.statSync(path.join(root, f)).isFile());
}

test('the packed package builds and loads in a new project, offline', async (t) => {
  const tmp = makeTempDir('zarvik-pack-');
  t.after(() => fs.rmSync(tmp, { recursive: true, force: true }));
  const packed = pack(root, tmp);

  const needed = ['package.json', 'README.md', 'index.js', 'index.d.ts', 'binding.gyp',
    ...walk('scripts'), ...walk('src'), ...walk('platform')];
  assert.deepStrictEqual(needed.filter((f) => !packed.files.includes(f)), []);
  assert.deepStrictEqual(packed.files.filter((f) => !needed.includes(f)), []);
  assert.ok(!packed.files.some((f) => /^(test|build|example|node_modules|\.ci)\//.test(f)));

  // The project gets nan from a tarball of the copy beside us, so that the
  // install needs neither the network nor npm's cache.
  const app = path.join(tmp, 'app');
  fs.mkdirSync(app);
  fs.writeFileSync(path.join(app, 'package.json'), '{"name": "app", "private": true}\n');
  const nan = pack(path.dirname(require.resolve('nan/package.json')), tmp);
  npm(['install', '--offline', nan.file, packed.file], app, { JOBS: 'max' });

  const installed = path.join(app, 'node_modules', 'zarvik_project_addon');
  const dll = path.join(installed, 'build', 'Release', 'zarvik_sender_wrapper.dll');
  const sdk = path.join(app, 'QXSDK', 'windows', 'lib_32');
  fs.mkdirSync(sdk, { recursive: true });
  fs.copyFileSync(dll, path.join(sdk, 'zarvik_sender_wrapper.dll'));
  // The package by its name, and its build's stand-in answering through it.
  const r = await runNode(`
    const addon = require('zarvik_project_addon');
    report('file', Object.keys(require.cache).find((f) => f.endsWith('.node')));
    report('keys', Object.keys(addon));
    addon.initQXSdk(0, 'logs', () => {});
    report('screens', addon.getScreenCount());
    done();
  `, { cwd: app });
  assert.strictEqual(r.exitCode, 0, r.stderr);
  assert.strictEqual(r.value('file'),
    path.join(fs.realpathSync(installed), 'build', 'Release', 'zarvik_project_addon.node'));
  assert.deepStrictEqual(r.value('keys'), METHODS);
  assert.strictEqual(r.value('screens'), 2);
  assert.ok(r.lines.includes('libHander = 1'), r.stdout);
});

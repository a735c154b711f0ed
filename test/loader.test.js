// The package entry point: which built addon it loads, the bridge setting
// on Linux, and the message when the addon it needs is not built.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { runNode, makeTempDir, removeTempDir } = require('./support/child');
const { ADDONS, METHODS, built, root } = require('./support/addons');

const WIN = 'zarvik_project_addon.node';
const MAC = 'zarvik_project_addon_mac.node';

// Requires the package at dir and reports the addon file it loaded, its
// method names and getScreenCount (0 without SDK on Windows, 1 on macOS).
async function load(dir, bridge) {
  const cwd = makeTempDir('zarvik-loader-cwd-');
  // An undefined value leaves the variable unset in the child.
  const r = await runNode(`
    let addon;
    try {
      addon = require(${JSON.stringify(dir)});
    } catch (e) {
      report('thrown', e.message);
      return done();
    }
    report('file', Object.keys(require.cache).find((f) => f.endsWith('.node')));
    report('keys', Object.keys(addon));
    report('screens', addon.getScreenCount());
    done();
  `, { cwd, env: { ZARVIK_ADDON_BRIDGE: bridge }, gnustep: bridge === 'mac' });
  removeTempDir(cwd);
  assert.strictEqual(r.error, undefined);
  assert.strictEqual(r.exitCode, 0, r.stderr);
  return r;
}

// A copy of the entry point beside the given addon files; each is a copy of
// the Windows-bridge build, so the loader's choice shows in the file name.
function fixture(files) {
  const addon = built(ADDONS.win);
  const dir = makeTempDir('zarvik-loader-');
  fs.copyFileSync(path.join(root, 'index.js'), path.join(dir, 'index.js'));
  const release = path.join(dir, 'build', 'Release');
  fs.mkdirSync(release, { recursive: true });
  for (const f of files) fs.copyFileSync(addon, path.join(release, f));
  return dir;
}

test('the package loads the Windows-bridge build with its 59 methods by default', async () => {
  built(ADDONS.win);
  const r = await load(root, undefined);
  assert.strictEqual(r.value('file'), ADDONS.win);
  assert.deepStrictEqual(r.value('keys'), METHODS);
  assert.strictEqual(r.value('screens'), 0);
});

test('ZARVIK_ADDON_BRIDGE picks the build on Linux', async (t) => {
  const dir = fixture([WIN, MAC]);
  t.after(() => removeTempDir(dir));
  for (const [bridge, file] of [['mac', MAC], ['win', WIN], ['', WIN]]) {
    const r = await load(dir, bridge);
    assert.strictEqual(r.value('file'), path.join(dir, 'build', 'Release', file), bridge);
  }
});

test('a missing build or an unknown bridge fails with what to do', async (t) => {
  const empty = fixture([]);
  const winOnly = fixture([WIN]);
  t.after(() => {
    for (const d of [empty, winOnly]) removeTempDir(d);
  });
  const CASES = [
    [empty, undefined, [path.join(empty, 'build', 'Release', WIN), 'is not built',
      `"npm run build" (or "npm install") in ${empty}`, 'g++, make, clang, gobjc++ and libgnustep-base-dev']],
    [winOnly, 'mac', [path.join(winOnly, 'build', 'Release', MAC), 'is not built',
      'clang, gobjc++ and libgnustep-base-dev']],
    [winOnly, 'macos', ['ZARVIK_ADDON_BRIDGE is "macos"; use "win" (the default) or "mac"']],
  ];
  for (const [dir, bridge, pieces] of CASES) {
    const r = await load(dir, bridge);
    const message = r.value('thrown');
    assert.ok(message && message.startsWith('zarvik_project_addon: '), String(message));
    for (const piece of pieces) assert.ok(message.includes(piece), `${message} lacks ${piece}`);
  }
});

test('ZARVIK_ADDON_BRIDGE=mac loads the macOS-bridge build', async () => {
  built(ADDONS.mac);
  const r = await load(root, 'mac');
  assert.strictEqual(r.value('file'), ADDONS.mac);
  assert.deepStrictEqual(r.value('keys'), METHODS);
  assert.strictEqual(r.value('screens'), 1);
});

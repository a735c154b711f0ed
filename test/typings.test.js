// index.d.ts: a usage file compiles against it with tsc --noEmit, and it
// declares the addon's 59 methods, their result kinds and the payloads; the
// README's method reference documents the same methods and results.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { runNode, makeTempDir } = require('./support/child');
const { ADDONS, METHODS, root } = require('./support/addons');

let ts = null;
try {
  ts = require('typescript');
} catch (e) {
  // without the dev dependencies there is no compiler
}
const skip = !ts && 'typescript is not installed (npm install)';

// [function name, its declared result] and [interface, its properties].
function declarations() {
  const file = path.join(root, 'index.d.ts');
  const source = ts.createSourceFile(file, fs.readFileSync(file, 'utf8'), ts.ScriptTarget.Latest, true);
  const functions = [];
  const interfaces = {};
  for (const s of source.statements) {
    if (ts.isFunctionDeclaration(s)) {
      functions.push([s.name.text, s.type.getText(source),
        s.parameters.map((p) => p.name.getText(source))]);
    }
    if (ts.isInterfaceDeclaration(s)) interfaces[s.name.text] = s.members.map((m) => m.name.getText(source));
  }
  return { functions, interfaces };
}

test('a TypeScript usage file compiles against index.d.ts, and misuses fail', { skip }, () => {
  const tsc = require.resolve('typescript/bin/tsc');
  const r = spawnSync(process.execPath, [tsc, '--noEmit', '--strict', '--module', 'commonjs',
    '--target', 'es2019', path.join(__dirname, 'types', 'usage.ts')], { encoding: 'utf8' });
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
});

test('index.d.ts declares the 59 methods in order and the payload objects', { skip }, () => {
  const { functions, interfaces } = declarations();
  assert.deepStrictEqual(functions.map(([name]) => name), METHODS);
  assert.deepStrictEqual(interfaces, {
    WindowObject: ['windowId', 'windowTitle', 'windowIconSize'],
    WindowListObject: ['windowCount', 'windowObjArray'],
    ServerInfoObject: ['ip', 'name', 'ft'],
    ReverseNotifyObject: ['receiverIp1', 'receiverIp2', 'targetName', 'targetPinCode'],
  });
});

test('each declared result matches what the addon returns', { skip }, async () => {
  const cwd = makeTempDir('zarvik-typings-');
  try {
    // Without the SDK every method runs and returns its result's kind.
    const r = await runNode(`
      const addon = require(${JSON.stringify(ADDONS.win)});
      report('kinds', ${JSON.stringify(METHODS)}.map((m) => typeof addon[m]()));
      done();
    `, { cwd });
    assert.strictEqual(r.exitCode, 0, r.stderr);
    const KIND = { void: 'undefined', number: 'number', string: 'string', WindowListObject: 'object' };
    const declared = declarations().functions.map(([name, type]) => [name, KIND[type]]);
    assert.deepStrictEqual(declared, METHODS.map((m, i) => [m, r.value('kinds')[i]]));
  } finally {
    fs.rmSync(cwd, { recursive: true, force: true });
  }
});

test('the README documents each method with the arguments and result of index.d.ts', { skip }, () => {
  const readme = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
  const reference = readme.slice(readme.indexOf('## Method reference'), readme.indexOf('## Events'));
  const RESULT = { void: 'none', number: 'Int32', string: 'String', WindowListObject: 'Object' };
  const documented = [];
  for (const row of reference.split('\n').filter((l) => l.startsWith('| `'))) {
    const [names, result] = row.split(' | ');
    for (const [, name, args] of names.matchAll(/`(\w+)\(([^)]*)\)`/g)) {
      documented.push([name, result, args ? args.split(', ') : []]);
    }
  }
  const declared = declarations().functions.map(([name, type, params]) => [name, RESULT[type], params]);
  const byName = (a, b) => a[0].localeCompare(b[0]);
  assert.deepStrictEqual(documented.sort(byName), declared.sort(byName));
});

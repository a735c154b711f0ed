// index.d.ts: a usage file compiles against it with tsc --noEmit, and it
// declares the addon's 59 methods, their result kinds and the payloads; the
// README's method reference documents the same methods and results, and the
// values it gives without SDK and on macOS are the addons' own.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { runNode, makeTempDir } = require('./support/child');
const { ADDONS, METHODS, built, root } = require('./support/addons');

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
      const addon = require(${JSON.stringify(built(ADDONS.win))});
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

// The README's method rows as {name, result, withoutSdk, mac, needsSetUp};
// the tables without a "without SDK" column have four cells.
function readmeRows() {
  const readme = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
  const reference = readme.slice(readme.indexOf('## Method reference'), readme.indexOf('## Events'));
  const rows = [];
  for (const row of reference.split('\n').filter((l) => l.startsWith('| `'))) {
    const cells = row.slice(2, -2).split(' | ');
    const [names, result] = cells;
    const withoutSdk = cells.length === 5 ? cells[3] : null;
    const mac = cells[cells.length - 1];
    for (const [, name] of names.matchAll(/`(\w+)\(/g)) {
      rows.push({ name, result, withoutSdk, mac: mac.replace(/^† /, ''), needsSetUp: mac.startsWith('†') });
    }
  }
  return rows;
}

// The value a cell gives for a result, or undefined when it states none:
// a number (alone or as the last "; "-part), "" or a window list literal.
function stated(result, cell) {
  if (result === 'Int32') {
    const parts = cell.split('; ').filter((p) => /^-?\d+$/.test(p));
    return parts.length ? Number(parts[parts.length - 1]) : undefined;
  }
  if (result === 'String') return cell === '""' ? '' : undefined;
  const literal = /^`(\{.*\})`$/.exec(cell);
  if (result === 'Object' && literal) return JSON.parse(literal[1].replace(/(\w+):/g, '"$1":'));
  return undefined;
}

test('the README\'s values without SDK and on macOS are what the addons return', async (t) => {
  const rows = readmeRows().filter((r) => r.name !== 'initQXSdk');
  const calls = JSON.stringify(rows.map((r) => r.name));
  const cwd = makeTempDir('zarvik-readme-');
  t.after(() => fs.rmSync(cwd, { recursive: true, force: true }));

  const win = await runNode(`
    const addon = require(${JSON.stringify(built(ADDONS.win))});
    report('results', ${calls}.map((m) => addon[m]()));
    done();`, { cwd });
  assert.strictEqual(win.exitCode, 0, win.stderr);
  const winChecked = rows.map((r, i) => [r.name, stated(r.result, r.withoutSdk || ''), win.value('results')[i]])
    .filter(([, want]) => want !== undefined);
  assert.ok(winChecked.length > 20);
  for (const [name, want, got] of winChecked) assert.deepStrictEqual(got, want, `${name} without SDK`);

  // Before the first initQXSdk the methods marked † give -1.
  const mac = await runNode(`
    const addon = require(${JSON.stringify(built(ADDONS.mac))});
    report('before', ${calls}.map((m) => addon[m]()));
    addon.initQXSdk(0, ${JSON.stringify(cwd)}, () => {});
    report('after', ${calls}.map((m) => addon[m]()));
    done();`, { cwd, gnustep: true });
  assert.strictEqual(mac.exitCode, 0, mac.stderr);
  let macChecked = 0;
  rows.forEach((r, i) => {
    const want = stated(r.result, r.mac);
    if (want === undefined) return;
    macChecked++;
    assert.deepStrictEqual(mac.value('before')[i], r.needsSetUp ? -1 : want, `${r.name} on macOS before initQXSdk`);
    assert.deepStrictEqual(mac.value('after')[i], want, `${r.name} on macOS`);
  });
  assert.ok(macChecked > 20);
});

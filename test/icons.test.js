// deleteIcoFile: what a wildcard pattern deletes, where, and what it prints;
// and icon files of two lists that name the same file.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { rawLines } = require('./support/child');
const { runWinScenario } = require('./support/scenario');

// Drive D: is <tmp>/d and C: is <tmp>/c; the current directory is <tmp>.
const DRIVES = `
  process.env.WIN32_LAYER_DRIVE_C = tmp + '/c';
  process.env.WIN32_LAYER_DRIVE_D = tmp + '/d';`;

// [name, files to create (relative to <tmp>; a trailing / makes a folder),
//  pattern, lines as bytes, files left among those created]
const CASES = [
  ['backslash folder, the deleting order of the search',
    ['d/icons/11.png', 'd/icons/12.png', 'd/icons/13.png', 'd/icons/2.png'],
    'D:\\icons\\1*.png',
    ['delete dir D:\\icons\\', '11.png', 'DELETE: D:\\icons\\12.png', 'DELETE: D:\\icons\\13.png',
      'value is 0'],
    ['d/icons/2.png']],
  ['no backslash: bare names in the current directory',
    ['11.png', '12.png', 'd/11.png'],
    '1*.png',
    ['delete dir ', '11.png', 'DELETE: 12.png', 'value is 0'],
    ['d/11.png']],
  ['nothing matches',
    ['d/icons/5.png'],
    'D:\\icons\\9*.png',
    ['delete dir D:\\icons\\', 'value is -1'],
    ['d/icons/5.png']],
  ['missing folder',
    ['5.png'],
    'D:\\nowhere\\*.png',
    ['delete dir D:\\nowhere\\', 'value is -1'],
    ['5.png']],
  // The search runs in C:/icons/, so only its entries may go, never the
  // namesakes in the current directory.
  ['forward slashes: deletions stay in the searched folder',
    ['11.png', '12.png', 'c/icons/11.png', 'c/icons/12.png'],
    'C:/icons/1*.png',
    ['delete dir ', '11.png', 'DELETE: C:/icons/12.png', 'value is 0'],
    ['11.png', '12.png']],
  ['mixed separators: the logged folder ends at the last backslash',
    ['d/11.png', 'd/icons/11.png'],
    'D:\\icons/1*.png',
    ['delete dir D:\\', '11.png', 'value is 0'],
    ['d/11.png']],
  ['a drive without a folder searches that drive',
    ['11.png', 'd/11.png', 'd/12.png'],
    'D:1*.png',
    ['delete dir ', '11.png', 'DELETE: D:12.png', 'value is 0'],
    ['11.png']],
  ['folders match but are not deleted',
    ['d/icons/a.png', 'd/icons/sub/', 'd/icons/sub/x.png'],
    'D:\\icons\\*',
    ['delete dir D:\\icons\\', '.', 'DELETE: D:\\icons\\..', 'DELETE: D:\\icons\\a.png',
      'DELETE: D:\\icons\\sub', 'value is 0'],
    ['d/icons/sub/', 'd/icons/sub/x.png']],
  ['the pattern is converted to the ANSI code page',
    ['B\u00fcro/7.png', 'B\u00fcro/7.txt'],
    'B\u00fcro\\*.png',
    ['delete dir B\xfcro\\', '7.png', 'value is 0'],
    ['B\u00fcro/7.txt']],
  ['a code-page character in 0x80-0x9F converts without loss',
    ['\u20ac/7.png'],
    '\u20ac\\*.png',
    ['delete dir \x80\\', '7.png', 'value is 0'],
    []],
  // Characters the code page lacks would become '?', which matches any one
  // character: such a pattern deletes nothing.
  ['a name the code page cannot carry deletes nothing',
    ['icons/\u7a97\u53e3.png', 'icons/12.png', 'icons/ab.png', 'icons/keep-me.png', 'icons/zz.png'],
    'icons\\\u7a97\u53e3.png',
    ['delete dir icons\\', 'value is -1'],
    ['icons/\u7a97\u53e3.png', 'icons/12.png', 'icons/ab.png', 'icons/keep-me.png', 'icons/zz.png']],
  ['a wildcard after a character the code page lacks deletes nothing',
    ['icons/keep-me.png', 'icons/\u03a9.png'],
    'icons\\\u03a9*.png',
    ['delete dir icons\\', 'value is -1'],
    ['icons/keep-me.png', 'icons/\u03a9.png']],
];

for (const [name, files, pattern, lines, left] of CASES) {
  test(`deleteIcoFile: ${name}`, async () => {
    const r = await runWinScenario(`${DRIVES}
      const fs = require('fs');
      const path = require('path');
      const files = ${JSON.stringify(files)};
      for (const f of files) {
        const p = path.join(tmp, f);
        if (f.endsWith('/')) fs.mkdirSync(p, { recursive: true });
        else { fs.mkdirSync(path.dirname(p), { recursive: true }); fs.writeFileSync(p, 'x'); }
      }
      report('result', addon.deleteIcoFile(${JSON.stringify(pattern)}));
      report('left', files.filter((f) => fs.existsSync(path.join(tmp, f))));
      done();`, { sdk: false });
    assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
    assert.strictEqual(r.value('result'), undefined);
    assert.deepStrictEqual(rawLines(r), lines);
    assert.deepStrictEqual(r.value('left'), left);
  });
}

// Pairs of lists reported at once name the same file (one per pair); every
// writer truncates it, so writes that mix leave a blend of both icons.
test('icon writers naming one file never mix their bytes', async () => {
  const r = await runWinScenario(`
    const fs = require('fs');
    addon.initQXSdk(0, 'log', () => {});
    sdk.setAutoReports(false);
    const seen = [];
    addon.asyncGetWindowList('same_', (list) => seen.push(list.windowObjArray[0]));
    const a = Buffer.alloc(307200, 0x61);
    const b = Buffer.alloc(300000, 0x62);
    for (let id = 1; id <= 40; ++id) {
      sdk.fire('OnWindowList', { windows: [{ id, title: 'A', icon: a }] });
      sdk.fire('OnWindowList', { windows: [{ id, title: 'B', icon: b }] });
    }
    sdk.waitFires();
    // The writers are detached: wait until every file is whole, or give up
    // and report what is there.
    const whole = { 0x61: 307200, 0x62: 300000 };
    let files = [];
    for (let round = 0; round < 100; ++round) {
      await sleep(50);
      files = [];
      for (let id = 1; id <= 40; ++id) {
        const bytes = fs.readFileSync('same_' + id + '.png');
        files.push({ size: bytes.length, first: bytes[0], uniform: bytes.every((x) => x === bytes[0]) });
      }
      if (files.every((f) => f.uniform && f.size === whole[f.first])) break;
    }
    await sleep(100);  // lets the last writers' lines out
    report('files', files);
    report('seen', seen);
    done();`, { timeoutMs: 30000 });
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  const whole = { 0x61: 307200, 0x62: 300000 };
  for (const f of r.value('files')) {
    assert.deepStrictEqual(f, { size: whole[f.first], first: f.first, uniform: true });
  }
  // Each delivery carries one whole list.
  const sizes = { A: 307200, B: 300000 };
  assert.ok(r.value('seen').length >= 1);
  for (const w of r.value('seen')) assert.strictEqual(w.windowIconSize, sizes[w.windowTitle]);
  // A queued write that a later one of the same file replaces is never
  // opened; the last write of each file always is.
  const created = r.lines.filter((l) => l.startsWith('create ico file same_'));
  for (let id = 1; id <= 40; ++id) {
    const n = created.filter((l) => l === `create ico file same_${id}.png`).length;
    assert.ok(n === 1 || n === 2, `same_${id}.png: ${n} lines`);
  }
  assert.strictEqual(created.length, created.filter((l) => /^create ico file same_\d+\.png$/.test(l)).length);
});

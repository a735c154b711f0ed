// deleteIcoFile: what a wildcard pattern deletes, where, and what it prints;
// icon files of two lists that name the same file; and the icon writer over
// a file system that stops answering or fails part way.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { rawLines } = require('./support/child');
const util = require('util');
const { runWinScenario, linesAfterInit: after } = require('./support/scenario');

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

// A FIFO nobody reads at the temporary name of the scenario's first write
// (".<pid>-1.tmp" after the file's path) stands for a share that stops
// answering: the writer hangs in its open until the FIFO is read.
// In a scenario: an icon file's size and whether its bytes are all its
// first byte (one icon, whole), or null when there is none.
const ICON_FILE = `
  const fs = require('fs');
  const { execFileSync } = require('child_process');
  const iconFile = (id) => {
    const name = 'icons/' + id + '.png';
    if (!fs.existsSync(name)) return null;
    const b = fs.readFileSync(name);
    return { size: b.length, byte: b[0], uniform: b.every((x) => x === b[0]) };
  };`;

const STALL = `${ICON_FILE}
  fs.mkdirSync('icons');
  const stalled = 'icons/1.png.' + process.pid + '-1.tmp';
  execFileSync('mkfifo', [stalled]);
  const unstall = () => fs.readFileSync(stalled);
  const kb = (key) => Number(fs.readFileSync('/proc/self/status', 'utf8').match(new RegExp(key + ':\\\\s+(\\\\d+)'))[1]);
  addon.initQXSdk(0, 'log', () => {});
  sdk.setAutoReports(false);`;

test('a stalled icon file never holds up the reporting threads; the latest list\'s files win', async (t) => {
  const r = await runWinScenario(`${STALL}
    const got = [];
    addon.asyncGetWindowList('icons\\\\', (list) => got.push(list.windowObjArray.map((w) => w.windowId)));
    // List k: windows 50k+1 to 50k+50, full icons of byte k+1.
    const list = (k) => Array.from({ length: 50 }, (_, i) =>
      ({ id: 50 * k + i + 1, title: 'w', icon: Buffer.alloc(307200, k + 1) }));
    const times = async (first) => {
      for (let k = first; k < first + 6; ++k) {
        sdk.fire('OnWindowList', { windows: list(k) });  // a thread of its own
        await sleep(150);
      }
      for (let i = 0; i < 100 && sdk.callbackTimes().length < first + 6; ++i) await sleep(10);
      await sleep(50);  // lets the last delivery run
      return sdk.callbackTimes().slice(first);
    };
    report('stalled', await times(0));
    report('gotStalled', got.slice());
    unstall();
    const latest = (k) => list(k).every((w) => { const f = iconFile(w.id); return f && f.size === 307200 && f.byte === k + 1 && f.uniform; });
    for (let i = 0; i < 500 && !latest(5); ++i) await sleep(20);
    await sleep(300);  // an older write must not come after
    report('latest', latest(5));
    report('opened', list(0).concat(list(1), list(2), list(3), list(4)).filter((w) => w.id > 1 && iconFile(w.id)).map((w) => w.id));
    // The floor: the same lists while the writer keeps up.
    report('floor', await times(6));
    sdk.waitFires();
    await sleep(200);
    report('left', fs.readdirSync('icons').filter((f) => !f.endsWith('.png')));
    report('got', got);
    done();`, { timeoutMs: 60000 });
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  const stalled = r.value('stalled');
  const floor = r.value('floor');
  t.diagnostic(`callback ms, writer stalled: ${stalled.map((x) => x.toFixed(1)).join(' ')}; ` +
    `writer free: ${floor.map((x) => x.toFixed(1)).join(' ')}`);
  assert.strictEqual(stalled.length, 6, `${stalled.length} of 6 reporting threads returned`);
  assert.ok(Math.max(...stalled) < 1000, `${Math.max(...stalled)} ms`);
  assert.strictEqual(floor.length, 6);
  // Each reported list is delivered whole, the sixth last, while the file
  // still hangs.
  const ids = (k) => Array.from({ length: 50 }, (_, i) => 50 * k + i + 1);
  const gotStalled = r.value('gotStalled');
  assert.deepStrictEqual(gotStalled[gotStalled.length - 1], ids(5));
  for (const l of gotStalled) assert.ok([0, 1, 2, 3, 4, 5].some((k) => util.isDeepStrictEqual(l, ids(k))));
  assert.deepStrictEqual(r.value('got').slice(-1)[0], ids(11));
  assert.strictEqual(r.value('latest'), true);
  // The writes that gave way are the oldest ones, never opened: no line, no
  // file. The stalled one is opened first, then every later write in order.
  const created = after(r).filter((l) => l.startsWith('create ico file '));
  const firstKept = Number(created[1].match(/(\d+)\.png$/)[1]);
  assert.ok(firstKept > 2 && firstKept <= 251, `first write kept: ${firstKept}`);
  t.diagnostic(`writes that gave way: windows 2 to ${firstKept - 1}`);
  const kept = Array.from({ length: 300 - firstKept + 1 }, (_, i) => firstKept + i);
  assert.deepStrictEqual(created.slice(0, 1 + kept.length),
    ['create ico file icons\\1.png', ...kept.map((id) => `create ico file icons\\${id}.png`)]);
  assert.deepStrictEqual(r.value('opened'), kept.filter((id) => id <= 250));
  assert.ok(created.slice(1 + kept.length).every((l) => Number(l.match(/(\d+)\.png$/)[1]) > 300));
  // Every list still has its lines.
  const lines = after(r);
  assert.strictEqual(lines.filter((l) => l === 'cur window count is 50').length, 12);
  for (let id = 1; id <= 600; ++id) assert.ok(lines.includes(`id = ${id},icoSize is 307200`), `id ${id}`);
  assert.deepStrictEqual(r.value('left'), []);
});

// Address space as Windows reserves it for each pending file (64 KB at
// least), spare blocks included: four lists of fifty full icons.
const ICON_BOUND_KB = 4 * 50 * 320;

test('small icons queued behind a stalled file keep the address space within the bound', async (t) => {
  const r = await runWinScenario(`${STALL}
    addon.asyncGetWindowList('icons\\\\', () => {});
    const list = (k) => Array.from({ length: 50 }, (_, i) => ({ id: 1000 * k + i + 1, title: 'w', icon: 'ab' }));
    // The first list stalls the writer and starts the threads.
    sdk.fire('OnWindowList', { windows: list(0) });
    sdk.waitFires();
    await sleep(50);
    const start = kb('VmSize');
    let most = 0;
    for (let k = 1; k <= 60; ++k) {
      sdk.fire('OnWindowList', { windows: list(k) });
      sdk.waitFires();
      most = Math.max(most, kb('VmSize') - start);
    }
    report('growthKb', most);
    unstall();
    const last = () => list(60).every((w) => { const f = iconFile(w.id); return f && f.size === 2; });
    for (let i = 0; i < 200 && !last(); ++i) await sleep(20);
    report('last', last());
    done();`, {
    timeoutMs: 60000,
    // One heap for every thread, and large blocks given back when freed
    // (by a sanitizer's allocator too): else the allocator's own
    // reservations blur the figure.
    env: {
      MALLOC_ARENA_MAX: '1',
      MALLOC_MMAP_THRESHOLD_: '65536',
      ASAN_OPTIONS: [process.env.ASAN_OPTIONS, 'quarantine_size_mb=0'].filter(Boolean).join(':'),
    },
  });
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  const growth = r.value('growthKb');
  t.diagnostic(`VmSize growth ${growth} kB over 60 lists of 50 small icons; bound ${ICON_BOUND_KB} kB`);
  // The first list's fifty blocks were held before the start. The host's
  // own heap may grow a little meanwhile.
  assert.ok(growth + 50 * 64 <= ICON_BOUND_KB + 4096, `${growth} kB`);
  assert.strictEqual(r.value('last'), true);
});

// [window, earlier icon size, new icon size] under a limit of 24 KiB a
// file: a new icon past it fails part way.
const FILE_LIMIT = 24576;
const LIMITED = [
  [1, 20000, 10000],  // fits: the new icon
  [2, 20000, 30000],  // too big: the earlier icon stays
  [3, 0, 30000],      // too big, no earlier file: none
];

test('a write that fails part way leaves the earlier icon whole', async () => {
  const r = await runWinScenario(`${ICON_FILE}
    addon.initQXSdk(0, 'log', () => {});
    sdk.setAutoReports(false);
    fs.mkdirSync('icons');
    const got = [];
    addon.asyncGetWindowList('icons\\\\', (list) => got.push(list.windowObjArray.map((w) => w.windowIconSize)));
    const cases = ${JSON.stringify(LIMITED)};
    const fire = async (windows, want) => {
      sdk.fire('OnWindowList', { windows });
      sdk.waitFires();
      for (let i = 0; i < 200 && !want(); ++i) await sleep(10);
      await sleep(200);
    };
    const earlier = cases.filter(([, size]) => size > 0);
    await fire(earlier.map(([id, size]) => ({ id, title: 'old', icon: Buffer.alloc(size, 0x30 + id) })),
      () => earlier.every(([id, size]) => (iconFile(id) || {}).size === size));
    // node ignores SIGXFSZ, so a write past the limit fails with EFBIG.
    execFileSync('prlimit', ['--pid', String(process.pid), '--fsize=${FILE_LIMIT}']);
    await fire(cases.map(([id, , size]) => ({ id, title: 'new', icon: Buffer.alloc(size, 0x40 + id) })),
      () => (iconFile(1) || {}).size === 10000 && !fs.readdirSync('icons').some((f) => f.endsWith('.tmp')));
    report('files', cases.map(([id]) => iconFile(id)));
    report('entries', fs.readdirSync('icons').sort());
    report('got', got);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  // Each file holds its new icon or its earlier one, whole; no file is
  // left beside them.
  const want = LIMITED.map(([id, earlier, now]) => {
    if (now <= FILE_LIMIT) return { size: now, byte: 0x40 + id, uniform: true };
    return earlier > 0 ? { size: earlier, byte: 0x30 + id, uniform: true } : null;
  });
  assert.deepStrictEqual(r.value('files'), want);
  assert.deepStrictEqual(r.value('entries'), LIMITED.filter((c, i) => want[i]).map(([id]) => `${id}.png`));
  // The delivery tells the sizes reported, as always.
  assert.deepStrictEqual(r.value('got'), [[20000, 20000], [10000, 30000, 30000]]);
  // Each file's line comes when its write starts, as before.
  assert.deepStrictEqual(after(r).filter((l) => l.startsWith('create ico file ')), [
    'create ico file icons\\1.png', 'create ico file icons\\2.png',
    'create ico file icons\\1.png', 'create ico file icons\\2.png', 'create ico file icons\\3.png']);
});

// The window list: getWindowList's records and object, getWindowCount,
// selectWindow, and the reported lists of asyncGetWindowList with their icon
// files and deliveries.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario, linesAfterInit: after } = require('./support/scenario');

const INIT = `addon.initQXSdk(0, 'log', () => {}); sdk.setAutoReports(false);`;
const KEYS = ['windowId', 'windowTitle', 'windowIconSize'];
const many = (n) => Array.from({ length: n }, (_, i) => ({ id: i + 1, title: `w${i + 1}`, icon: 'ic' }));

test('getWindowList turns the filled records into the window list object', async () => {
  const r = await runWinScenario(`${INIT}
    sdk.setWindows([
      { id: 42, title: 'Pr\u00e4sentation \u2013 Entwurf', icon: 'abc' },
      { id: -7, title: '' },
      { id: 9, title: 't'.repeat(128) },          // fills the field, no NUL
      { id: 2147483647, title: 'x', iconSize: -3 },
    ]);
    const list = addon.getWindowList('C:\\\\icons\\\\');
    report('list', list);
    report('keys', [Object.keys(list), ...list.windowObjArray.map((w) => Object.keys(w))]);
    report('files', require('fs').readdirSync('.').filter((f) => f.endsWith('.png')));
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.value('list'), {
    windowCount: 4,
    windowObjArray: [
      { windowId: 42, windowTitle: 'Pr\u00e4sentation \u2013 Entwurf', windowIconSize: 3 },
      { windowId: -7, windowTitle: '', windowIconSize: 0 },
      { windowId: 9, windowTitle: 't'.repeat(128), windowIconSize: 0 },
      { windowId: 2147483647, windowTitle: 'x', windowIconSize: -3 },
    ],
  });
  assert.deepStrictEqual(r.value('keys'), [['windowCount', 'windowObjArray'], KEYS, KEYS, KEYS, KEYS]);
  assert.deepStrictEqual(after(r), ['windowCount = 4']);
  assert.deepStrictEqual(r.value('files'), [], 'no icon file on this road');
  const [call] = r.callsTo('ZarvikGetWindowList');
  assert.deepStrictEqual(call.args, [1, { nonNull: Array(50).fill(true), distinct: true, zeroed: true }]);
});

// [case, windows set, ZarvikGetWindowList's result (undefined: the count set), windowCount]
const COUNTS = [
  ['60 windows read as 50', many(60), undefined, 50],
  ['a count above 50 with fewer records', many(2), 51, 50],
  ['count 0', many(2), 0, 0],
  ['count -1', many(2), -1, -1],
  ['a negative count', many(2), -2147483648, -2147483648],
];

test('getWindowList counts above 50 as 50 and 0 or less as no records', async () => {
  const r = await runWinScenario(`${INIT}
    for (const [name, windows, result] of ${JSON.stringify(COUNTS)}) {
      sdk.setWindows(windows);
      if (result !== null) sdk.setResult('ZarvikGetWindowList', result);
      const list = addon.getWindowList('f_');
      report('got', [list.windowCount, list.windowObjArray.map((w) => w.windowId)]);
      sdk.reset();
    }
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  const got = r.values('got');
  COUNTS.forEach(([name, windows, , count], i) => {
    // Records the library left alone stay zero-filled.
    const ids = Array.from({ length: Math.max(0, count) }, (_, k) => (windows[k] ? windows[k].id : 0));
    assert.deepStrictEqual(got[i], [count, ids], name);
  });
  assert.deepStrictEqual(after(r), COUNTS.map(([, , , n]) => `windowCount = ${n}`));
});

test('getWindowCount and selectWindow return the library\'s results', async () => {
  const r = await runWinScenario(`${INIT}
    report('count', addon.getWindowCount());           // the three default windows
    sdk.setResult('ZarvikGetWindowList', 77);
    report('count', addon.getWindowCount());
    sdk.setResult('ZarvikSelectWindow', -3);
    report('select', addon.selectWindow(-7.9));
    sdk.setResult('ZarvikSelectWindow', 5);
    report('select', addon.selectWindow(303));
    addon.destroyControlManager();
    report('after', [addon.getWindowCount(), addon.selectWindow(1)]);
    report('files', require('fs').readdirSync('.').filter((f) => f.endsWith('.png')));
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.values('count'), [3, 77]);
  assert.deepStrictEqual(r.values('select'), [-3, 5]);
  assert.deepStrictEqual(r.value('after'), [-1, -1]);
  assert.deepStrictEqual(r.value('files'), []);
  assert.deepStrictEqual(r.callsTo('ZarvikSelectWindow').map((c) => c.args), [[1, -7], [1, 303]]);
  assert.strictEqual(r.callsTo('ZarvikGetWindowList').length, 2);
  assert.deepStrictEqual(after(r), ['addon DestroyControlManager function is called']);
});

// Waits (in the child) until the named files exist with their sizes.
const WAIT_FILES = `
  const fs = require('fs');
  const path = require('path');
  async function filesOf(folder, want) {
    for (let i = 0; i < 200; ++i) {
      const ok = Object.entries(want).every(([f, n]) =>
        fs.existsSync(path.join(folder, f)) && fs.statSync(path.join(folder, f)).size === n);
      if (ok) break;
      await sleep(10);
    }
    await sleep(50);
    return Object.fromEntries(fs.readdirSync(folder).filter((f) => f.endsWith('.png')).sort()
      .map((f) => [f, fs.readFileSync(path.join(folder, f)).toString('latin1')]));
  }`;

test('a reported list: icon files in the held folder, its lines, one delivery', async () => {
  const r = await runWinScenario(`${INIT}${WAIT_FILES}
    process.env.WIN32_LAYER_DRIVE_D = tmp + '/d';
    fs.mkdirSync(tmp + '/d');
    const got = [];
    addon.asyncGetWindowList('D:\\\\icons', (list) => got.push(list));
    const big = Buffer.alloc(307200, 0x7a);
    sdk.fire('OnWindowList', { windows: [
      { id: 42, title: 'first', icon: 'PNG1' },
      { id: -7, title: 'empty', iconSize: 0, icon: 'unused' },
      { id: 8, title: 'part', icon: 'abcdef', iconSize: 2 },
      { id: 9, title: 'u'.repeat(128), icon: big, iconSize: 400000 },
    ] });
    sdk.waitFires();
    await sleep(100);
    const files = await filesOf(tmp + '/d', { 'icons42.png': 4, 'icons-7.png': 0, 'icons8.png': 2, 'icons9.png': 307200 });
    report('files', Object.fromEntries(Object.entries(files).map(([f, c]) => [f, c.length > 10 ? c.length : c])));
    report('got', got);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.value('files'), {
    'icons-7.png': '', 'icons42.png': 'PNG1', 'icons8.png': 'ab', 'icons9.png': 307200,
  });
  assert.deepStrictEqual(r.value('got'), [{
    windowCount: 4,
    windowObjArray: [
      { windowId: 42, windowTitle: 'first', windowIconSize: 4 },
      { windowId: -7, windowTitle: 'empty', windowIconSize: 0 },
      { windowId: 8, windowTitle: 'part', windowIconSize: 2 },
      { windowId: 9, windowTitle: 'u'.repeat(128), windowIconSize: 400000 },
    ],
  }]);
  const lines = after(r);
  // The icon writer's lines come from its own thread, in window order.
  assert.deepStrictEqual(lines.filter((l) => l.startsWith('create ico file ')), [
    'create ico file D:\\icons42.png', 'create ico file D:\\icons-7.png',
    'create ico file D:\\icons8.png', 'create ico file D:\\icons9.png']);
  assert.deepStrictEqual(lines.filter((l) => !l.startsWith('create ico file ')), [
    'cur window count is 4', 'id = 42,icoSize is 4', 'id = -7,icoSize is 0', 'id = 8,icoSize is 2',
    'id = 9,icoSize is 400000', 'count is 4,title is first']);
  assert.deepStrictEqual(r.callsTo('ZarvikasyncWindowList').map((c) => c.args), [[1]]);
});

// [case, windows, reported count, windowCount delivered, files written]
const REPORTED = [
  ['60 windows', many(60), 60, 50, 50],
  ['count 0', many(2), 0, 0, 0],
  ['count -1', many(2), -1, -1, 0],
  ['a count above the records is capped at 50', many(50), 1000, 50, 50],
];

for (const [name, windows, count, delivered, files] of REPORTED) {
  test(`a reported list, ${name}`, async () => {
    const r = await runWinScenario(`${INIT}${WAIT_FILES}
      const got = [];
      addon.asyncGetWindowList('ic_', (list) => got.push(list));
      sdk.fire('OnWindowList', { windows: ${JSON.stringify(windows)}, count: ${count} });
      sdk.waitFires();
      await sleep(100);
      const want = {};
      for (let i = 1; i <= ${files}; ++i) want['ic_' + i + '.png'] = 2;
      report('files', Object.keys(await filesOf('.', want)));
      report('got', got);
      done();`);
    assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
    const n = Math.max(0, delivered);
    assert.deepStrictEqual(r.value('files'),
      Array.from({ length: files }, (_, i) => `ic_${i + 1}.png`).sort());
    assert.deepStrictEqual(r.value('got'), [{
      windowCount: delivered,
      windowObjArray: windows.slice(0, n).map((w) => ({ windowId: w.id, windowTitle: w.title, windowIconSize: 2 })),
    }]);
    const lines = after(r).filter((l) => !l.startsWith('create ico file '));
    assert.deepStrictEqual(lines, [
      `cur window count is ${count}`,
      ...windows.slice(0, n).map((w) => `id = ${w.id},icoSize is 2`),
      // No list was stored before, so an empty list shows an empty title.
      `count is ${delivered},title is ${n > 0 ? windows[0].title : ''}`,
    ]);
  });
}

test('an empty list shows the title the context still holds from an earlier list', async () => {
  const r = await runWinScenario(`${INIT}
    const got = [];
    addon.asyncGetWindowList('e_', (list) => got.push(list.windowCount));
    sdk.fire('OnWindowList', { windows: [{ id: 1, title: 'kept' }] });
    sdk.waitFires();
    await sleep(100);
    sdk.fire('OnWindowList', { windows: [], count: 0 });
    sdk.waitFires();
    await sleep(100);
    report('got', got);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.value('got'), [1, 0]);
  assert.deepStrictEqual(after(r).filter((l) => l.startsWith('count is ')),
    ['count is 1,title is kept', 'count is 0,title is kept']);
});

test('a list reported before any asyncGetWindowList gets files and lines but no call', async () => {
  const r = await runWinScenario(`${WAIT_FILES}
    // Without the SDK getWindowList still sets the folder of later lists.
    report('early', addon.getWindowList('pre_').windowCount);
    ${INIT}
    sdk.fire('OnWindowList', { windows: [{ id: 5, title: 'early', icon: 'i5' }] });
    sdk.waitFires();
    report('files', Object.keys(await filesOf('.', { 'pre_5.png': 2 })));
    const got = [];
    addon.asyncGetWindowList('late_', (list) => got.push(list));
    await sleep(200);
    report('got', got);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.strictEqual(r.value('early'), -1);
  assert.deepStrictEqual(r.value('files'), ['pre_5.png']);
  assert.deepStrictEqual(r.value('got'), []);
  assert.ok(r.lines.includes('cur window count is 1'));
  assert.ok(r.lines.includes('id = 5,icoSize is 2'));
  assert.ok(!r.lines.some((l) => l.startsWith('count is ')));
});

test('folders: getWindowList and asyncGetWindowList both hold the folder converted; getWindowCount keeps it', async () => {
  const r = await runWinScenario(`${INIT}${WAIT_FILES}
    fs.mkdirSync('B\u00fcro');
    const got = [];
    addon.asyncGetWindowList('B\u00fcro\\\\', (list) => got.push(list.windowCount));
    addon.getWindowCount();
    sdk.fire('OnWindowList', { windows: [{ id: 3, title: 't', icon: 'ab' }] });
    sdk.waitFires();
    report('converted', Object.keys(await filesOf('B\u00fcro', { '3.png': 2 })));
    addon.getWindowList('B\u00fcro\\\\');
    sdk.fire('OnWindowList', { windows: [{ id: 4, title: 't', icon: 'cd' }] });
    sdk.waitFires();
    report('after', await filesOf('B\u00fcro', { '3.png': 2, '4.png': 2 }));
    // Read as Windows-1252, the UTF-8 bytes of the name spell another folder.
    report('entries', fs.readdirSync('.').filter((f) => !f.startsWith('scenario-')).sort());
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.value('converted'), ['3.png']);
  assert.deepStrictEqual(r.value('after'), { '3.png': 'ab', '4.png': 'cd' });
  assert.deepStrictEqual(r.value('entries'), ['B\u00fcro', 'QXSDK']);
  const raw = r.stdoutBytes.toString('latin1').split('\n');
  assert.ok(raw.includes('create ico file B\xfcro\\3.png'), raw.join('\n'));
  assert.ok(raw.includes('create ico file B\xfcro\\4.png'), raw.join('\n'));
});

// [how the folder is held, folder text]: characters the ANSI code page
// lacks would become '?', which names some other folder or file.
const LOSSY_FOLDERS = [
  ['getWindowList', 'icons\\\u7a97\u53e3\\'],
  ['asyncGetWindowList', '\u03a9'],
  ['getWindowList', 'a\ud800b_'],  // a lone surrogate
];

test('a folder the ANSI code page cannot carry gets no icon file, until a folder that it can', async () => {
  const r = await runWinScenario(`${INIT}${WAIT_FILES}
    fs.mkdirSync('icons/??', { recursive: true });
    const got = [];
    addon.asyncGetWindowList('first_', (list) => got.push(list.windowCount));
    const walk = (d) => fs.readdirSync(d, { withFileTypes: true }).flatMap((e) =>
      e.isDirectory() ? walk(path.join(d, e.name)) : [path.join(d, e.name)]);
    for (const [how, folder] of ${JSON.stringify(LOSSY_FOLDERS)}) {
      if (how === 'getWindowList') addon.getWindowList(folder);
      else addon.asyncGetWindowList(folder, (list) => got.push(list.windowCount));
      sdk.fire('OnWindowList', { windows: [{ id: 5, title: 't', icon: 'ab' }, { id: 6, title: 'u' }] });
      sdk.waitFires();
      await sleep(150);
    }
    report('none', walk('.').filter((f) => f.endsWith('.png')));
    addon.getWindowList('ok_');
    sdk.fire('OnWindowList', { windows: [{ id: 7, title: 't', icon: 'ef' }] });
    sdk.waitFires();
    report('later', Object.keys(await filesOf('.', { 'ok_7.png': 2 })));
    await sleep(100);
    report('got', got);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.value('none'), []);
  assert.deepStrictEqual(r.value('later'), ['ok_7.png']);
  // Each list still has its lines and its delivery.
  assert.deepStrictEqual(r.value('got'), [2, 2, 2, 1]);
  const lines = after(r);
  assert.deepStrictEqual(lines.filter((l) => l.startsWith('create ico file ')), ['create ico file ok_7.png']);
  assert.strictEqual(lines.filter((l) => l.startsWith('cur window count is ')).length, 4);
  assert.strictEqual(lines.filter((l) => l === 'id = 5,icoSize is 2').length, 3);
});

test('a second asyncGetWindowList moves later lists to the new function', async () => {
  const r = await runWinScenario(`${INIT}
    const got = [];
    addon.asyncGetWindowList('a_', () => got.push('f'));
    addon.asyncGetWindowList('b_', (list) => got.push(['g', list.windowCount]));
    sdk.fire('OnWindowList', { windows: many });
    sdk.waitFires();
    await sleep(150);
    report('got', got);
    report('files', require('fs').readdirSync('.').filter((f) => f.endsWith('.png')));
    done();`.replace('many', JSON.stringify(many(2))));
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.value('got'), [['g', 2]]);
  assert.deepStrictEqual(r.value('files'), ['b_1.png', 'b_2.png']);
});

test('asyncGetWindowList: the list arrives after the call returns, from the library\'s thread', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(0, 'log', () => {});
    const order = [];
    addon.asyncGetWindowList('s_', (list) => order.push(['list', list.windowCount]));
    order.push('returned');
    await sleep(300);
    report('order', order);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  // The stand-in reports its three default windows shortly after the call.
  assert.deepStrictEqual(r.value('order'), ['returned', ['list', 3]]);
  assert.ok(r.lines.includes('count is 3,title is Stand-in Notes'));
});

// Each list is reported after the one before it returned, faster than
// fifty 300 KB files can be written.
test('lists reported faster than their files are written: each file ends with the latest list', async () => {
  const LISTS = 12;
  const r = await runWinScenario(`${INIT}
    const fs = require('fs');
    const sizes = [];
    addon.asyncGetWindowList('q_', (list) => sizes.push(list.windowObjArray.map((w) => w.windowIconSize)));
    for (let k = 0; k < ${LISTS}; ++k) {
      const icon = Buffer.alloc(307200, 0x41 + k);
      const windows = Array.from({ length: 50 }, (_, i) => ({ id: i + 1, title: 'w', icon, iconSize: 307200 - k }));
      sdk.fire('OnWindowList', { windows });
      sdk.waitFires();
    }
    const last = { size: 307200 - ${LISTS - 1}, byte: 0x41 + ${LISTS - 1} };
    const read = () => Array.from({ length: 50 }, (_, i) => {
      const name = 'q_' + (i + 1) + '.png';
      if (!fs.existsSync(name)) return null;
      const b = fs.readFileSync(name);
      return { size: b.length, byte: b[0], uniform: b.every((x) => x === b[0]) };
    });
    const isLast = (f) => f && f.size === last.size && f.byte === last.byte && f.uniform;
    for (let i = 0; i < 300 && !read().every(isLast); ++i) await sleep(20);
    await sleep(300);  // a writer of an older list must not come after
    report('files', read());
    report('last', sizes[sizes.length - 1]);
    done();`, { timeoutMs: 60000 });
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  const want = { size: 307200 - (LISTS - 1), byte: 0x41 + LISTS - 1, uniform: true };
  assert.deepStrictEqual(r.value('files'), Array(50).fill(want));
  assert.deepStrictEqual(r.value('last'), Array(50).fill(307200 - (LISTS - 1)));
  // Every list has its own lines; the files of the last list are written
  // last, in window order.
  const lines = after(r);
  assert.strictEqual(lines.filter((l) => l === 'cur window count is 50').length, LISTS);
  const created = lines.filter((l) => l.startsWith('create ico file '));
  assert.ok(created.length >= 50 && created.length <= 50 * LISTS, `${created.length} files opened`);
  assert.deepStrictEqual(created.slice(-50), Array.from({ length: 50 }, (_, i) => `create ico file q_${i + 1}.png`));
});

// Icon files under load: four library threads reporting sixty full lists
// each stay within a fixed memory and thread budget and leave every file
// whole with the latest list, and a burst of requests leaves no memory
// behind; a copy that runs out of memory skips that list's files; a writer
// thread that cannot start leaves the work to the reporting threads.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario } = require('../support/scenario');
const { buildFaultShim } = require('./native_build');
const { skip } = require('./common');

// In the child: peak and current resident kB, our threads, the icon files.
const PROBES = `
  const fs = require('fs');
  const status = () => {
    const text = fs.readFileSync('/proc/self/status', 'utf8');
    const kb = (key) => Number(text.match(new RegExp(key + ':\\\\s+(\\\\d+)'))[1]);
    return { rss: kb('VmRSS'), hwm: kb('VmHWM') };
  };
  const threads = () => fs.readdirSync('/proc/self/task').length;
  const files = (prefix, n) => Array.from({ length: n }, (_, i) => {
    const name = prefix + (i + 1) + '.png';
    if (!fs.existsSync(name)) return null;
    const b = fs.readFileSync(name);
    return { size: b.length, byte: b[0], uniform: b.every((x) => x === b[0]) };
  });`;

test('icon bursts: four threads of sixty full lists stay within 200 MB and a few threads', { skip, timeout: 180000 }, async () => {
  const r = await runWinScenario(`${PROBES}
    addon.initQXSdk(7, 'logs', () => {});
    sdk.setAutoReports(false);
    fs.mkdirSync('icons');
    let last = null;
    addon.asyncGetWindowList('icons\\\\', (list) => { last = list; });
    const windows = Array.from({ length: 50 }, (_, i) =>
      ({ id: i + 1, title: 'w' + i, icon: Buffer.alloc(307200, i + 1) }));
    await sleep(100);
    const start = status();
    const startThreads = threads();
    sdk.fire('OnWindowList', { windows }, { threads: 4, times: 60 });
    // Sample until the four reporting threads are gone.
    let most = 0;
    let rose = false;
    for (let i = 0; i < 60000; ++i) {
      const n = threads();
      most = Math.max(most, n);
      rose = rose || n >= startThreads + 4;
      if (rose && n < startThreads + 4) break;
      await sleep(1);
    }
    sdk.waitFires();
    const want = (f, i) => f && f.size === 307200 && f.byte === i + 1 && f.uniform;
    for (let i = 0; i < 500 && !files('icons/', 50).every(want); ++i) await sleep(20);
    await sleep(200);
    report('extraThreads', most - startThreads - 4);
    report('growthKb', status().hwm - start.rss);
    report('files', files('icons/', 50).every(want));
    report('last', last && last.windowObjArray.map((w) => w.windowIconSize));
    done();`, { timeoutMs: 170000 });
  assert.strictEqual(r.exitCode, 0, r.stderr.slice(-2000) + r.error);
  assert.ok(r.value('extraThreads') <= 2, `${r.value('extraThreads')} threads of ours`);
  assert.ok(r.value('growthKb') <= 200 * 1024, `peak ${r.value('growthKb')} kB above the start`);
  assert.strictEqual(r.value('files'), true);
  assert.deepStrictEqual(r.value('last'), Array(50).fill(307200));
  assert.strictEqual(r.lines.filter((l) => l === 'cur window count is 50').length, 240);
});

// Only the reporting thread's allocations of about one icon fail: the copy
// of the icon of 299,999 bytes.
test('icon bursts: a list whose copy runs out of memory gets no files; later lists do', { skip }, async () => {
  const r = await runWinScenario(`${PROBES}
    addon.initQXSdk(7, 'logs', () => {});
    sdk.setAutoReports(false);
    const got = [];
    addon.asyncGetWindowList('m_', (list) => got.push(list.windowObjArray.map((w) => w.windowId)));
    const big = Buffer.alloc(307200, 7);
    sdk.fire('OnWindowList', { windows: [{ id: 1, title: 'a', icon: 'ab' }, { id: 2, title: 'b', icon: big, iconSize: 299999 }] });
    sdk.waitFires();
    await sleep(200);
    sdk.fire('OnWindowList', { windows: [{ id: 3, title: 'c', icon: 'cd' }, { id: 4, title: 'd', icon: 'ef' }] });
    sdk.waitFires();
    for (let i = 0; i < 100 && !files('m_', 4)[3]; ++i) await sleep(20);
    await sleep(100);
    report('files', files('m_', 4).map((f) => f && f.size));
    report('got', got);
    done();`, { env: { LD_PRELOAD: buildFaultShim(), ZARVIK_FAIL_ALLOC: '299999-400000' } });
  assert.strictEqual(r.exitCode, 0, r.stderr.slice(-2000) + r.error);
  assert.deepStrictEqual(r.value('files'), [null, null, 2, 2]);
  assert.deepStrictEqual(r.value('got'), [[1, 2], [3, 4]]);
  assert.deepStrictEqual(r.lines.filter((l) => l.startsWith('create ico file ')),
    ['create ico file m_3.png', 'create ico file m_4.png']);
  assert.ok(r.lines.includes('id = 2,icoSize is 299999'));
});

test('icon bursts: with no thread to be had, the reporting threads write the files themselves', { skip, timeout: 60000 }, async () => {
  const r = await runWinScenario(`${PROBES}
    addon.initQXSdk(7, 'logs', () => {});
    sdk.setAutoReports(false);
    let last = null;
    addon.asyncGetWindowList('t_', (list) => { last = list; });
    const windows = Array.from({ length: 50 }, (_, i) =>
      ({ id: i + 1, title: 'w', icon: Buffer.alloc(307200, i + 1) }));
    sdk.fire('OnWindowList', { windows }, { threads: 2, times: 10 });
    sdk.waitFires();
    await sleep(100);
    report('files', files('t_', 50).every((f, i) => f && f.size === 307200 && f.byte === i + 1 && f.uniform));
    report('last', last && last.windowCount);
    done();`, { env: { LD_PRELOAD: buildFaultShim(), ZARVIK_FAIL_THREADS: '1' }, timeoutMs: 50000 });
  assert.strictEqual(r.exitCode, 0, r.stderr.slice(-2000) + r.error);
  assert.strictEqual(r.value('files'), true);
  assert.strictEqual(r.value('last'), 50);
  assert.strictEqual(r.lines.filter((l) => l === 'cur window count is 50').length, 20);
});

test('icon bursts: after 200 back-to-back asyncGetWindowList the memory goes back', { skip, timeout: 120000 }, async () => {
  const r = await runWinScenario(`${PROBES}
    addon.initQXSdk(7, 'logs', () => {});
    fs.mkdirSync('icons');
    sdk.setAsyncWindowList(Array.from({ length: 50 }, (_, i) =>
      ({ id: i + 1, title: 'w' + i, icon: Buffer.alloc(307200, i + 1) })));
    sdk.setQuiet(true);
    await sleep(100);
    const start = status();
    let calls = 0;
    for (let i = 0; i < 200; ++i) addon.asyncGetWindowList('icons\\\\', () => { calls++; });
    sdk.waitFires();
    const want = (f, i) => f && f.size === 307200 && f.byte === i + 1 && f.uniform;
    for (let i = 0; i < 500 && !files('icons/', 50).every(want); ++i) await sleep(20);
    await sleep(1500);  // the writer has been idle long enough to let its spares go
    report('keptKb', status().rss - start.rss);
    report('files', files('icons/', 50).every(want));
    report('called', calls > 0);
    done();`, { timeoutMs: 110000 });
  assert.strictEqual(r.exitCode, 0, r.stderr.slice(-2000) + r.error);
  assert.ok(r.value('keptKb') <= 100 * 1024, `${r.value('keptKb')} kB kept`);
  assert.strictEqual(r.value('files'), true);
  assert.strictEqual(r.value('called'), true);
});

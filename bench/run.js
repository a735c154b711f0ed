// npm run bench: what the addon exists for, each figure a ratio against its
// reference measured in the same run (median of the repetitions, spread as
// min..max). Prints one table; with --write (npm run bench:write) also
// writes bench/RESULTS.md. Never part of CI.
// Usage: node bench/run.js [--write] [--quick] [--only=1,2,...]
//          [--beside=<addon file>]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { runNode } = require('../test/support/child');
const { runWinScenario } = require('../test/support/scenario');
const { runMacScenario } = require('../test/support/mac_scenario');
const { ADDONS, root } = require('../test/support/addons');
const { build: buildNatives } = require('../scripts/build');

const quick = process.argv.includes('--quick');
// --only=1,4: just those measures (numbered as in main()), printed but not
// written to RESULTS.md.
const onlyArg = process.argv.find((a) => a.startsWith('--only='));
const only = onlyArg ? onlyArg.slice(7).split(',') : null;
const write = process.argv.includes('--write');
// --beside=<file>: another build of the Windows-bridge addon (an earlier
// commit's, say) loaded in the same process, its posts measured beside ours.
const besideArg = process.argv.find((a) => a.startsWith('--beside='));
const beside = besideArg ? path.resolve(besideArg.slice(9)) : null;
const REPS = quick ? 3 : 7;
const benchDir = __dirname;
const HELPER = path.join(benchDir, 'build', 'Release', 'bench_helper.node');
const TSFN = path.join(benchDir, 'build', 'Release', 'bench_tsfn.node');
const json = JSON.stringify;

// --- building ---------------------------------------------------------------

// The addons, the test natives and the bench natives, each through the
// package's build helper when anything it is made from is newer.
function build() {
  for (const gyp of ['binding.gyp', 'test/binding.gyp', 'bench/binding.gyp']) {
    buildNatives({ gyp, ifNeeded: true, quiet: true });
  }
}

// --- statistics -----------------------------------------------------------------

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => {
  const s = sorted(xs);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const quantile = (xs, q) => {
  const s = sorted(xs);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const fmt = (x, digits = 2) => (x == null || Number.isNaN(x) ? '-' : x >= 100 ? x.toFixed(0) : x.toFixed(digits));

const rows = [];   // the table
const notes = [];  // what RESULTS.md says below it

// figure: the measured value's name; ratios: one per repetition.
function row(item, figure, value, unit, reference, refValue, ratios, target) {
  const r = {
    item, figure, value, unit, reference, refValue,
    ratio: median(ratios), lo: Math.min(...ratios), hi: Math.max(...ratios), target,
  };
  r.met = target == null ? null : r.ratio <= target;
  rows.push(r);
  return r;
}

function check(result, what) {
  if (result.exitCode !== 0 || result.error) {
    throw new Error(`${what} failed (${result.exitCode} ${result.signal || ''}):\n${result.error || ''}\n${result.stderr}`);
  }
  return result;
}

// --- 1. post cost ---------------------------------------------------------------

// Posts as the sender library makes them: its threads call the callbacks the
// addon handed to it. The helper takes the heartbeat-recovered callback from
// the block the stand-in's control manager holds and calls it from threads
// of its own, beside the floors.
async function postCost() {
  const kindsOf = beside ? [0, 1, 2, 3, 4] : [0, 1, 2, 3];
  const r = check(await runWinScenario(`
    const h = require(${json(HELPER)});
    const noop = () => {};
    ${beside ? `
    const other = require(${json(beside)});
    other.initQXSdk(7, 'logs', noop);
    other.detectSessionHeartbeatRecovered(noop);
    if (!h.takeCallback(sdk.path, 1)) throw new Error('no callback from the build beside');` : ''}
    addon.initQXSdk(7, 'logs', noop);
    addon.detectSessionHeartbeatRecovered(noop);
    if (!h.takeCallback(sdk.path, 0)) throw new Error('no callback from the addon');
    const run = (kinds, threads) => new Promise((resolve) => h.postCost(kinds, threads, ${quick ? 100000 : 400000}, noop, resolve));
    const base = ${json(kindsOf)};
    const out = {};
    for (const threads of [1, 4, 8]) {
      out[threads] = [];
      for (let rep = 0; rep < ${REPS}; rep++) {
        const kinds = base.map((_, i) => base[(i + rep) % base.length]);  // rotated: no kind always first
        const ns = await run(kinds, threads);
        const times = {};
        kinds.forEach((k, i) => { times[k] = ns[i]; });
        out[threads].push(times);
      }
    }
    report('post', out);
    done();`, { timeoutMs: 240000 }), 'post cost');
  const out = r.value('post');
  const figure = 'OnHeartbeatRecovered, called by';
  const s = (threads) => `${threads} thread${threads > 1 ? 's' : ''}`;
  for (const threads of [1, 4, 8]) {
    const reps = out[threads];
    const post = median(reps.map((t) => t[0]));
    const floor = median(reps.map((t) => t[2]));
    if (threads === 1) {
      row('1', `${figure} ${s(threads)}`, post, 'ns/post', 'bare uv_async_send', median(reps.map((t) => t[1])),
        reps.map((t) => t[0] / t[1]), 2);
    }
    row('1', `${figure} ${s(threads)}`, post, 'ns/post', 'latest-value floor',
      floor, reps.map((t) => t[0] / t[2]), threads === 1 ? null : 1.6);
    if (beside) {
      row('1', `  (the build beside, ${s(threads)})`, median(reps.map((t) => t[4])), 'ns/post',
        'latest-value floor', floor, reps.map((t) => t[4] / t[2]), null);
    }
    if (threads !== 1) {
      row('1', `  (bare send, ${threads} threads)`, median(reps.map((t) => t[1])), 'ns/send',
        'latest-value floor', floor, reps.map((t) => t[1] / t[2]), null);
    }
    // What a fence in every post would cost (see the notes).
    row('1', `  (floor with a fence, ${s(threads)})`, median(reps.map((t) => t[3])), 'ns/post',
      'latest-value floor', floor, reps.map((t) => t[3] / t[2]), null);
  }
  if (beside) notes.push(`Post cost: "the build beside" is ${beside}, loaded in the same process.`);
}

// --- 2. hand-off latency --------------------------------------------------------

async function latency() {
  const samples = quick ? 400 : 1500;
  const r = check(await runNode(`
    const h = require(${json(HELPER)});
    const t = require(${json(TSFN)});
    const now32 = () => Number(process.hrtime.bigint() & 0xffffffffn);
    function viaContext() {
      const d = [];
      return new Promise((resolve) => h.latency(${samples},
        (v) => { d.push((now32() - (v >>> 0)) >>> 0); }, () => resolve(d)));
    }
    function viaTsfn() {
      const d = [];
      return new Promise((resolve) => t.latency(${samples}, (v, last) => {
        if (last) resolve(d); else d.push((now32() - (v >>> 0)) >>> 0);
      }));
    }
    const out = { idle: [], load: [] };
    for (const mode of ['idle', 'load']) {
      if (mode === 'load') h.startLoad(4, () => {});
      for (let rep = 0; rep < ${REPS}; rep++) {
        const first = rep % 2 ? viaTsfn : viaContext;
        const second = rep % 2 ? viaContext : viaTsfn;
        const a = await first();
        const b = await second();
        out[mode].push(rep % 2 ? { post: b, tsfn: a } : { post: a, tsfn: b });
      }
      if (mode === 'load') h.stopLoad();
    }
    report('latency', out);
    done();`, { timeoutMs: 240000 }), 'latency');
  const out = r.value('latency');
  for (const mode of ['idle', 'load']) {
    const reps = out[mode].map(({ post, tsfn }) => ({
      p50: quantile(post, 0.5) / 1000, p99: quantile(post, 0.99) / 1000,
      t50: quantile(tsfn, 0.5) / 1000, t99: quantile(tsfn, 0.99) / 1000,
      n: post.length,
    }));
    const label = mode === 'idle' ? 'idle' : 'under load (4 threads posting to other contexts)';
    row('2', `latency p50, ${label}`, median(reps.map((x) => x.p50)), 'us', 'thread-safe function p50',
      median(reps.map((x) => x.t50)), reps.map((x) => x.p50 / x.t50), null);
    row('2', `latency p99, ${label}`, median(reps.map((x) => x.p99)), 'us', 'thread-safe function p99',
      median(reps.map((x) => x.t99)), reps.map((x) => x.p99 / x.t99), 1.1);
  }
}

// --- 3. call overhead -------------------------------------------------------------

async function callOverhead() {
  const n = quick ? 50000 : 200000;
  const ns = quick ? 5000 : 20000;
  const r = check(await runWinScenario(`
    const h = require(${json(HELPER)});
    addon.initQXSdk(7, 'logs', () => {});
    const cm = sdk.controlManager();
    const time = (fn, count) => {
      const from = process.hrtime.bigint();
      for (let i = 0; i < count; i++) fn();
      return Number(process.hrtime.bigint() - from) / count;
    };
    const empty = () => h.empty();
    // A plain binding, as an app holds the module (the harness's addon is a
    // getter on the global object, which would add its own call).
    const lib = addon;
    const count = () => lib.getScreenCount();
    const local = lib.getScreenCount;
    const countLocal = () => local();
    const f1 = () => {}, f2 = () => {}, f3 = () => {};
    const session = () => lib.startZarvikSession('192.168.1.20', 8190, '1234', 0, f1, f2, f3);
    // The stand-in logs nothing while timed: its log is its cost, not ours.
    sdk.setQuiet(true);
    time(empty, ${n}); time(count, ${n});
    session();
    const out = [];
    for (let rep = 0; rep < ${REPS}; rep++) {
      const e = time(empty, ${n});
      const c = time(count, ${n});
      const cl = time(countLocal, ${n});
      const ce = h.entryCost(sdk.path, ['ZarvikScreenCount'], cm, ${n});
      const e2 = time(empty, ${ns});
      const s = time(session, ${ns});
      const se = h.entryCost(sdk.path, ['ZarvikStopHeartbeatMechanism', 'ZarvikStartMirror'], cm, ${ns}) +
        h.loginCost(sdk.path, cm, ${ns});
      const sl = h.lineCost(['stop_heartbeat_mechanism_Fun', 'begin login---------', 'login ret result 0'], ${ns});
      const sc = h.callbackCost(f1, 3, ${ns});
      out.push({ e, c, cl, ce, e2, s, se, sl, sc });
    }
    report('calls', out);
    sdk.setQuiet(false);
    done();`, { timeoutMs: 240000 }), 'call overhead');
  const reps = r.value('calls');
  row('3', 'getScreenCount, less the entry point', median(reps.map((x) => x.c - x.ce)), 'ns/call',
    'empty NAN method', median(reps.map((x) => x.e)), reps.map((x) => (x.c - x.ce) / x.e), 1.5);
  row('3', '  the method itself held in a local', median(reps.map((x) => x.cl - x.ce)), 'ns/call',
    'empty NAN method', median(reps.map((x) => x.e)), reps.map((x) => (x.cl - x.ce) / x.e), null);
  row('3', '  getScreenCount, whole call', median(reps.map((x) => x.c)), 'ns/call',
    '  of which the stand-in entry', median(reps.map((x) => x.ce)), reps.map((x) => x.c / x.ce), null);
  row('3', 'startZarvikSession, less the entry points', median(reps.map((x) => x.s - x.se)), 'ns/call',
    'empty NAN method', median(reps.map((x) => x.e2)), reps.map((x) => (x.s - x.se) / x.e2), 1.5);
  const rest = (x) => x.s - x.se - x.sl - x.sc;
  row('3', '  of which its 3 flushed lines', median(reps.map((x) => x.sl)), 'ns/call',
    'empty NAN method', median(reps.map((x) => x.e2)), reps.map((x) => x.sl / x.e2), null);
  row('3', '  of which 3 stored callbacks made, 3 freed', median(reps.map((x) => x.sc)), 'ns/call',
    'empty NAN method', median(reps.map((x) => x.e2)), reps.map((x) => x.sc / x.e2), null);
  row('3', '  the rest (arguments, registrations, post)', median(reps.map(rest)), 'ns/call',
    'empty NAN method', median(reps.map((x) => x.e2)), reps.map((x) => rest(x) / x.e2), null);
  return reps;
}

// --- 4. window lists ------------------------------------------------------------

async function windowLists() {
  const calls = quick ? 20 : 60;
  const fires = quick ? 20 : 60;
  const r = check(await runWinScenario(`
    const h = require(${json(HELPER)});
    addon.initQXSdk(7, 'logs', () => {});
    const windows = Array.from({ length: 50 }, (_, i) =>
      ({ id: 1000 + i, title: 'window ' + i, icon: Buffer.alloc(307200, 0x40 + i) }));
    sdk.setWindows(windows);
    sdk.setAutoReports(false);
    // A folder that does not exist: the icon writers open nothing.
    const folder = 'Z:\\\\no-such-bench-folder\\\\';
    let delivered = 0;
    addon.asyncGetWindowList(folder, () => { delivered++; });
    const bytes = 50 * h.windowInfoSize;
    const list = addon.getWindowList(folder);
    report('count', list && list.windowCount);
    const out = [];
    for (let rep = 0; rep < ${REPS}; rep++) {
      const m = h.memcpyCost(bytes, ${calls});
      const from = process.hrtime.bigint();
      for (let i = 0; i < ${calls}; i++) addon.getWindowList(folder);
      const g = Number(process.hrtime.bigint() - from) / ${calls};
      sdk.clearCalls();
      const cb = h.fireWindowListCost(sdk.path, ${fires});
      await sleep(50);
      out.push({ m, g, cb });
    }
    report('lists', out);
    report('delivered', delivered);
    sdk.clearCalls();
    done();`, { timeoutMs: 240000 }), 'window lists');
  const reps = r.value('lists');
  if (r.value('count') !== 50) throw new Error(`getWindowList gave ${r.value('count')} windows`);
  row('4', 'getWindowList, 50 filled records', median(reps.map((x) => x.g)) / 1000, 'us/call',
    'memcpy of 50 records', median(reps.map((x) => x.m)) / 1000, reps.map((x) => x.g / x.m), null);
  row('4', 'window-list callback, 50 full icons', median(reps.map((x) => x.cb)) / 1000, 'us/call',
    'memcpy of 50 records', median(reps.map((x) => x.m)) / 1000, reps.map((x) => x.cb / x.m), 2.5);
}

// --- 6. memory ------------------------------------------------------------------

async function memory() {
  const posts = quick ? 1000000 : 10000000;
  const calls = quick ? 2000 : 10000;
  const r = check(await runWinScenario(`
    const h = require(${json(HELPER)});
    const rss = () => { global.gc(); return process.memoryUsage().rss; };
    addon.initQXSdk(7, 'logs', () => {});
    let deliveries = 0;
    addon.detectSessionHeartbeatRecovered(() => { deliveries++; });
    if (!h.takeCallback(sdk.path, 0)) throw new Error('no callback from the addon');
    const run = (n) => new Promise((resolve) => h.postCost([0], 1, n, () => {}, resolve));
    // Warm-up of both kinds first: the young generation grows to its
    // working size under the deliveries' garbage, once.
    await run(${posts >> 2});
    for (let i = 0; i < 1000; i++) addon.getWindowList('Z:\\\\x\\\\');
    sdk.clearCalls();
    await sleep(100);
    const before = rss();
    await run(${posts});
    await sleep(100);
    const afterPosts = rss();
    // The stand-in's own call log is emptied as it goes: it is not ours.
    for (let i = 0; i < ${calls}; i++) {
      addon.getWindowList('Z:\\\\x\\\\');
      if (i % 1000 === 999) sdk.clearCalls();
    }
    sdk.clearCalls();
    await sleep(100);
    const afterLists = rss();
    report('mem', { before, afterPosts, afterLists, deliveries });
    done();`, { timeoutMs: 280000, nodeArgs: ['--expose-gc'] }), 'memory');
  const m = r.value('mem');
  const mb = (x) => x / (1 << 20);
  notes.push(`Memory: resident ${fmt(mb(m.before), 1)} MB before, ${fmt(mb(m.afterPosts), 1)} MB after ${posts} posts ` +
    `(coalesced into ${m.deliveries} deliveries), ${fmt(mb(m.afterLists), 1)} MB after ${calls} getWindowList calls.`);
  rows.push({
    item: '6', figure: `RSS growth, ${posts / 1e6}M posts`, value: mb(m.afterPosts - m.before), unit: 'MB',
    reference: 'target', refValue: 5, ratio: null, target: 5, met: mb(m.afterPosts - m.before) < 5, absolute: true,
  });
  rows.push({
    item: '6', figure: `RSS growth, ${calls} getWindowList`, value: mb(m.afterLists - m.afterPosts), unit: 'MB',
    reference: 'target', refValue: 5, ratio: null, target: 5, met: mb(m.afterLists - m.afterPosts) < 5, absolute: true,
  });
}

// --- 5. macOS (only with the macOS addon built) --------------------------------

const RUNLOOP = path.join(benchDir, 'build', 'Release', 'bench_runloop.node');

// CPU time per second of wall time, REPS readings of `seconds` each.
const idleReadings = (seconds) => `(async () => {
    const out = [];
    for (let rep = 0; rep < ${REPS}; rep++) {
      const cpu = process.cpuUsage();
      const from = process.hrtime.bigint();
      await sleep(${seconds * 1000});
      const used = process.cpuUsage(cpu);
      out.push((used.user + used.system) / (Number(process.hrtime.bigint() - from) / 1e3));
    }
    return out;
  })()`;

async function macPump(addonPath = ADDONS.mac) {
  if (!fs.existsSync(addonPath)) {
    const note = `macOS: skipped, ${path.relative(root, addonPath)} is not built (macOS pump: idle cost, run-loop delay).`;
    console.log(note);
    notes.push(note);
    return;
  }
  const seconds = quick ? 2 : 5;
  const samples = quick ? 10 : 25;
  const probe = fs.existsSync(RUNLOOP) ? RUNLOOP : null;
  // The same process with the addon loaded and no pump, side by side with
  // the pump's (both idle, so neither loads the other).
  const [r, base] = await Promise.all([runMacScenario(`
    addon.initQXSdk(7, 'logs', () => {});
    await sleep(300);
    report('idle', await ${idleReadings(seconds)});
    ${probe ? `
    // Work scheduled on the run loop at random moments, slower than the
    // pump turns it, so that no backlog forms.
    const p = require(${json(probe)});
    const delays = [];
    for (let rep = 0; rep < ${Math.min(REPS, 3)}; rep++) {
      for (let i = 0; i < ${samples}; i++) {
        p.schedule();
        await sleep(150 + Math.floor(Math.random() * 200));
      }
      await sleep(300);
      delays.push(p.delays());
    }
    report('delays', delays);` : ''}
    // A framework event scheduled on the run loop (a delegate call, as the
    // frameworks make it) until its JavaScript callback starts.
    const fired = new Map();
    const events = [];
    let current = [];
    addon.detectSessionHeartBeatLost((n) => {
      const t = fired.get(n);
      if (t !== undefined) current.push(Number(process.hrtime.bigint() - t) / 1e3);
    });
    for (let rep = 0; rep < ${Math.min(REPS, 3)}; rep++) {
      current = [];
      for (let i = 0; i < ${samples}; i++) {
        const n = rep * 1000 + i;
        fired.set(n, process.hrtime.bigint());
        fw.fire('dravoHeartbeatLostCount:', n, { on: 'runLoop' });
        await sleep(150 + Math.floor(Math.random() * 200));
      }
      await sleep(300);
      events.push(current);
    }
    report('events', events);
    done();`, { timeoutMs: 120000 + REPS * seconds * 1000 }),
  runNode(`
    require(${json(addonPath)});
    await sleep(300);
    report('idle', await ${idleReadings(seconds)});
    process.exit(0);`, { timeoutMs: 60000 + REPS * seconds * 1000, gnustep: true })]);
  check(r, 'macOS pump');
  check(base, 'macOS idle without pump');
  if (base.cwd) fs.rmSync(base.cwd, { recursive: true, force: true });
  const idle = r.value('idle');
  const none = base.value('idle');
  const pct = (xs) => xs.map((x) => x * 100);
  const absRow = (figure, xs, unit, target) => rows.push({
    item: '5', figure, value: median(xs), unit, reference: '', refValue: null,
    lo: Math.min(...xs), hi: Math.max(...xs), ratio: null, target,
    met: target == null ? null : median(xs) < target, absolute: true,
  });
  absRow('pump idle CPU', pct(idle), '% of a core', 0.5);
  absRow('  (same, addon loaded, no pump)', pct(none), '% of a core', null);
  const delayRows = (name, sets) => {
    for (const [q, label] of [[0.5, 'p50'], [0.99, 'p99']]) {
      absRow(`${name} ${label}`, sets.filter((d) => d.length).map((d) => quantile(d, q) / 1000), 'ms', null);
    }
  };
  const delays = r.value('delays');
  if (delays) delayRows('run-loop delay', delays);
  else notes.push('macOS run-loop delay: not measured, the run-loop probe (bench/bench_runloop.mm) did not build.');
  const events = r.value('events');
  delayRows('run-loop event to callback', events);
  const lost = events.reduce((n, d) => n + (samples - d.length), 0);
  notes.push(`macOS (measured with ${path.relative(root, addonPath)} and the stand-in frameworks): the idle ` +
    'process has its pump running and nothing else; the row below it is the same process with the addon loaded ' +
    'and no initQXSdk, so the difference is the pump\'s own cost (ten wake-ups, tasks and run-loop passes a ' +
    'second). "run-loop delay" is a timer due at once on the JavaScript thread\'s run loop (bench/bench_runloop.mm); ' +
    '"run-loop event to callback" is a delegate call that the stand-in schedules on that run loop ' +
    '(dravoHeartbeatLostCount:) until the start of the detectSessionHeartBeatLost callback, the pump pass ' +
    'plus one delivery. Both wait for the next pump task: with one pass every 100 ms, about 50 ms on average ' +
    `and 100 ms at most are expected.${lost ? ` ${lost} of the events reached no callback.` : ''}`);
}

// --- report --------------------------------------------------------------------

function machine() {
  const cpus = os.cpus();
  return `${cpus.length} x ${cpus[0] ? cpus[0].model.trim() : 'unknown CPU'}, ${fmt(os.totalmem() / 2 ** 30, 1)} GiB, ` +
    `${os.type()} ${os.release()} ${os.arch()}, node ${process.version}, load average ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`;
}

// What each row's number measures, as its first column names it.
const MEASURES = {
  1: 'post cost', 2: 'latency', 3: 'call overhead', 4: 'window lists', 5: 'macOS pump', 6: 'memory',
};

function table() {
  const head = ['measure', 'figure', 'value', 'reference', 'ratio (min..max)', 'target', 'met'];
  const lines = rows.map((r) => [
    MEASURES[r.item], r.figure, `${fmt(r.value)} ${r.unit}`,
    r.absolute ? '' : `${r.reference}: ${fmt(r.refValue)} ${r.unit}`,
    r.absolute ? (r.lo != null ? `(${fmt(r.lo)}..${fmt(r.hi)})` : '') : `${fmt(r.ratio)} (${fmt(r.lo)}..${fmt(r.hi)})`,
    r.target == null ? '' : r.absolute ? `< ${r.target} ${r.unit}` : `<= ${r.target}x`,
    r.met == null ? '' : r.met ? 'yes' : 'NO',
  ]);
  return { head, lines };
}

function printTable({ head, lines }) {
  const widths = head.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const line = (cells) => cells.map((c, i) => c.padEnd(widths[i])).join('  ');
  console.log(line(head));
  console.log(widths.map((w) => '-'.repeat(w)).join('  '));
  for (const l of lines) console.log(line(l));
}

function writeResults({ head, lines }, started) {
  const md = [
    '# Benchmark results',
    '',
    'Written by `npm run bench:write` (bench/run.js --write); do not edit by hand.',
    '',
    `Run: ${started.toISOString()}${quick ? ' (--quick)' : ''}, ${REPS} repetitions per figure.`,
    `Machine: ${machine()}.`,
    '',
    `| ${head.join(' | ')} |`,
    `| ${head.map(() => '---').join(' | ')} |`,
    ...lines.map((l) => `| ${l.map((c) => c.trim().replace(/\|/g, '/')).join(' | ')} |`),
    '',
    '## Notes',
    '',
    ...notes.map((n) => `- ${n}`),
    ...fs.readFileSync(path.join(benchDir, 'notes.md'), 'utf8').trim().split('\n'),
    '',
  ];
  fs.writeFileSync(path.join(benchDir, 'RESULTS.md'), md.join('\n'));
}

async function main() {
  const started = new Date();
  build();
  const steps = [['1 post cost', postCost], ['2 latency', latency], ['3 call overhead', callOverhead],
    ['4 window lists', windowLists], ['6 memory', memory], ['5 macOS', macPump]];
  for (const [name, step] of steps) {
    if (only && !only.includes(name[0])) continue;
    process.stderr.write(`bench: ${name}...\n`);
    await step();
  }
  const t = table();
  printTable(t);
  for (const n of notes) console.log(n);
  const results = path.relative(process.cwd(), path.join(benchDir, 'RESULTS.md'));
  if (!write) return;
  // A partial table would replace the whole file.
  if (only) {
    console.log(`${results} not written: --only measures a part`);
    return;
  }
  writeResults(t, started);
  console.log(`written ${results}`);
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});

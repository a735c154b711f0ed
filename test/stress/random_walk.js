// Seeded random walks over all 59 methods with random and hostile
// arguments, interleaved with stand-in events fired from stand-in threads.
// Never a crash, a hang or an exception; every delivered payload well
// formed. ZARVIK_SEED=<n> replays one walk.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario } = require('../support/scenario');
const { runMacScenario } = require('../support/mac_scenario');
const { METHODS } = require('../support/addons');
const { HOSTILE_ARGUMENTS } = require('../support/hostile');
const { skip, macSkip, random } = require('./common');

const STEPS = 3000;
const seeds = process.env.ZARVIK_SEED ? [Number(process.env.ZARVIK_SEED)]
  : [1, 2, 3].map((k) => (Date.now() * k) >>> 0);

// Runs in the scenario; rnd is the seeded generator's source. mac: over the
// macOS addon, with the stand-in frameworks' delegate calls for events, on
// their own threads and on the JavaScript thread's run loop.
const walk = (seed, mac = false) => `
  ${mac ? 'const sdk = null;' : 'const fw = null;'}
  const rnd = (${random.toString()})(${seed});
  const pick = (xs) => xs[Math.floor(rnd() * xs.length)];
  const int = (lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));
  const methods = ${JSON.stringify(METHODS)};
  const hostile = ${HOSTILE_ARGUMENTS}.flat();
  const bad = [];
  const thrown = [];
  let delivered = 0;
  const isInt32 = (v) => typeof v === 'number' && (v | 0) === v && !Object.is(v, -0);
  const keys = (o, k) => o && typeof o === 'object' && JSON.stringify(Object.keys(o)) === JSON.stringify(k);
  const wellFormed = (v) => {
    if (isInt32(v) || typeof v === 'boolean') return true;
    if (keys(v, ['receiverIp1', 'receiverIp2', 'targetName', 'targetPinCode'])) {
      return Object.values(v).every((s) => typeof s === 'string');
    }
    if (fw) return false;  // the macOS build has no other payloads
    if (keys(v, ['windowCount', 'windowObjArray'])) {
      const { windowCount: n, windowObjArray: a } = v;
      return isInt32(n) && n <= 50 && Array.isArray(a) && a.length === Math.max(0, n) &&
        a.every((w) => keys(w, ['windowId', 'windowTitle', 'windowIconSize']) && isInt32(w.windowId) &&
          typeof w.windowTitle === 'string' && w.windowTitle.length <= 128 && isInt32(w.windowIconSize));
    }
    // A receiver: an object of strings and numbers only.
    return v && typeof v === 'object' && !Array.isArray(v) &&
      Object.values(v).every((x) => typeof x === 'string' || isInt32(x) || typeof x === 'number');
  };
  const checker = () => function (...args) {
    delivered++;
    if (args.length !== 1 || !wellFormed(args[0])) bad.push(JSON.stringify(args).slice(0, 300));
  };
  // Folder and pattern texts stay inside the scenario's folder.
  const safeText = () => pick(['icons\\\\', 'x', '', 'a\\\\b\\\\', '*.none', 'icons\\\\*.png', 'n\\u00e9\\\\']);
  const FOLDER_ARG = { getWindowList: 0, asyncGetWindowList: 0, deleteIcoFile: 0 };
  const arg = () => {
    const r = rnd();
    if (r < 0.3) return checker();
    if (r < 0.5) return int(-3, 60);
    if (r < 0.6) return pick(['10.0.0.2', 'dev', 'B\\u00fcro', '']);
    return pick(hostile);
  };
  const names = ['OnServerFound', 'onCallEnd', 'OnFullscreen', 'OnScreenLock', 'OnWindowList',
    'OnHeartbeatLost', 'OnHeartbeatRecovered', 'OnReverseNotify'];
  const long = 'y'.repeat(300);  // longer than any field: stays unterminated
  const windows = (n) => Array.from({ length: Math.min(n, 60) }, (_, i) =>
    ({ id: int(-5, 1e6), title: i % 7 ? 'w' + i : long, icon: Buffer.alloc(int(0, 64), i), iconSize: pick([undefined, 0, -1, 307200, 400000]) }));
  const payload = (name) => {
    switch (name) {
      case 'OnServerFound': return pick([{ ip: '10.0.0.' + int(0, 255), name: 'r', port: int(-1, 70000) }, { address: long, ip: long, name: long }]);
      case 'OnWindowList': { const n = pick([-1, 0, 1, 50, 60]); return { windows: windows(Math.max(0, n)), count: n }; }
      case 'OnReverseNotify': return [pick(['1.2.3.4', null, long]), pick(['', null]), pick(['B\\u00fcro', long]), pick([null, '1234'])];
      default: return pick([-1, 0, 1, 2, 50, 60, 2147483647, -2147483648]);
    }
  };
  // Every delegate method with odd values (NSInteger: beyond 32 bits too).
  const dravo = ['dravoConnectStatus:', 'dravoFullScreenStatus:', 'dravoHeartbeatLostCount:',
    'dravoCtrlSessionConnRecovered'];
  const oddText = () => pick(['10.0.0.2', '', null, undefined, long, 'B\u00fcro', Buffer.from([0xff, 0xfe, 0x41]),
    Buffer.from('a\u0000b'), '\ud83d\ude00']);
  const fireOptions = () => ({ on: pick(['thread', 'thread', 'runLoop']), threads: int(1, 3), times: int(1, 5),
    delegates: pick(['last', 'all']) });
  const fwEvent = () => {
    if (rnd() < 0.25) return fw.fireReverse([oddText(), oddText(), oddText(), oddText()], fireOptions());
    fw.fire(pick(dravo), pick([-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 60, 2 ** 31, 2 ** 32 + 3, -(2 ** 40), 2 ** 53]),
      fireOptions());
  };
  addon.initQXSdk(7, 'logs', checker());
  if (fw) {
    // The callbacks of the events, armed from the start; the walk may
    // replace them.
    addon.startZarvikSession('10.0.0.2', 1, 'pw', 3, checker(), checker(), checker());
    addon.detectSessionHeartBeatLost(checker());
    addon.detectSessionHeartbeatRecovered(checker());
  }
  for (let step = 0; step < ${STEPS}; step++) {
    if (fw && rnd() < 0.25) {
      try { fwEvent(); } catch (e) { thrown.push('fire ' + e); }
    } else if (sdk && rnd() < 0.25) {
      const name = pick(names);
      if (name === 'OnWindowList' && rnd() < 0.7) continue;  // big payloads: fewer
      try { sdk.fire(name, payload(name), { threads: int(1, 3), times: int(1, 5) }); } catch (e) { thrown.push('fire ' + e); }
    } else {
      const m = pick(methods);
      const args = Array.from({ length: int(0, 8) }, arg);
      if (m in FOLDER_ARG) args[FOLDER_ARG[m]] = safeText();
      try { addon[m](...args); } catch (e) { thrown.push(m + ': ' + e); }
    }
    if (step % 20 === 0) await new Promise(setImmediate);  // deliveries run
    if (step % 200 === 0) { if (sdk) sdk.clearCalls(); if (fw) fw.clearMessages(); await sleep(1); }
  }
  if (sdk) sdk.waitFires();
  if (fw) { fw.waitFires(); fw.clearMessages(); }
  await sleep(fw ? 250 : 100);  // run-loop fires wait for a pump pass
  if (fw) report('pending', fw.pendingRunLoopFires());
  report('walk', { bad: bad.slice(0, 20), badCount: bad.length, thrown: thrown.slice(0, 20), delivered });
  if (sdk) sdk.clearCalls();
  done();`;

for (const [name, mac] of [['Windows', false], ['macOS', true]]) {
for (const seed of seeds) {
  test(`${name} addon: random walk, seed ${seed}`, { skip: mac ? macSkip : skip, timeout: 120000 }, async (t) => {
    t.diagnostic(`seed ${seed} (replay: ZARVIK_SEED=${seed} npm run test:stress)`);
    const r = mac ? await runMacScenario(walk(seed, true), { timeoutMs: 90000 })
      : await runWinScenario(walk(seed), { timeoutMs: 90000 });
    const why = `seed ${seed}: exit ${r.exitCode} signal ${r.signal} timedOut ${r.timedOut}\n${r.stderr.slice(-2000)}\n${r.error || ''}`;
    assert.strictEqual(r.timedOut, false, why);
    assert.strictEqual(r.signal, null, why);
    assert.strictEqual(r.exitCode, 0, why);
    const w = r.value('walk');
    t.diagnostic(`delivered ${w && w.delivered}, lines ${r.lines.length}${mac ? `, run-loop fires left ${r.value('pending')}` : ''}`);
    assert.deepStrictEqual(w.thrown, [], why);
    assert.deepStrictEqual(w.bad, [], why);
    assert.ok(w.delivered > 0, why);
    if (mac) {
      // Every entry point that sends messages has its own pool.
      assert.deepStrictEqual(r.unpooled, [], why);
    }
  });
}
}

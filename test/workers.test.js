// Both addons loaded only in a worker thread: events reach the worker's
// callbacks on the worker's own thread; the worker may end (by itself or
// terminated) while the sender library or the frameworks keep reporting,
// and the process goes on, and exits, cleanly; a second load elsewhere gets
// the host's own error.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario, paths: winPaths } = require('./support/scenario');
const { runMacScenario, paths: macPaths } = require('./support/mac_scenario');

const json = JSON.stringify;

// The worker loads the addon, runs register(addon, got) where got(name)
// makes a callback that reports each value to the main thread, and ends
// with process.exit(3) when told 'exit'.
function workerSource(addonFile, register) {
  return `
    const { parentPort } = require('worker_threads');
    const addon = require(${json(addonFile)});
    const got = (name) => (value) => parentPort.postMessage({ name, value });
    (${register})(addon, got);
    parentPort.on('message', (m) => { if (m === 'exit') process.exit(3); });
    parentPort.postMessage({ name: 'ready' });`;
}

// In the main thread's scope: start() makes the worker, waits until it has
// registered and gives { exit }, the promise of its exit code; next(name)
// waits for the worker's next report of name; load() tries the addon here
// too and gives 'loaded' or the error's message.
function mainPrelude(addonFile, register) {
  return `
    const { Worker } = require('worker_threads');
    let worker;
    const inbox = [];
    const waiting = [];
    const take = () => {
      for (let i = 0; i < waiting.length; i++) {
        const k = inbox.findIndex((m) => m.name === waiting[i].name);
        if (k >= 0) waiting.splice(i--, 1)[0].resolve(inbox.splice(k, 1)[0]);
      }
    };
    const next = (name) => new Promise((resolve) => { waiting.push({ name, resolve }); take(); });
    const start = async () => {
      worker = new Worker(${json(workerSource(addonFile, register))}, { eval: true });
      worker.on('message', (m) => { inbox.push(m); take(); });
      worker.on('error', (e) => report('workerError', String(e)));
      const exit = new Promise((resolve) => worker.once('exit', resolve));
      await next('ready');
      return { exit };
    };
    const load = () => {
      try { require(${json(addonFile)}); return 'loaded'; } catch (e) { return e.message; }
    };`;
}

function assertExit(r, code) {
  assert.strictEqual(r.signal, null, r.stderr);
  assert.strictEqual(r.exitCode, code, r.stderr + (r.error || ''));
  assert.deepStrictEqual(r.values('workerError'), []);
}

// Each bridge: what the worker registers, the events fired with what the
// worker's callbacks must receive, and a report that keeps going.
const BRIDGES = [
  {
    name: 'Windows bridge',
    addon: winPaths.ADDON,
    run: runWinScenario,
    before: 'sdk.setAutoReports(false);',
    register: `(addon, got) => {
      addon.initQXSdk(0, 'logs', got('reverse'));
      addon.detectSessionHeartBeatLost(got('lost'));
      addon.startListenScreenLockEvent(got('lock'));
      addon.startServerDetecting(got('server'));
      addon.asyncGetWindowList('', got('windows'));
    }`,
    // [fire, what the callback receives]
    events: [
      [`sdk.fire('OnHeartbeatLost', 5)`, ['lost', 5]],
      [`sdk.fire('OnScreenLock', 1)`, ['lock', true]],
      [`sdk.fire('OnReverseNotify', ['10.0.0.5', '10.0.0.6', 'Desk', '0042'])`,
        ['reverse', { receiverIp1: '10.0.0.5', receiverIp2: '10.0.0.6', targetName: 'Desk',
          targetPinCode: '0042' }]],
      [`sdk.fire('OnServerFound', { ip: '10.0.0.9', name: 'Room', ft: 2 })`,
        ['server', { ip: '10.0.0.9', name: 'Room', ft: 2 }]],
      [`sdk.fire('OnWindowList', { windows: [{ id: 4, title: 'Doc' }] })`,
        ['windows', { count: 1, windows: [{ id: 4, title: 'Doc' }] }]],
    ],
    // Every kind of post, from several library threads, again and again.
    reporting: `setInterval(() => {
      sdk.fire('OnHeartbeatLost', 1, { threads: 2, times: 20000 });
      sdk.fire('OnReverseNotify', ['a', 'b', 'c', 'd'], { threads: 2, times: 200 });
      sdk.fire('OnServerFound', { ip: '10.0.0.1', name: 'r' }, { times: 20 });
      sdk.fire('OnScreenLock', 1, { times: 20 });
      sdk.fire('OnWindowList', { windows: [{ id: 1, title: 't' }] });
    }, 2)`,
    stop: 'sdk.waitFires()',
  },
  {
    name: 'macOS bridge',
    addon: macPaths.ADDON,
    run: runMacScenario,
    before: '',
    register: `(addon, got) => {
      addon.initQXSdk(1, 'logs', got('reverse'));
      addon.detectSessionHeartBeatLost(got('lost'));
      addon.detectOnCallUpdate(got('update'));
    }`,
    events: [
      [`fw.fire('dravoHeartbeatLostCount:', 4)`, ['lost', 4]],
      [`fw.fire('dravoFullScreenStatus:', 1)`, ['update', true]],
      [`fw.fireReverse(['10.0.0.2', '10.0.0.3', 'Room', '1234'])`,
        ['reverse', { receiverIp1: '10.0.0.2', receiverIp2: '10.0.0.3', targetName: 'Room',
          targetPinCode: '1234' }]],
    ],
    reporting: `(() => {
      fw.fire('dravoHeartbeatLostCount:', 2, { threads: 2, times: -1 });
      fw.fire('dravoCtrlSessionConnRecovered', 0, { times: -1 });
      fw.fireReverse(['a', 'b', 'c', 'd'], { times: -1 });
    })()`,
    stop: 'fw.stopFires()',
  },
];

// The delivered value without the parts a fire does not set.
const DELIVERED = `(m) => {
  if (m.name === 'server') return [m.name, { ip: m.value.ip, name: m.value.name, ft: m.value.ft }];
  if (m.name === 'windows') {
    return [m.name, { count: m.value.windowCount,
      windows: m.value.windowObjArray.map((w) => ({ id: w.windowId, title: w.windowTitle })) }];
  }
  return [m.name, m.value];
}`;

for (const bridge of BRIDGES) {
  const scenario = (body, options) =>
    bridge.run(`${mainPrelude(bridge.addon, bridge.register)}\n${bridge.before}\n${body}`, options);

  test(`${bridge.name}: events reach the callbacks of the worker that registered them`, async () => {
      const r = await scenario(`
        await start();
        const delivered = ${DELIVERED};
        ${bridge.events.map(([fire, [name]]) => `
          ${fire};
          report('got', delivered(await next(${json(name)})));`)
          .join('\n')}
        done();`);
      assertExit(r, 0);
      assert.deepStrictEqual(r.values('got'), bridge.events.map(([, expected]) => expected));
    });

  // [case, how the worker ends, its exit code]
  const ENDINGS = [
    ['by itself', `worker.postMessage('exit')`, 3],
    ['by terminate()', `worker.terminate()`, 1],
  ];
  for (const [how, end, code] of ENDINGS) {
    test(`${bridge.name}: a worker that ends ${how} while reports go on leaves a working process`,
      async () => {
        const r = await scenario(`
          const { exit } = await start();
          const reporting = ${bridge.reporting};
          await sleep(100);
          ${end};
          report('code', await exit);
          // Reports to the contexts of the ended worker: dropped.
          await sleep(300);
          clearInterval(reporting);
          ${bridge.stop};
          report('later', load());
          done();`, { timeoutMs: 30000 });
        assertExit(r, 0);
        assert.deepStrictEqual(r.values('code'), [code]);
        assert.match(r.value('later'), /did not self-register/);
      });
  }

  test(`${bridge.name}: process.exit(7) in the main thread while a worker holds the addon and reports go on`,
    async () => {
      const r = await scenario(`
        await start();
        report('second', load());
        ${bridge.reporting};
        await sleep(150);
        process.exit(7);`, { timeoutMs: 30000 });
      assertExit(r, 7);
      // The addon is not context-aware: the host refuses a second load.
      assert.match(r.value('second'), /did not self-register/);
    });
}

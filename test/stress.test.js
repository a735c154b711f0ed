// SDK threads posting as fast as they can while JavaScript registers again
// and again, also from inside deliveries: no torn payload, no report of
// ThreadSanitizer or AddressSanitizer from our code, and no memory growth
// while millions of posts merge.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { makeTempDir, removeTempDir } = require('./support/child');
const { runWinScenario, paths } = require('./support/scenario');
const { built } = require('./support/addons');
const { sanitizedBuild } = require('./support/sanitized_build');
const { missingTools } = require('./support/tools');

const TSAN_RUNTIME = '/usr/lib/x86_64-linux-gnu/libtsan.so.2';

// Two payloads posted at once to the reverse context: a delivery must show
// one of them whole.
const TEXTS_A = ['10.0.0.1', '10.0.0.2', 'first receiver name', '1111'];
const TEXTS_B = ['192.168.100.200', null, 'B', null];

const STRESS = (ms) => `
  const counts = {};
  const torn = [];
  const whole = [${JSON.stringify(TEXTS_A)}, ${JSON.stringify(TEXTS_B)}]
    .map((t) => t.map((s) => s || '').join('|'));
  const rec = (name, expect) => (v) => {
    counts[name] = (counts[name] || 0) + 1;
    if (!expect(v)) torn.push([name, v]);
  };
  const reverse = rec('reverse', (o) => whole.includes(
    [o.receiverIp1, o.receiverIp2, o.targetName, o.targetPinCode].join('|')));
  // This one registers its successor from inside its own call.
  const lost = (v) => {
    addon.detectSessionHeartBeatLost(lost);
    rec('lost', (x) => x === 5)(v);
  };
  const register = () => {
    addon.initQXSdk(0, 'logs', reverse);
    addon.detectSessionHeartBeatLost(lost);
    addon.detectSessionHeartbeatRecovered(rec('recovered', (v) => v === 1));
    addon.startListenScreenLockEvent(rec('lock', (v) => v === true));
    addon.startZarvikSession('10.0.0.2', 8190, 'pw', 0, rec('end', (v) => v === -3),
      rec('login', (v) => v === 0), rec('update', (v) => v === true));
    addon.detectOnCallUpdate(rec('update', (v) => v === true));
  };
  register();
  const N = 100000;
  sdk.fire('OnHeartbeatLost', 5, { threads: 3, times: N });
  sdk.fire('OnHeartbeatRecovered', 0, { threads: 2, times: N });
  sdk.fire('OnReverseNotify', ${JSON.stringify(TEXTS_A)}, { threads: 2, times: N });
  sdk.fire('OnReverseNotify', ${JSON.stringify(TEXTS_B)}, { threads: 2, times: N });
  // These write a line per post as well.
  sdk.fire('OnScreenLock', 1, { threads: 1, times: 2000 });
  sdk.fire('onCallEnd', -3, { threads: 1, times: 2000 });
  sdk.fire('OnFullscreen', 1, { threads: 1, times: 2000 });
  const until = Date.now() + ${ms};
  while (Date.now() < until) {
    register();
    await new Promise(setImmediate);  // let deliveries run in between
  }
  sdk.waitFires();
  await sleep(50);
  report('counts', counts);
  report('torn', torn.slice(0, 5));
  done();`;

function checkDeliveries(r) {
  assert.deepStrictEqual(r.value('torn'), []);
  const counts = r.value('counts');
  for (const name of ['lost', 'recovered', 'reverse', 'lock', 'end', 'update', 'login']) {
    assert.ok(counts[name] > 0, `no delivery to ${name}: ${JSON.stringify(counts)}`);
  }
  // Merged: far fewer deliveries than the 700,000 posts of the bursts.
  assert.ok(counts.lost + counts.recovered + counts.reverse < 350000, JSON.stringify(counts));
}

test('concurrent posts and registrations: no torn payload', async () => {
  const r = await runWinScenario(STRESS(1500), { timeoutMs: 60000 });
  assert.strictEqual(r.signal, null, r.stderr);
  assert.strictEqual(r.exitCode, 0, `${r.stderr}${r.error || ''}`);
  checkDeliveries(r);
});

test('concurrent posts and registrations: no AddressSanitizer report', { skip: missingTools('asan'), timeout: 120000 }, async () => {
  built(paths.CONTROL);  // before the long instrumented build
  const build = await sanitizedBuild('address');
  const r = await runWinScenario(STRESS(1500), {
    addon: build.addon,
    variant: build.sender,
    timeoutMs: 90000,
    // node itself keeps memory until exit by design.
    env: { LD_PRELOAD: build.runtime, ASAN_OPTIONS: 'detect_leaks=0' },
  });
  assert.doesNotMatch(r.stderr, /ERROR: AddressSanitizer|runtime error:/);
  assert.strictEqual(r.signal, null, r.stderr);
  assert.strictEqual(r.exitCode, 0, `${r.stderr}${r.error || ''}`);
  checkDeliveries(r);
});

// Reports that lie wholly inside node's own V8 platform threads; nothing of
// ours is named here.
const NODE_SUPPRESSIONS = [
  'race:v8::platform::DefaultJobWorker',
  'race:v8::platform::DefaultJobState',
];

test('concurrent posts and registrations: no ThreadSanitizer report', { skip: missingTools('tsan'), timeout: 120000 }, async () => {
  built(paths.CONTROL);
  const build = await sanitizedBuild('thread');
  const dir = makeTempDir('zarvik-tsan-');
  try {
    const supp = path.join(dir, 'node.supp');
    fs.writeFileSync(supp, `${NODE_SUPPRESSIONS.join('\n')}\n`);
    const r = await runWinScenario(STRESS(2500), {
      addon: build.addon,
      variant: build.sender,
      timeoutMs: 90000,
      env: {
        LD_PRELOAD: TSAN_RUNTIME,
        TSAN_OPTIONS: `suppressions=${supp} halt_on_error=0 exitcode=66 report_signal_unsafe=0`,
      },
    });
    const reports = r.stderr.split('==================').filter((s) => /WARNING: ThreadSanitizer/.test(s));
    assert.deepStrictEqual(reports, []);
    assert.strictEqual(r.signal, null, r.stderr);
    assert.strictEqual(r.exitCode, 0, `${r.stderr}${r.error || ''}`);
    checkDeliveries(r);
  } finally {
    removeTempDir(dir);
  }
});

test('memory stays flat while millions of posts merge', { timeout: 60000 }, async () => {
  const r = await runWinScenario(`
    let deliveries = 0;
    const count = () => { deliveries++; };
    addon.initQXSdk(0, 'logs', count);
    addon.detectSessionHeartBeatLost(count);
    addon.detectSessionHeartbeatRecovered(count);
    const rss = () => { global.gc(); return process.memoryUsage().rss; };
    const round = async () => {
      const n = 250000;
      sdk.fire('OnHeartbeatLost', 5, { threads: 4, times: n });
      sdk.fire('OnHeartbeatRecovered', 0, { threads: 2, times: n });
      sdk.fire('OnReverseNotify', ['10.0.0.1', '10.0.0.2', 'name', '1234'], { threads: 2, times: n });
      await sleep(30);  // deliveries while the threads post
      sdk.waitFires();
      await sleep(10);
    };
    await round();  // warms up whatever is allocated once
    const before = rss();
    for (let i = 0; i < 4; i++) await round();
    report('growth', rss() - before);
    report('posts', 4 * 8 * 250000);
    report('deliveries', deliveries);
    done();`, { nodeArgs: ['--expose-gc'], timeoutMs: 50000 });
  assert.strictEqual(r.exitCode, 0, `${r.stderr}${r.error || ''}`);
  assert.ok(r.value('deliveries') > 0);
  assert.ok(r.value('deliveries') < r.value('posts') / 10, `${r.value('deliveries')} deliveries`);
  // Eight million posts: one allocation kept per post would be 256 MB or
  // more. The margin is for the host's heap and the threads' arenas.
  assert.ok(r.value('growth') < 32 * 1024 * 1024, `RSS grew by ${r.value('growth')} bytes`);
});

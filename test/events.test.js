// SDK events reach the JavaScript callbacks: payloads and lines of each SDK
// callback, merging of bursts, re-registration, the login result, callbacks
// that are not functions or throw, contexts that were never registered, and
// the armed handle that keeps the host running.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runNode } = require('./support/child');
const { runWinScenario, paths } = require('./support/scenario');
const { built } = require('./support/addons');

// In every scenario: the SDK loaded, rec(name) makes a callback that reports
// each call, settle() waits for the fire threads and the deliveries after.
const SETUP = `
  const rec = (name) => (v) => report(name, v);
  const noop = () => {};
  const settle = async () => { sdk.waitFires(); await sleep(100); };
  const session = (onEnd = noop, onLogin = noop, onUpdate = noop) =>
    addon.startZarvikSession('10.0.0.2', 8190, 'pw', 0, onEnd, onLogin, onUpdate);
  addon.initQXSdk(0, 'logs', rec('reverse'));
`;

async function run(body) {
  const r = await runWinScenario(`${SETUP}\n${body}\nawait settle();\ndone();`);
  assert.strictEqual(r.signal, null, r.stderr);
  assert.strictEqual(r.exitCode, 0, `${r.stderr}${r.error || ''}`);
  return r;
}

const EVENT_LINE = /^(onCallEnd err is |fullscreen = |addon screen_lock is callback)/;
const eventLines = (r) => r.lines.filter((l) => EVENT_LINE.test(l));

// [case, registration, callback fired, payload, argument delivered, lines]
const SINGLE = [
  ['onCallEnd passes its negative code', `session(rec('got'))`, 'onCallEnd', -3, -3,
    ['onCallEnd err is -3']],
  ['onCallEnd passes the lowest int32', `session(rec('got'))`, 'onCallEnd', -(2 ** 31), -(2 ** 31),
    [`onCallEnd err is ${-(2 ** 31)}`]],
  ['OnFullscreen byte 2 is true', `session(noop, noop, rec('got'))`, 'OnFullscreen', 2, true,
    ['fullscreen = 1']],
  ['OnFullscreen byte 0 is false', `addon.detectOnCallUpdate(rec('got'))`, 'OnFullscreen', 0, false,
    ['fullscreen = 0']],
  ['OnScreenLock true', `addon.startListenScreenLockEvent(rec('got'))`, 'OnScreenLock', 1, true,
    ['addon screen_lock is callback']],
  ['OnScreenLock byte 0x80 is true', `addon.startListenScreenLockEvent(rec('got'))`, 'OnScreenLock',
    0x80, true, ['addon screen_lock is callback']],
  ['OnScreenLock false', `addon.startListenScreenLockEvent(rec('got'))`, 'OnScreenLock', 0, false,
    ['addon screen_lock is callback']],
  ['OnHeartbeatLost passes its integer', `addon.detectSessionHeartBeatLost(rec('got'))`,
    'OnHeartbeatLost', -7, -7, []],
  ['OnHeartbeatRecovered always passes 1', `addon.detectSessionHeartbeatRecovered(rec('got'))`,
    'OnHeartbeatRecovered', 0, 1, []],
];

for (const [name, register, callback, payload, expected, lines] of SINGLE) {
  test(`${name}, once, with its line`, async () => {
    const r = await run(`
      ${register};
      await sleep(50);  // the session's own login delivery out of the way
      sdk.fire(${JSON.stringify(callback)}, ${payload});`);
    assert.deepStrictEqual(r.values('got'), [expected]);
    assert.deepStrictEqual(eventLines(r), lines);
  });
}

// [case, texts fired (null: a null pointer), object delivered]
const REVERSE = [
  ['a null PIN is an empty string', ['10.0.0.5', '10.0.0.6', 'Desk', null],
    { receiverIp1: '10.0.0.5', receiverIp2: '10.0.0.6', targetName: 'Desk', targetPinCode: '' }],
  ['all texts null', [null, null, null, null],
    { receiverIp1: '', receiverIp2: '', targetName: '', targetPinCode: '' }],
  ['non-ASCII UTF-8 is decoded', ['fe80::1', '', 'Büro 会議室 😀', '0042'],
    { receiverIp1: 'fe80::1', receiverIp2: '', targetName: 'Büro 会議室 😀', targetPinCode: '0042' }],
];

for (const [name, texts, expected] of REVERSE) {
  test(`reverse request: ${name}`, async () => {
    const r = await run(`sdk.fire('OnReverseNotify', ${JSON.stringify(texts)});`);
    const got = r.values('reverse');
    assert.deepStrictEqual(got, [expected]);
    assert.deepStrictEqual(Object.keys(got[0]),
      ['receiverIp1', 'receiverIp2', 'targetName', 'targetPinCode']);
  });
}

test('posts before the JavaScript thread runs merge into one delivery of the latest value', async () => {
  const r = await run(`
    addon.detectSessionHeartBeatLost(rec('lost'));
    addon.detectOnCallUpdate(rec('update'));
    // waitFires blocks this thread, so the loop cannot deliver in between.
    sdk.fire('OnHeartbeatLost', 3); sdk.waitFires();
    sdk.fire('OnHeartbeatLost', 5); sdk.waitFires();
    sdk.fire('OnFullscreen', 1, { threads: 4, times: 5000 }); sdk.waitFires();
    sdk.fire('OnFullscreen', 0); sdk.waitFires();
    sdk.fire('OnReverseNotify', ['a', 'b', 'old', '1']); sdk.waitFires();
    sdk.fire('OnReverseNotify', ['c', null, 'new', null]); sdk.waitFires();`);
  assert.deepStrictEqual(r.values('lost'), [5]);
  assert.deepStrictEqual(r.values('update'), [false]);
  assert.deepStrictEqual(r.values('reverse'),
    [{ receiverIp1: 'c', receiverIp2: '', targetName: 'new', targetPinCode: '' }]);
  // Every post still writes its own line.
  assert.strictEqual(eventLines(r).length, 20001);
});

test('posts to a context that was never registered are dropped, then and later', async () => {
  const r = await run(`
    sdk.fire('OnHeartbeatLost', 9); sdk.fire('onCallEnd', -3); sdk.fire('OnScreenLock', 1);
    await settle();
    addon.detectSessionHeartBeatLost(rec('lost'));
    session(rec('end'));
    addon.startListenScreenLockEvent(rec('lock'));
    await sleep(100);
    report('marker', 1);`);
  assert.deepStrictEqual(r.values('lost'), []);
  assert.deepStrictEqual(r.values('end'), []);
  assert.deepStrictEqual(r.values('lock'), []);
  // The lines are written all the same, in the fire threads' order.
  assert.deepStrictEqual(eventLines(r).sort(), ['addon screen_lock is callback', 'onCallEnd err is -3']);
});

test('a screen-lock callback registered before initQXSdk receives later reports', async () => {
  const r = await runWinScenario(`
    addon.startListenScreenLockEvent((v) => report('lock', v));
    addon.initQXSdk(0, 'logs', () => {});
    sdk.fire('OnScreenLock', 1);
    sdk.waitFires(); await sleep(100);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr);
  assert.deepStrictEqual(r.values('lock'), [true]);
});

test('a callback that registers again from inside its call completes; the next post goes to the new one', async () => {
  const r = await run(`
    let calls = 0;
    const first = (v) => {
      calls++;
      addon.detectSessionHeartBeatLost(rec('replaced'));  // replaced at once
      addon.detectSessionHeartBeatLost(rec('second'));
      // Still running, and its closure still usable, after the replacement.
      report('first', [v, calls]);
      // A post from inside the call gives one more delivery, to 'second'.
      sdk.fire('OnHeartbeatLost', 2); sdk.waitFires();
    };
    addon.detectSessionHeartBeatLost(first);
    sdk.fire('OnHeartbeatLost', 1);
    await settle();
    sdk.fire('OnHeartbeatLost', 3);`);
  assert.deepStrictEqual(r.values('first'), [[1, 1]]);
  assert.deepStrictEqual(r.values('replaced'), []);
  assert.deepStrictEqual(r.values('second'), [2, 3]);
});

test('a pending post goes to the callback held when the delivery runs', async () => {
  const r = await run(`
    addon.detectSessionHeartBeatLost(rec('old'));
    sdk.fire('OnHeartbeatLost', 4); sdk.waitFires();
    addon.detectSessionHeartBeatLost(rec('new'));`);
  assert.deepStrictEqual(r.values('old'), []);
  assert.deepStrictEqual(r.values('new'), [4]);
});

test('fullscreen events go to whichever of detectOnCallUpdate and startZarvikSession registered last', async () => {
  const r = await run(`
    session(noop, noop, rec('g'));
    addon.detectOnCallUpdate(rec('f'));
    sdk.fire('OnFullscreen', 1); await settle();
    session(noop, noop, rec('h'));
    sdk.fire('OnFullscreen', 0);`);
  assert.deepStrictEqual(r.values('g'), []);
  assert.deepStrictEqual(r.values('f'), [true]);
  assert.deepStrictEqual(r.values('h'), [false]);
});

test('the login result is delivered after startZarvikSession has returned', async () => {
  const r = await run(`
    const order = [];
    sdk.setResult('ZarvikLogin', 7);
    report('returned', session(noop, (v) => order.push('first ' + v)));
    order.push('returned');
    sdk.setResult('ZarvikLogin', 0);
    session(noop, (v) => order.push('second ' + v));
    order.push('returned again');
    await sleep(100);
    report('order', order);`);
  assert.strictEqual(r.value('returned'), undefined);
  // Both results were posted before the loop turned: one delivery, the
  // latest result, to the callback registered last.
  assert.deepStrictEqual(r.value('order'), ['returned', 'returned again', 'second 0']);
  assert.ok(r.lines.includes('login ret result 7') && r.lines.includes('login ret result 0'));
});

test('a callback that is not a function is kept but skipped at delivery', async () => {
  const r = await run(`
    addon.startListenScreenLockEvent(undefined);  // arms with nothing to call
    sdk.fire('OnScreenLock', 1); await settle();
    addon.detectSessionHeartBeatLost(rec('lost'));
    addon.detectSessionHeartBeatLost(42);  // replaces the function
    sdk.fire('OnHeartbeatLost', 1); await settle();
    for (const bad of [null, {}, 'f', Symbol('s')]) {
      addon.detectSessionHeartBeatLost(bad);
      sdk.fire('OnHeartbeatLost', 2); await settle();
    }
    addon.startListenScreenLockEvent(rec('lock'));
    addon.detectSessionHeartBeatLost(rec('lost'));
    sdk.fire('OnScreenLock', 0); sdk.fire('OnHeartbeatLost', 6);`);
  assert.deepStrictEqual(r.values('lost'), [6]);
  assert.deepStrictEqual(r.values('lock'), [false]);
});

test('deliveries of different contexts are independent', async () => {
  const r = await run(`
    addon.detectSessionHeartBeatLost(rec('lost'));
    addon.detectSessionHeartbeatRecovered(rec('recovered'));
    addon.startListenScreenLockEvent(rec('lock'));
    session(rec('end'), noop, rec('update'));
    await sleep(50);
    for (const [cb, v] of [['OnHeartbeatLost', 11], ['OnHeartbeatRecovered', 0],
      ['OnScreenLock', 1], ['onCallEnd', 12], ['OnFullscreen', 1],
      ['OnReverseNotify', ['1', '2', '3', '4']]]) sdk.fire(cb, v);`);
  assert.deepStrictEqual(
    ['lost', 'recovered', 'lock', 'end', 'update'].map((n) => r.values(n)),
    [[11], [1], [true], [12], [true]]);
  assert.strictEqual(r.values('reverse').length, 1);
});

test('a callback that throws reaches the host; later posts are delivered as before', async () => {
  const r = await run(`
    process.removeAllListeners('uncaughtException');
    process.on('uncaughtException', (e) => report('caught', e.message));
    addon.detectSessionHeartBeatLost((v) => {
      report('first', v);
      addon.detectSessionHeartBeatLost(rec('second'));
      throw new Error('boom ' + v);
    });
    addon.startListenScreenLockEvent(() => { throw new Error('lock'); });
    sdk.fire('OnHeartbeatLost', 1); sdk.fire('OnScreenLock', 1);
    await settle();
    sdk.fire('OnHeartbeatLost', 2);`);
  assert.deepStrictEqual(r.values('first'), [1]);
  assert.deepStrictEqual(r.values('second'), [2]);
  assert.deepStrictEqual(r.values('caught').sort(), ['boom 1', 'lock']);
});

// [registration, keeps the process alive]
const KEEP_ALIVE = [
  ['', false],
  ['addon.getScreenCount()', false],
  ['addon.detectSessionHeartBeatLost(() => {})', true],
  ['addon.detectSessionHeartbeatRecovered(undefined)', true],
];

for (const [register, alive] of KEEP_ALIVE) {
  test(`${register || 'no registration'}: the process ${alive ? 'stays alive' : 'exits'} when its script ends`, async () => {
    const r = await runNode(`
      const addon = require(${JSON.stringify(built(paths.ADDON))});
      ${register};
      // Unreferenced: it fires only if something else keeps the loop going.
      setTimeout(() => { report('alive', true); done(); }, 300).unref();`);
    assert.strictEqual(r.exitCode, 0, r.stderr);
    assert.strictEqual(r.value('alive'), alive ? true : undefined);
  });
}

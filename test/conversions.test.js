// Argument conversions as the sender library receives them: numbers
// truncated to int, unsigned and port, texts cut at their NUL, missing and
// hostile arguments.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runWinScenario, hex } = require('./support/scenario');

const THROWS_STRING = '{ toString() { throw new Error("no text"); } }';
const THROWS_NUMBER = '{ valueOf() { throw new Error("no number"); } }';
const INT_MIN = -2147483648;

// [call, entry point, its arguments after the handle]
const CASES = [
  // int
  ['setScreen(2.7)', 'ZarvikSetScreen', [2]],
  ['setScreen(-2.7)', 'ZarvikSetScreen', [-2]],
  ["setScreen('3')", 'ZarvikSetScreen', [3]],
  ['setScreen(4294967296)', 'ZarvikSetScreen', [INT_MIN]],
  ['setScreen(2147483647.9)', 'ZarvikSetScreen', [2147483647]],
  ['setScreen(2147483648)', 'ZarvikSetScreen', [INT_MIN]],
  ['setScreen(-2147483648.9)', 'ZarvikSetScreen', [INT_MIN]],
  ['setScreen(-Infinity)', 'ZarvikSetScreen', [INT_MIN]],
  ['setScreen()', 'ZarvikSetScreen', [INT_MIN]],
  ['setScreen(null)', 'ZarvikSetScreen', [0]],
  ['setScreen(true)', 'ZarvikSetScreen', [1]],
  [`setScreen(${THROWS_NUMBER})`, 'ZarvikSetScreen', [INT_MIN]],
  ['setScreen(Symbol("s"))', 'ZarvikSetScreen', [INT_MIN]],
  ['setScreen(5n)', 'ZarvikSetScreen', [INT_MIN]],
  ['setMirrorMode({ valueOf: () => 7 })', 'ZarvikSetMirrorMode', [7]],
  ['findConfigurationData(-0.5)', 'ZarvikFindConfigurationData', [0]],
  // unsigned
  ['setTransformMode(-1)', 'ZarvikSwitchTransMode', [4294967295]],
  ['setTransformMode(NaN)', 'ZarvikSwitchTransMode', [0]],
  ['setTransformMode()', 'ZarvikSwitchTransMode', [0]],
  ['setTransformMode(4294967296)', 'ZarvikSwitchTransMode', [0]],
  ['setTransformMode(4294967301.5)', 'ZarvikSwitchTransMode', [5]],
  ['setTransformMode(-3.9)', 'ZarvikSwitchTransMode', [4294967293]],
  ['setTransformMode(2 ** 63)', 'ZarvikSwitchTransMode', [0]],
  ['setTransformMode(-(2 ** 63))', 'ZarvikSwitchTransMode', [0]],
  [`setTransformMode(${THROWS_NUMBER})`, 'ZarvikSwitchTransMode', [0]],
  // port, text copies, flags (login: ip, port, password)
  ["startZarvikSession('10.0.0.2', 65537, 'pw', 0)", 'ZarvikLogin', [hex('10.0.0.2'), 1, hex('pw')]],
  ["startZarvikSession('10.0.0.2', -1, 'pw', 0)", 'ZarvikLogin', [hex('10.0.0.2'), 65535, hex('pw')]],
  ["startZarvikSession('10.0.0.2', 8190.7, 'pw', 0)", 'ZarvikLogin', [hex('10.0.0.2'), 8190, hex('pw')]],
  ["startZarvikSession('10.0.0.2', 70000, 'pw', 0)", 'ZarvikLogin', [hex('10.0.0.2'), 4464, hex('pw')]],
  ["startZarvikSession('10.0.0.2', 2 ** 32 + 1, 'pw', 0)", 'ZarvikLogin', [hex('10.0.0.2'), 0, hex('pw')]],
  ["startZarvikSession('ab\\0cd', 8190, 'p\\0w', 0)", 'ZarvikLogin', [hex('ab'), 8190, hex('p')]],
  ['startZarvikSession()', 'ZarvikLogin', [hex('undefined'), 0, hex('undefined')]],
  ['startZarvikSession(null, 8190, 12.5, 0)', 'ZarvikLogin', [hex('null'), 8190, hex('12.5')]],
  [`startZarvikSession(${THROWS_STRING}, ${THROWS_NUMBER}, Symbol('p'), 0)`, 'ZarvikLogin', ['', 0, '']],
  ["startZarvikSession('B\\u00fcro', 8190, '\\u{1f600}', 0)", 'ZarvikLogin', [hex('B\u00fcro'), 8190, hex('\u{1f600}')]],
  // the int flags of a missing argument have bit 0 clear
  ['startZarvikSession()', 'ZarvikStopHeartbeatMechanism', []],
  ["startZarvikSession('a', 1, 'b', 1.9)", 'ZarvikStartHeartbeatMechanism', []],
  // records built from int arguments
  ["customVideoEncodeProperty('2', 4000.9, -50.5)", 'ZarvikCustomVideoEncodecProperty',
    [{ frameRate: 25, fixed23: 23, bitRate: 4000, gop: -50, zero1: 0, zero2: 0 }]],
  ['customVideoEncodeProperty()', 'ZarvikCustomVideoEncodecProperty',
    [{ frameRate: 15, fixed23: 23, bitRate: INT_MIN, gop: INT_MIN, zero1: 0, zero2: 0 }]],
  ["setSignallingTransferProtocalParams('3', 5.9, -7.9)", 'ZarvikSetSignallingTransferProtocalParams',
    [{ heartbeatAttempts: 3, heartbeatInterval: 5, fixed30000: 30000, fixed10000: 10000, third: -7 }]],
];

test('arguments reach the sender library converted', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', () => {});
    const thrown = [];
    ${CASES.map(([call], i) => `
    sdk.clearCalls();
    try { addon.${call}; } catch (e) { thrown.push(${JSON.stringify(call)} + ': ' + e); }
    report(${i}, sdk.calls());`).join('')}
    report('thrown', thrown);
    await sleep(30);  // login results posted to callbacks that are not functions
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || '') + r.values('$error'));
  assert.deepStrictEqual(r.value('thrown'), []);
  CASES.forEach(([call, entry, args], i) => {
    const calls = r.value(i).filter((c) => c.fn === entry);
    assert.strictEqual(calls.length, 1, `${call}: ${JSON.stringify(r.value(i))}`);
    assert.deepStrictEqual(calls[0].args, [1, ...args], call);
  });
});

test('conversions that run JavaScript run in argument order', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', () => {});
    const order = [];
    const text = (i) => ({ toString() { order.push(i); return 'x' + i; } });
    const num = (i) => ({ valueOf() { order.push(i); return i; } });
    addon.startZarvikSession(text(0), num(1), text(2), num(3), () => {}, () => {}, () => {});
    addon.customVideoEncodeProperty(num(10), num(11), num(12));
    addon.setSignallingTransferProtocalParams(num(20), num(21), num(22));
    report('order', order);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
  assert.deepStrictEqual(r.value('order'), [0, 1, 2, 3, 10, 11, 12, 20, 21, 22]);
  assert.deepStrictEqual(r.callsTo('ZarvikLogin')[0].args, [1, hex('x0'), 1, hex('x2')]);
});

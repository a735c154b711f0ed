// The reverse channel and the device name: what the sender library receives
// (device names in the ANSI code page, the rest as it came) and the lines.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { rawLines } = require('./support/child');
const { runWinScenario, hex } = require('./support/scenario');

// Lines and texts as raw bytes (latin1), so ANSI and UTF-8 compare exactly.
const utf8 = (s) => Buffer.from(s, 'utf8').toString('latin1');
const INIT_LINES = 5;  // set transform mode, path, dll, switch_transmode_fun, libHander

// [call, entry point, arguments it receives after the handle (latin1 bytes), line]
const CASES = [
  [`initReverse('d\u00e9v-1', 'B\u00fcro')`, 'ZarvikInitReverse', [utf8('d\u00e9v-1'), 'B\xfcro'],
    `addon InitReverse function recieve deviceId is ${utf8('d\u00e9v-1')} device name is B\xfcro`],
  // Characters the code page lacks become '?'; the euro sign is 0x80 there.
  [`initReverse('id', '\u65e5\u672c \u20ac')`, 'ZarvikInitReverse', ['id', '?? \x80'],
    'addon InitReverse function recieve deviceId is id device name is ?? \x80'],
  [`initReverse('plain', 'Desk 1')`, 'ZarvikInitReverse', ['plain', 'Desk 1'],
    'addon InitReverse function recieve deviceId is plain device name is Desk 1'],
  [`openReverse()`, 'ZarvikOpenReverse', [], 'addon OpenReverse function is called'],
  [`registerToReceiver('10.0.0.9')`, 'ZarvikRegisterToReceiver', ['10.0.0.9'],
    'addon RegistertoRceiver function receive target ip is 10.0.0.9'],
  [`registerToReceiver('h\u00f6st')`, 'ZarvikRegisterToReceiver', [utf8('h\u00f6st')],
    `addon RegistertoRceiver function receive target ip is ${utf8('h\u00f6st')}`],
  [`closeReverse()`, 'ZarvikCloseReverse', [], 'addon CloseReverse function is called'],
  [`restDeviceName('K\u00fcche \u2713')`, 'ZarvikRestDeviceName', ['K\xfcche ?'],
    'addon RestDeviceName is called ,receive device name is K\xfcche ?'],
  [`restDeviceName()`, 'ZarvikRestDeviceName', ['undefined'],
    'addon RestDeviceName is called ,receive device name is undefined'],
];

test('reverse-channel methods: what the library receives and the lines', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(0, 'log', () => {});
    // Errors of the library do not change what the methods return.
    for (const e of ['ZarvikInitReverse', 'ZarvikOpenReverse', 'ZarvikRegisterToReceiver',
      'ZarvikCloseReverse', 'ZarvikRestDeviceName']) sdk.setResult(e, -1);
    sdk.clearCalls();
    report('results', [${CASES.map(([call]) => `addon.${call}`).join(', ')}]);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(Array.from(r.value('results')), CASES.map(() => undefined));
  assert.deepStrictEqual(r.calls.map((c) => ({ fn: c.fn, args: c.args, mainThread: c.mainThread })),
    CASES.map(([, fn, args]) => ({ fn, args: [1, ...args.map((a) => hex(a, 'latin1'))], mainThread: true })));
  assert.deepStrictEqual(rawLines(r).slice(INIT_LINES), CASES.map(([, , , line]) => line));
});

test('after destroyControlManager the methods write their lines and call nothing', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(0, 'log', () => {});
    addon.destroyControlManager();
    sdk.clearCalls();
    addon.initReverse('id', 'B\u00fcro');
    addon.openReverse();
    addon.registerToReceiver('10.0.0.9');
    addon.closeReverse();
    addon.restDeviceName('B\u00fcro');
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.calls, []);
  assert.deepStrictEqual(rawLines(r).slice(INIT_LINES + 1), [
    'addon InitReverse function recieve deviceId is id device name is B\xfcro',
    'addon OpenReverse function is called',
    'addon RegistertoRceiver function receive target ip is 10.0.0.9',
    'addon CloseReverse function is called',
    'addon RestDeviceName is called ,receive device name is B\xfcro',
  ]);
});

test('createMouseControlSession and openReverseChannel return 0 and do nothing', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(0, 'log', () => {});
    sdk.clearCalls();
    report('results', [addon.createMouseControlSession(), addon.openReverseChannel()]);
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  assert.deepStrictEqual(r.value('results'), [0, 0]);
  assert.deepStrictEqual(r.calls, []);
  assert.strictEqual(r.lines.length, INIT_LINES);
});

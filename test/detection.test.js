// Receiver detection and probe: the detecting worker, the receiver objects
// delivered to the callback, the fields read within their sizes, and the
// record a probe hands the sender library.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { assertOk } = require('./support/child');
const { runWinScenario } = require('./support/scenario');

const noop = '() => {}';

// A 156-byte receiver record; fields are raw bytes, not NUL-ended unless given.
function record({ address = '', ip = '', port = 8190, name = '', reserved = '', ft = 0 }) {
  const b = Buffer.alloc(156);
  Buffer.from(address, 'latin1').copy(b, 0, 0, 64);
  Buffer.from(ip, 'latin1').copy(b, 64, 0, 16);
  b.writeUInt16LE(port, 80);
  Buffer.from(name, 'latin1').copy(b, 82, 0, 64);
  Buffer.from(reserved, 'latin1').copy(b, 146, 0, 6);
  b.writeUInt32LE(ft, 152);
  return b;
}
const asJs = (b) => `Buffer.from('${b.toString('hex')}', 'hex')`;
const utf8AsLatin1 = (s) => Buffer.from(s, 'utf8').toString('latin1');

test('a search runs on a worker and each receiver reaches the callback as {ip, name, ft}', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.setReceivers([{ ip: '192.168.1.20', name: 'Meeting Room', ft: 3 }]);
    sdk.setDelay('ZarvikStartServerDetecting', 100);
    sdk.clearCalls();
    const t0 = Date.now();
    report('result', addon.startServerDetecting((o) => report('found', [Object.keys(o), o])));
    report('blocked', Date.now() - t0 >= 100);
    await sleep(250);
    done();`);
  assertOk(r);
  assert.strictEqual(r.value('result'), 0);
  assert.strictEqual(r.value('blocked'), false);
  const [call] = r.callsTo('ZarvikStartServerDetecting');
  assert.deepStrictEqual(call.args, [1]);
  assert.strictEqual(call.mainThread, false);
  assert.deepStrictEqual(r.values('found'),
    [[['ip', 'name', 'ft'], { ip: '192.168.1.20', name: 'Meeting Room', ft: 3 }]]);
  assert.strictEqual(r.lines[r.lines.length - 1], ' info is 192.168.1.20,name is Meeting Room');
});

// [record, delivered object, line]
const FIELDS = [
  // Full fields without a NUL: read whole, never past the field.
  [record({ ip: '1'.repeat(16), port: 0x4141, name: 'N'.repeat(64), reserved: 'XXXXXX', ft: 4294967295 }),
    { ip: '1'.repeat(16), name: 'N'.repeat(64), ft: 4294967295 },
    ` info is ${'1'.repeat(16)},name is ${'N'.repeat(64)}`],
  // Bytes after a NUL are not part of the text.
  [record({ ip: '10.0.0.1\0zzzzzzz', name: 'Desk\0hidden', ft: 2147483648 }),
    { ip: '10.0.0.1', name: 'Desk', ft: 2147483648 }, ' info is 10.0.0.1,name is Desk'],
  // Names are UTF-8.
  [record({ ip: '10.0.0.9', name: utf8AsLatin1('Besprechungsraum \u00dc \u4f1a\u8b70\u5ba4') }),
    { ip: '10.0.0.9', name: 'Besprechungsraum \u00dc \u4f1a\u8b70\u5ba4', ft: 0 },
    ` info is 10.0.0.9,name is ${'Besprechungsraum \u00dc \u4f1a\u8b70\u5ba4'}`],
  // An empty record.
  [record({}), { ip: '', name: '', ft: 0 }, ' info is ,name is '],
];

test('receiver fields are read within their sizes', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.setAutoReports(false);
    addon.startServerDetecting((o) => report('found', o));
    for (const info of [${FIELDS.map(([b]) => asJs(b)).join(', ')}]) {
      sdk.fire('OnServerFound', info);
      sdk.waitFires();
      await sleep(30);
    }
    done();`);
  assertOk(r);
  assert.deepStrictEqual(r.values('found'), FIELDS.map(([, o]) => o));
  assert.deepStrictEqual(r.lines.slice(5), FIELDS.map(([, , line]) => line));
});

test('receivers reported before the loop turns give one call with the latest', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.setAutoReports(false);
    addon.startServerDetecting((o) => report('found', o));
    sdk.fire('OnServerFound', { ip: '10.0.0.1', name: 'First', ft: 1 });
    sdk.waitFires();
    sdk.fire('OnServerFound', { ip: '10.0.0.2', name: 'Second', ft: 2 });
    sdk.waitFires();
    await sleep(50);
    // Many threads at once: every delivery is one whole receiver.
    sdk.fire('OnServerFound', { ip: '10.0.0.3', name: 'Burst', ft: 3 }, { threads: 4, times: 200 });
    sdk.waitFires();
    await sleep(50);
    done();`);
  assertOk(r);
  const found = r.values('found');
  assert.deepStrictEqual(found, [
    { ip: '10.0.0.2', name: 'Second', ft: 2 },
    { ip: '10.0.0.3', name: 'Burst', ft: 3 },
  ]);
  assert.strictEqual(r.lines.filter((l) => l === ' info is 10.0.0.3,name is Burst').length, 800);
});

test('startServerDetecting registers before the SDK test; later searches move receivers to their callback', async () => {
  const r = await runWinScenario(`
    sdk.setAutoReports(false);
    sdk.setDelay('ZarvikStartServerDetecting', 300);  // searches overlap
    report('before', addon.startServerDetecting((o) => report('f', o.name)));
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.fire('OnServerFound', { ip: '10.0.0.1', name: 'one' }); sdk.waitFires();
    await sleep(30);
    report('second', addon.startServerDetecting((o) => report('g', o.name)));
    sdk.fire('OnServerFound', { ip: '10.0.0.1', name: 'two' }); sdk.waitFires();
    await sleep(30);
    report('third', addon.startServerDetecting((o) => report('h', o.name)));
    report('stop', addon.stopServerDetecting());
    sdk.fire('OnServerFound', { ip: '10.0.0.1', name: 'three' }); sdk.waitFires();
    await sleep(30);
    done();`);
  assertOk(r);
  assert.deepStrictEqual([r.value('before'), r.value('second'), r.value('third'), r.value('stop')], [-1, 0, 0, 0]);
  assert.deepStrictEqual(r.values('f'), ['one']);
  assert.deepStrictEqual(r.values('g'), ['two']);
  assert.deepStrictEqual(r.values('h'), ['three']);
  // One worker per search with the SDK, none before it.
  assert.deepStrictEqual(r.callsTo('ZarvikStartServerDetecting').map((c) => [c.args, c.mainThread]),
    [[[1], false], [[1], false]]);
  const threads = r.callsTo('ZarvikStartServerDetecting').map((c) => c.thread);
  assert.notStrictEqual(threads[0], threads[1]);
  assert.deepStrictEqual(r.callsTo('ZarvikStopServerDetecting').map((c) => [c.args, c.mainThread]), [[[1], true]]);
});

test('a receiver reported before any startServerDetecting is logged and never delivered', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.setAutoReports(false);
    sdk.fire('OnServerFound', { ip: '10.0.0.7', name: 'Early' }); sdk.waitFires();
    await sleep(30);
    addon.startServerDetecting((o) => report('found', o));
    await sleep(50);
    done();`);
  assertOk(r);
  assert.ok(r.lines.includes(' info is 10.0.0.7,name is Early'));
  assert.deepStrictEqual(r.values('found'), []);
});

const zeros = (n) => '00'.repeat(n);
const textField = (s, size) => Buffer.from(s).toString('hex') + zeros(size - s.length);
// [address, bytes of the record passed: 64 address, 16 ip, port, rest]
const PROBES = [
  ['192.168.1.20', textField('192.168.1.20', 64) + textField('192.168.1.20', 16) + 'fe1f' + zeros(74)],
  ['a'.repeat(20), textField('a'.repeat(20), 64) + textField('a'.repeat(15), 16) + 'fe1f' + zeros(74)],
  ['b'.repeat(70), textField('b'.repeat(63), 64) + textField('b'.repeat(15), 16) + 'fe1f' + zeros(74)],
  ['', zeros(80) + 'fe1f' + zeros(74)],
];

test('probe hands the library a zero-filled record with the address and port 8190, and never calls back', async () => {
  const r = await runWinScenario(`
    addon.initQXSdk(1, 'logs', ${noop});
    sdk.setResult('ZarvikProbe', -9);
    sdk.clearCalls();
    const results = [];
    for (const ip of ${JSON.stringify(PROBES.map(([ip]) => ip))}) {
      results.push(addon.probe(ip, () => report('called', ip)));
    }
    report('results', results);
    await sleep(100);  // the stand-in answers each probe on a thread of its own
    done();`);
  assertOk(r);
  assert.deepStrictEqual(r.value('results'), PROBES.map(() => 0));
  assert.deepStrictEqual(r.callsTo('ZarvikProbe').map((c) => c.args[1].bytes), PROBES.map(([, bytes]) => bytes));
  assert.ok(r.callsTo('ZarvikProbe').every((c) => c.args[0] === 1 && c.mainThread));
  assert.deepStrictEqual(r.values('called'), []);
  // The answers arrive while no search callback is registered: logged only.
  assert.ok(r.lines.includes(' info is 192.168.1.20,name is Stand-in Receiver at 192.168.1.20'));
});

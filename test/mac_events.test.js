// macOS session events: the connection-status mapping with its Logger and
// system-log lines, fullscreen, heartbeat and reverse requests, and how
// posts merge before the JavaScript thread delivers them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario, assertClean } = require('./support/mac_scenario');

// A Logger line of the bridge's source file: numbers not zero-padded.
const STAMP = String.raw`\[\d{4}/[1-9]\d?/[1-9]\d? (?:0|[1-9]\d?):(?:0|[1-9]\d?):(?:0|[1-9]\d?)\] \[DEBUG\]:`;
const SOURCE = '../src/mac/zarvik_project_lib_mac_imp.mm';
function loggerText(line) {
  const m = new RegExp(`^${STAMP}(.*)$`).exec(line);
  return m ? m[1] : `not a Logger line: ${line}`;
}

const SESSION = `
  addon.initQXSdk(0, tmp, () => {});
  let current;
  addon.startZarvikSession('10.0.0.2', 8190, '', 0,
    (v) => report('end', [current, v]), (v) => report('login', [current, v]),
    (v) => report('update', [current, v]));`;

test('connection statuses map to end and login codes, with their log lines', async () => {
  // status, callback, code; 2^32 + 3 counts by its low 32 bits.
  const table = [[0, 'end', -3], [1], [2, 'end', -14], [3, 'login', 0], [4, 'end', 1],
    [5, 'login', -6], [6, 'login', -14], [7, 'login', -15], [8, 'login', -16], [9, 'end', 2],
    [10], [-1], [-2147483648], [2 ** 32 + 3, 'login', 0]];
  const r = await runMacScenario(`${SESSION}
    for (const status of ${JSON.stringify(table.map((row) => row[0]))}) {
      current = status;
      fw.fire('dravoConnectStatus:', status);
      fw.waitFires();
      await sleep(30);
    }
    done();`);
  assertClean(r);
  const calls = (name) => table.filter((row) => row[1] === name).map(([s, , code]) => [s, code]);
  assert.deepStrictEqual(r.values('end'), calls('end'));
  assert.deepStrictEqual(r.values('login'), calls('login'));
  assert.deepStrictEqual(r.values('update'), []);

  const low32 = (s) => s | 0;
  const expected = [`${SOURCE}(324): --------------------------have premission`];
  for (const [status, name, code] of table) {
    expected.push(`${SOURCE}(447): OnZarvikSessionStatus status:${low32(status)}`);
    if (name === 'end') expected.push(`${SOURCE}(81): OnZarvikSessionEnd error:${code}`);
  }
  assert.deepStrictEqual(r.lines.map(loggerText), expected);
  assert.deepStrictEqual(r.systemLog, table.map(([s]) => `connect Status:${low32(s)}`));
});

test('statuses reported before the loop turns merge into the latest per callback', async () => {
  const r = await runMacScenario(`${SESSION}
    current = 'first';
    // One after the other, with the JavaScript thread held meanwhile.
    for (const s of [5, 7]) {
      fw.fire('dravoConnectStatus:', s);
      fw.waitFires();
    }
    await sleep(50);
    current = 'second';
    for (const s of [0, 3]) {
      fw.fire('dravoConnectStatus:', s);
      fw.waitFires();
    }
    await sleep(50);
    done();`);
  assertClean(r);
  assert.deepStrictEqual(r.values('login'), [['first', -15], ['second', 0]]);
  assert.deepStrictEqual(r.values('end'), [['second', -3]]);
});

test('fullscreen, heartbeat lost and recovered reach their callbacks', async () => {
  const r = await runMacScenario(`${SESSION}
    const step = async (name, method, value) => {
      current = name;
      fw.fire(method, value);
      fw.waitFires();
      await sleep(30);
    };
    await step('fullscreen 2', 'dravoFullScreenStatus:', 2);
    await step('fullscreen 0', 'dravoFullScreenStatus:', 0);
    addon.detectOnCallUpdate((v) => report('detect', [current, v]));
    await step('fullscreen -7', 'dravoFullScreenStatus:', -7);
    // Dropped: nothing registered yet, and nothing later either.
    await step('lost 4', 'dravoHeartbeatLostCount:', 4);
    report('register', String(addon.detectSessionHeartBeatLost((v) => report('lost', [current, v]))));
    await step('after registering', 'dravoConnectStatus:', 1);
    await step('lost 5', 'dravoHeartbeatLostCount:', 5);
    await step('recovered', 'dravoCtrlSessionConnRecovered', 0);
    addon.detectSessionHeartbeatRecovered((v) => report('recovered', [current, v]));
    await step('recovered', 'dravoCtrlSessionConnRecovered', 0);
    done();`);
  assertClean(r);
  assert.deepStrictEqual(r.values('update'), [['fullscreen 2', true], ['fullscreen 0', false]]);
  assert.deepStrictEqual(r.values('detect'), [['fullscreen -7', true]]);
  assert.strictEqual(r.value('register'), 'undefined');
  assert.deepStrictEqual(r.values('lost'), [['lost 5', 5]]);
  assert.deepStrictEqual(r.values('recovered'), [['recovered', 1]]);
  assert.deepStrictEqual(r.lines.filter((l) => !l.startsWith('[')), ['fullscreen status is 2',
    'fullscreen status is 0', 'fullscreen status is -7', 'heartbeat lost count is 4',
    'heartbeat lost count is 5']);
  assert.deepStrictEqual(r.lines.filter((l) => l.startsWith('[')).map(loggerText), [
    `${SOURCE}(324): --------------------------have premission`,
    `${SOURCE}(447): OnZarvikSessionStatus status:1`]);
  assert.deepStrictEqual(r.systemLog,
    ['detect heartbeat lost', 'connect Status:1', 'detect heartbeat lost']);
});

test('a reverse request reaches the function of initQXSdk; name and PIN stay out of the logs', async () => {
  const r = await runMacScenario(`
    addon.initQXSdk(0, tmp, (o) => report('reverse', o));
    fw.fireReverse(['10.0.0.2', '10.0.0.3', 'Salle de réunion', null]);
    fw.waitFires();
    await sleep(50);
    // Bytes that are not UTF-8 arrive as nil.
    fw.fireReverse([Buffer.from([0xff, 0xfe]), '', 'Room', '4321']);
    fw.waitFires();
    await sleep(50);
    done();`);
  assertClean(r);
  assert.deepStrictEqual(r.values('reverse'), [
    { receiverIp1: '10.0.0.2', receiverIp2: '10.0.0.3', targetName: 'Salle de réunion', targetPinCode: '' },
    { receiverIp1: '', receiverIp2: '', targetName: 'Room', targetPinCode: '4321' },
  ]);
  assert.deepStrictEqual(r.stdoutBytes, Buffer.from(
    '回调参数为：IP1 is 10.0.0.2,ip2 is 10.0.0.3\n回调参数为：IP1 is ,ip2 is \n', 'utf8'));
  assert.deepStrictEqual(r.systemLog, ['开始拉流收藏功能', '开始拉流收藏功能']);
  assert.ok(!/réunion|Room|4321/.test(r.stderr), r.stderr);
});

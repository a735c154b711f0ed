// macOS methods with nothing of their own to drive: fixed results, no
// message, no line, callbacks dropped uncalled; and the reverse-channel,
// device-name and AirPlay-proxy messages, the same before and after
// initQXSdk.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runMacScenario, assertClean } = require('./support/mac_scenario');

const cb = (name) => `() => report('called', '${name}')`;

// call, its JavaScript result (String of it); the eleven methods the macOS
// build gives no behaviour of its own are among them.
const FIXED = [
  ['getScreenCount()', '1'],
  ['setScreen(2)', 'undefined'],
  ['getAudioDeviceCount()', '0'],
  ['getAudioDeviceName(0)', ''],
  ['selectAudioDevice(1)', 'undefined'],
  ['selectWindow(7)', '0'],
  ['asyncGetWindowList(tmp, ' + cb('asyncGetWindowList') + ')', 'undefined'],
  ['deleteIcoFile(tmp + "/*")', 'undefined'],
  ['addVirtualMonitor()', '0'],
  ['asyncAddVirtualMonitor(' + cb('asyncAddVirtualMonitor') + ')', 'undefined'],
  ['removeVirtualMonitor()', '0'],
  ['getVirtualMonitor()', '0'],
  ['detectIsOsSupported()', '0'],
  ['enableDriver()', '0'],
  ['disableDriver()', '0'],
  ['installDriver()', '0'],
  ['unInstallDriver()', '0'],
  ['startListenScreenLockEvent(' + cb('startListenScreenLockEvent') + ')', 'undefined'],
  ['getWindowCount()', '0'],
  ['setLogPosition(1, tmp)', 'undefined'],
  ['forceExtendMonitor()', '0'],
  ['forceRestoreMonitor()', '0'],
  ['stopServerDetecting()', '0'],
  ['startServerDetecting(' + cb('startServerDetecting') + ')', '0'],
  ['findConfigurationData(3)', '0'],
  ['asyncQueryDriverVersion(' + cb('asyncQueryDriverVersion') + ')', 'undefined'],
  ['asyncForceRestoreMonitor()', '0'],
  ['createMouseControlSession()', '0'],
  ['probe("10.0.0.2", ' + cb('probe') + ')', '0'],
];

for (const when of ['before', 'after']) {
  test(`fixed results ${when} initQXSdk: nothing sent, written or called`, async () => {
    const r = await runMacScenario(`
      require('fs').writeFileSync(tmp + '/1.png', 'icon');
      ${when === 'after' ? 'addon.initQXSdk(0, tmp, () => {}); fw.clearMessages();' : ''}
      for (const call of ${JSON.stringify(FIXED.map((c) => c[0]))}) {
        report('result', String(eval('addon.' + call)));
      }
      report('list', addon.getWindowList(tmp));
      report('version', addon.queryDriverVersion());
      report('sent', fw.messages().length);
      report('icon', require('fs').existsSync(tmp + '/1.png'));
      await sleep(100);
      done();`);
    assertClean(r);
    assert.deepStrictEqual(r.values('result'), FIXED.map((c) => c[1]));
    assert.deepStrictEqual(r.value('list'), { windowCount: 0, windowObjArray: [] });
    assert.strictEqual(r.value('version'), '');
    assert.strictEqual(r.value('sent'), 0);
    assert.strictEqual(r.value('icon'), true);
    assert.deepStrictEqual(r.values('called'), []);
    // The core's own lines of getWindowList and queryDriverVersion only.
    assert.deepStrictEqual(r.lines, ['windowCount = 0', 'addon get driver version is ']);
  });
}

test('destroyControlManager writes its line and sends nothing', async () => {
  const r = await runMacScenario(`
    addon.initQXSdk(0, tmp, () => {});
    fw.clearMessages();
    report('result', String(addon.destroyControlManager()));
    report('sent', fw.messages().length);
    done();`);
  assertClean(r);
  assert.strictEqual(r.value('result'), 'undefined');
  assert.strictEqual(r.value('sent'), 0);
  assert.deepStrictEqual(r.stdoutBytes, Buffer.from('addon DestroyControlManager function is called\n'));
});

// call, JavaScript result, messages sent
const REVERSE = [
  ['initReverse("", "")', 'undefined',
    ['QXMouseControlInterface CreateMouseControlSessionWithDeviceID:andDeviceName: "" ""']],
  ['initReverse("dev-1", "Büro 会议室")', 'undefined',
    ['QXMouseControlInterface CreateMouseControlSessionWithDeviceID:andDeviceName: "dev-1" "Büro 会议室"']],
  ['openReverse()', 'undefined', ['QXMouseControlInterface OpenReverseChannel']],
  ['openReverseChannel()', '0', ['QXMouseControlInterface OpenReverseChannel']],
  ['registerToReceiver("10.0.0.2")', 'undefined',
    ['QXMouseControlInterface registertoReceiverWithIP:andPort: "10.0.0.2" 8186']],
  ['closeReverse()', 'undefined',
    ['QXMouseControlInterface closeReverseChannel', 'QXMouseControlInterface destorySession']],
  ['restDeviceName("Neuer Name ü")', 'undefined',
    ['QXMouseControlInterface resetDeviceName: "Neuer Name ü"']],
  ['startConfigAirplayProxyConfiger("cfg=1", "Salle 会议")', 'undefined',
    ['QXDravoInterface startConfigAirplayProxyConfiger:withDeviceName: "cfg=1" "Salle 会议"']],
  ['startAirplayProxy()', 'undefined', ['QXDravoInterface startAirplayProxy']],
  ['stopAirplayProxy()', 'undefined', ['QXDravoInterface stopAirplayProxy']],
];

for (const when of ['before', 'after']) {
  test(`reverse channel and AirPlay proxy messages ${when} initQXSdk`, async () => {
    const r = await runMacScenario(`
      const sent = () => fw.messages().map((m) =>
        [m.to, m.msg, ...m.args.map((a) => JSON.stringify(a))].join(' '));
      ${when === 'after' ? 'addon.initQXSdk(0, tmp, () => {});' : ''}
      for (const call of ${JSON.stringify(REVERSE.map((c) => c[0]))}) {
        fw.clearMessages();
        report('result', String(eval('addon.' + call)));
        report('sent', sent());
      }
      done();`);
    assertClean(r);
    assert.deepStrictEqual(r.values('result'), REVERSE.map((c) => c[1]));
    assert.deepStrictEqual(r.values('sent'), REVERSE.map((c) => c[2]));
    // Two fixed pieces, nothing between them for empty texts.
    assert.deepStrictEqual(r.stdoutBytes, Buffer.from('addon ------------- deviceId is , deviceName is \n' +
      'addon ------------- deviceId is dev-1, deviceName is Büro 会议室\n', 'utf8'));
  });
}

// Every Windows method without a loaded sender library: before initQXSdk,
// and after an initQXSdk that found no library. Each returns its fixed
// value and writes only its own lines.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { runNode } = require('./support/child');
const { ADDONS, windowsPath } = require('./support/addons');

const noop = '() => {}';
// [method, arguments (source), JavaScript result, lines written]
const CASES = [
  ['startListenScreenLockEvent', noop, undefined, []],
  ['startZarvikSession', `'10.0.0.2', 8190, 'pw', 1, ${noop}, ${noop}, ${noop}`, undefined, []],
  ['stopZarvikSession', '', -1, []],
  ['setMirrorMode', '1', -1, []],
  ['getScreenCount', '', 0, []],
  ['setScreen', '1', undefined, []],
  ['getAudioDeviceCount', '', 0, []],
  ['getAudioDeviceName', '0', '', []],
  ['selectAudioDevice', '1', undefined, []],
  ['setTransformMode', '1', undefined, []],
  ['setLogPosition', `1, 'log'`, undefined, []],
  ['findConfigurationData', '1', -1, []],
  ['getMirrorConfigurationData', '', undefined, []],
  ['requestFullscreen', '', -1, []],
  ['exitFullscreen', '', -1, []],
  ['selectImageQuality', '1', undefined, []],
  ['startServerDetecting', noop, -1, []],
  ['stopServerDetecting', '', -1, []],
  ['probe', `'192.168.1.20', ${noop}`, -1, []],
  ['createMouseControlSession', '', 0, []],
  ['openReverseChannel', '', 0, []],
  ['initReverse', `'dev-1', 'B\u00fcro'`,
    undefined, ['addon InitReverse function recieve deviceId is dev-1 device name is B\ufffdro']],
  ['openReverse', '', undefined, ['addon OpenReverse function is called']],
  ['registerToReceiver', `'10.0.0.9'`, undefined,
    ['addon RegistertoRceiver function receive target ip is 10.0.0.9']],
  ['closeReverse', '', undefined, ['addon CloseReverse function is called']],
  ['restDeviceName', `'desk'`, undefined,
    ['addon RestDeviceName is called ,receive device name is desk']],
  ['selectWindow', '3', -1, []],
  ['getWindowList', `'icons\\\\'`, { windowCount: -1, windowObjArray: [] }, ['windowCount = -1']],
  ['getWindowCount', '', -1, []],
  ['asyncGetWindowList', `'icons\\\\', ${noop}`, undefined, []],
  ['startConfigAirplayProxyConfiger', `'c', 'd'`, undefined, []],
  ['startAirplayProxy', '', undefined, []],
  ['stopAirplayProxy', '', undefined, []],
  ['addVirtualMonitor', '', 0, []],
  ['asyncAddVirtualMonitor', noop, undefined, []],
  ['removeVirtualMonitor', '', 0, []],
  ['queryDriverVersion', '', '', ['addon get driver version is ']],
  ['asyncQueryDriverVersion', noop, undefined, []],
  ['getVirtualMonitor', '', -1, []],
  ['forceExtendMonitor', '', -1, ['ForceExtendMonitor']],
  ['forceRestoreMonitor', '', -1, []],
  ['asyncForceRestoreMonitor', '', -1, []],
  ['detectIsOsSupported', '', 1, []],
  ['enableDriver', '', 1, []],
  ['disableDriver', '', 1, []],
  ['installDriver', '', 1, []],
  ['unInstallDriver', '', 1, []],
  ['setSignallingTransferProtocalParams', '3, 5, 7', -1, []],
  ['startHeartbeatMechanism', '', -1, []],
  ['stopHeartbeatMechanism', '', -1, []],
  ['detectSessionHeartBeatLost', noop, undefined, []],
  ['detectSessionHeartbeatRecovered', noop, undefined, []],
  ['enableKeyFrameRequest', '', undefined, []],
  ['disableKeyFrameRequest', '', undefined, []],
  ['detectOnCallUpdate', noop, undefined, []],
  ['customVideoEncodeProperty', '2, 4000, 50', -1, []],
  ['destroyControlManager', '', undefined, ['addon DestroyControlManager function is called']],
];

// Runs every case in one process; stdout is split by marker lines.
async function runCases(initFirst) {
  const calls = CASES.map(([method, args], i) =>
    `require('fs').writeSync(1, '#${i}\\n'); report(${i}, addon.${method}(${args}));`).join('\n');
  const r = await runNode(`
    const addon = require(${JSON.stringify(ADDONS.win)});
    ${initFirst ? "addon.initQXSdk(7, 'logs', () => {});" : ''}
    ${calls}
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  const byCase = {};
  let current = 'init';
  for (const line of r.lines) {
    if (/^#\d+$/.test(line)) current = Number(line.slice(1));
    else (byCase[current] = byCase[current] || []).push(line);
  }
  return { r, byCase };
}

for (const initFirst of [false, true]) {
  test(`every method returns its value without SDK (${initFirst ? 'after a failed initQXSdk' : 'before initQXSdk'})`, async () => {
    const { r, byCase } = await runCases(initFirst);
    CASES.forEach(([method, , expected, lines], i) => {
      assert.deepStrictEqual(r.value(i), expected, method);
      assert.deepStrictEqual(byCase[i] || [], lines, method);
    });
    if (initFirst) {
      assert.deepStrictEqual(byCase.init, [
        'set transform mode is 7',
        `path = ${windowsPath(r.cwd)}\\QXSDK\\windows\\lib_32`,
        'dll = 0',
      ]);
    }
  });
}

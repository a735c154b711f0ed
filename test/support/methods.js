// The addon's 59 methods in registration order, each with plain arguments
// (source text, evaluated in the scenario) and what the Windows bridge
// gives without a loaded sender library: its result and the lines it
// writes. initQXSdk and deleteIcoFile have no such value: the one loads the
// library, the other works on the files whatever the library.
'use strict';

const noop = '() => {}';
const VARIES = Symbol('no value without the library');

// [method, arguments, result without SDK, lines written without SDK]
const TABLE = [
  ['startListenScreenLockEvent', noop, undefined, []],
  ['initQXSdk', `7, 'logs', ${noop}`, VARIES, VARIES],
  ['startZarvikSession', `'10.0.0.2', 8190, 'pw', 1, ${noop}, ${noop}, ${noop}`, undefined, []],
  ['stopZarvikSession', '', -1, []],
  ['setMirrorMode', '1', -1, []],
  ['getScreenCount', '', 0, []],
  ['setScreen', '1', undefined, []],
  ['getAudioDeviceCount', '', 0, []],
  ['getAudioDeviceName', '0', '', []],
  ['selectAudioDevice', '1', undefined, []],
  ['setTransformMode', '1', undefined, []],
  ['destroyControlManager', '', undefined, ['addon DestroyControlManager function is called']],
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
  // The name is not ANSI: the line shows how it was converted.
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
  ['deleteIcoFile', `'icons\\\\*.png'`, VARIES, VARIES],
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
];

const METHODS = TABLE.map(([name]) => name);

// The 57 methods with a value without SDK, destroyControlManager last: run
// in this order with the library loaded, every other one still reaches it.
const WITHOUT_SDK = [
  ...TABLE.filter(([name, , value]) => value !== VARIES && name !== 'destroyControlManager'),
  TABLE.find(([name]) => name === 'destroyControlManager'),
];

module.exports = { TABLE, METHODS, WITHOUT_SDK };

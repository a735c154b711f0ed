// Paths of the built addons and the method table they share.
'use strict';
const path = require('path');

const root = path.join(__dirname, '..', '..');
const release = path.join(root, 'build', 'Release');

const ADDONS = {
  // The sanitizer runs point them at instrumented builds.
  win: process.env.ZARVIK_ADDON_WIN || path.join(release, 'zarvik_project_addon.node'),
  mac: process.env.ZARVIK_ADDON_MAC || path.join(release, 'zarvik_project_addon_mac.node'),
};

// The 59 methods in registration order.
const METHODS = [
  'startListenScreenLockEvent', 'initQXSdk', 'startZarvikSession', 'stopZarvikSession',
  'setMirrorMode', 'getScreenCount', 'setScreen', 'getAudioDeviceCount', 'getAudioDeviceName',
  'selectAudioDevice', 'setTransformMode', 'destroyControlManager', 'setLogPosition',
  'findConfigurationData', 'getMirrorConfigurationData', 'requestFullscreen', 'exitFullscreen',
  'selectImageQuality', 'startServerDetecting', 'stopServerDetecting', 'probe',
  'createMouseControlSession', 'openReverseChannel', 'initReverse', 'openReverse',
  'registerToReceiver', 'closeReverse', 'restDeviceName', 'selectWindow', 'getWindowList',
  'deleteIcoFile', 'getWindowCount', 'asyncGetWindowList', 'startConfigAirplayProxyConfiger',
  'startAirplayProxy', 'stopAirplayProxy', 'addVirtualMonitor', 'asyncAddVirtualMonitor',
  'removeVirtualMonitor', 'queryDriverVersion', 'asyncQueryDriverVersion', 'getVirtualMonitor',
  'forceExtendMonitor', 'forceRestoreMonitor', 'asyncForceRestoreMonitor', 'detectIsOsSupported',
  'enableDriver', 'disableDriver', 'installDriver', 'unInstallDriver',
  'setSignallingTransferProtocalParams', 'startHeartbeatMechanism', 'stopHeartbeatMechanism',
  'detectSessionHeartBeatLost', 'detectSessionHeartbeatRecovered', 'enableKeyFrameRequest',
  'disableKeyFrameRequest', 'detectOnCallUpdate', 'customVideoEncodeProperty',
];

// A POSIX path as the Win32 layer shows it to the bridge.
function windowsPath(posixPath) {
  return `Z:${posixPath.replace(/\//g, '\\')}`;
}

module.exports = { ADDONS, METHODS, root, release, windowsPath };

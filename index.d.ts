// Types of the addon's 59 methods and of the objects its callbacks receive.
// No method throws; see README.md for results without the SDK and on macOS.
// The addon keeps the event loop alive (Windows: once a callback is
// registered; macOS: from load on), so a script ends with process.exit().

/** One shareable window of a window list. */
export interface WindowObject {
  windowId: number;
  windowTitle: string;
  /** Bytes of the window's icon (the size of its icon file). */
  windowIconSize: number;
}

/** A window list: the result of getWindowList, the argument of asyncGetWindowList's callback. */
export interface WindowListObject {
  /** The number of windows, at most 50; -1 on Windows without the SDK. */
  windowCount: number;
  /** One element per window; empty when windowCount is 0 or less. */
  windowObjArray: WindowObject[];
}

/** A receiver found by startServerDetecting (Windows). */
export interface ServerInfoObject {
  ip: string;
  name: string;
  /** Passed on from the SDK unchanged, an unsigned 32-bit number. */
  ft: number;
}

/** A receiver's request on the reverse channel, given to initQXSdk's callback. */
export interface ReverseNotifyObject {
  receiverIp1: string;
  receiverIp2: string;
  targetName: string;
  targetPinCode: string;
}

export function startListenScreenLockEvent(onScreenLock: (locked: boolean) => void): void;
export function initQXSdk(transMode: number, logDirectory: string,
  onReverseNotify: (request: ReverseNotifyObject) => void): void;
/** flags bit 0: heartbeat; bit 1 (macOS): key-frame requests with frame dropping. */
export function startZarvikSession(receiverIp: string, port: number, password: string, flags: number,
  onCallEnd: (errorCode: number) => void, onLoginStatus: (status: number) => void,
  onCallUpdate: (fullscreen: boolean) => void): void;
export function stopZarvikSession(): number;
export function setMirrorMode(mode: number): number;
export function getScreenCount(): number;
export function setScreen(screen: number): void;
export function getAudioDeviceCount(): number;
/** The device's name, or "" when there is none. */
export function getAudioDeviceName(index: number): string;
export function selectAudioDevice(index: number): void;
export function setTransformMode(transMode: number): void;
export function destroyControlManager(): void;
export function setLogPosition(value: number, text: string): void;
export function findConfigurationData(value: number): number;
/** Does nothing. */
export function getMirrorConfigurationData(): void;
export function requestFullscreen(): number;
export function exitFullscreen(): number;
export function selectImageQuality(quality: number): void;
export function startServerDetecting(onServerFound: (receiver: ServerInfoObject) => void): number;
export function stopServerDetecting(): number;
/** The callback is never called: on Windows an answering receiver reaches startServerDetecting's callback. */
export function probe(receiverIp: string, callback?: () => void): number;
export function createMouseControlSession(): number;
export function openReverseChannel(): number;
export function initReverse(deviceId: string, deviceName: string): void;
export function openReverse(): void;
export function registerToReceiver(receiverIp: string): void;
export function closeReverse(): void;
export function restDeviceName(deviceName: string): void;
export function selectWindow(windowId: number): number;
/** iconFolder is the text put before "<windowId>.png"; getWindowList itself writes no file. */
export function getWindowList(iconFolder: string): WindowListObject;
/** Deletes the files that a wildcard pattern such as C:\icons\*.png matches (Windows). */
export function deleteIcoFile(pattern: string): void;
export function getWindowCount(): number;
/** Writes one icon file per window, named iconFolder + windowId + ".png" (Windows). */
export function asyncGetWindowList(iconFolder: string, onWindowList: (list: WindowListObject) => void): void;
export function startConfigAirplayProxyConfiger(config: string, deviceName: string): void;
export function startAirplayProxy(): void;
export function stopAirplayProxy(): void;
export function addVirtualMonitor(): number;
export function asyncAddVirtualMonitor(onResult: (result: number) => void): void;
export function removeVirtualMonitor(): number;
/** The driver's version, or "" when there is none. */
export function queryDriverVersion(): string;
/** The callback is never called: the version goes to the log only. */
export function asyncQueryDriverVersion(callback?: () => void): void;
export function getVirtualMonitor(): number;
export function forceExtendMonitor(): number;
export function forceRestoreMonitor(): number;
export function asyncForceRestoreMonitor(): number;
export function detectIsOsSupported(): number;
export function enableDriver(): number;
export function disableDriver(): number;
export function installDriver(): number;
export function unInstallDriver(): number;
export function setSignallingTransferProtocalParams(heartbeatAttempts: number, heartbeatInterval: number,
  third: number): number;
export function startHeartbeatMechanism(): number;
export function stopHeartbeatMechanism(): number;
export function detectSessionHeartBeatLost(onHeartbeatLost: (count: number) => void): void;
/** The callback receives 1. */
export function detectSessionHeartbeatRecovered(onHeartbeatRecovered: (value: number) => void): void;
export function enableKeyFrameRequest(): void;
export function disableKeyFrameRequest(): void;
export function detectOnCallUpdate(onCallUpdate: (fullscreen: boolean) => void): void;
/** bitRate: on macOS in thousands (× 1000, held to the 32-bit range); frameRateType 0-3 gives 10, 15, 25, 30 fps on Windows. */
export function customVideoEncodeProperty(frameRateType: number, bitRate: number, gop: number): number;

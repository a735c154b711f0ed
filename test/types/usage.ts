// Compiled against the package's typings by typings.test.js (tsc --noEmit):
// the casting road as an app writes it, and misuses the types must refuse.
import * as addon from '../..';
import { ReverseNotifyObject, ServerInfoObject, WindowListObject } from '../..';

const seen: string[] = [];
addon.initQXSdk(0, 'C:\\logs', (request: ReverseNotifyObject) => {
  seen.push(request.receiverIp1, request.receiverIp2, request.targetName, request.targetPinCode);
});
const started: number = addon.startServerDetecting((receiver: ServerInfoObject) => {
  seen.push(`${receiver.name} ${receiver.ip} ${receiver.ft.toFixed(0)}`);
});
addon.probe('192.168.1.30');
addon.startZarvikSession('192.168.1.20', 8190, '', 1,
  (errorCode) => seen.push(errorCode.toFixed(0)),
  (status) => seen.push(status.toFixed(0)),
  (fullscreen) => seen.push(fullscreen ? 'on' : 'off'));
const screens: number = addon.getScreenCount();
const name: string = addon.getAudioDeviceName(0);
const list: WindowListObject = addon.getWindowList('C:\\icons\\');
const titles: string[] = list.windowObjArray.map((w) => `${w.windowId} ${w.windowTitle} ${w.windowIconSize}`);
addon.asyncGetWindowList('C:\\icons\\', (l) => seen.push(String(l.windowCount)));
const version: string = addon.queryDriverVersion();
const stopped: number = addon.stopZarvikSession();
addon.destroyControlManager();
seen.push(String(started + screens + stopped), name, version, ...titles);

// @ts-expect-error the session's result does not reach JavaScript
const noResult: number = addon.startZarvikSession('192.168.1.20', 8190, '', 1, () => {}, () => {}, () => {});
// @ts-expect-error fullscreen events carry a boolean
addon.detectOnCallUpdate((fullscreen: number) => seen.push(String(fullscreen)));
// @ts-expect-error a receiver has no port property
addon.startServerDetecting((receiver) => receiver.port);
// @ts-expect-error no such method
addon.startSession();
seen.push(String(noResult));

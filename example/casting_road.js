// The casting road, run by main_road.js in its own process: every call and
// every callback as one line on fd 3, while the addon's own diagnostic
// lines go to this process's stdout (a log file).
// Usage: node casting_road.js [--mac]   (cwd: the work folder)
'use strict';
const fs = require('fs');
const path = require('path');
const { openReceiver, openMacReceiver } = require('./receiver');

const OUT = (() => {
  try {
    fs.fstatSync(3);
    return 3;
  } catch (e) {
    return 2;  // run on its own: the lines go to stderr
  }
})();
const out = (kind, text) => fs.writeSync(OUT, `${kind.padEnd(9)}${text}\n`);

const mac = process.argv.includes('--mac') || process.platform === 'darwin';
const work = process.cwd();
const windowsBridge = !mac;
const overWin32Layer = windowsBridge && process.platform === 'linux';
const dll = overWin32Layer
  ? path.join(work, 'QXSDK', 'windows', 'lib_32', 'zarvik_sender_wrapper.dll') : null;
// The stand-ins' controls are opened before the addon, as the tests do.
const receiver = mac ? openMacReceiver() : openReceiver(dll);

// The loader's choice on Linux; whatever the caller's environment says.
process.env.ZARVIK_ADDON_BRIDGE = mac ? 'mac' : 'win';
let addon;
try {
  addon = require('..');
} catch (e) {
  out('failed', e.message);  // the loader says what to build
  process.exit(1);
}

// Folders as the SDK sees them: under the Win32 layer the POSIX root is Z:.
const sdkPath = (p) => (overWin32Layer ? `Z:${p.replace(/\//g, '\\')}` : p);
const sep = windowsBridge ? '\\' : '/';
// Events come within milliseconds when something plays the receiver.
const WAIT_MS = receiver ? 3000 : 300;

// What the macOS bridge answers without driving anything: it has no
// receiver detection, screen or audio input choice, window list, virtual
// monitor or driver, and never calls the callbacks given to those methods.
const MAC_FIXED = {
  startServerDetecting: 'no receiver detection; onServerFound is never called',
  probe: 'no receiver detection; probeCallback is never called',
  stopServerDetecting: 'no receiver detection',
  getScreenCount: 'always 1',
  setScreen: 'no screen choice',
  getAudioDeviceCount: 'no audio input choice',
  selectAudioDevice: 'no audio input choice',
  getWindowList: 'no window list, no icon files',
  asyncGetWindowList: 'no window list; onWindowList is never called',
  selectWindow: 'no window choice',
  detectIsOsSupported: 'no virtual-monitor driver',
  queryDriverVersion: 'no virtual-monitor driver',
  addVirtualMonitor: 'no virtual monitor',
  getVirtualMonitor: 'no virtual monitor',
  asyncAddVirtualMonitor: 'no virtual monitor; onResult is never called',
  removeVirtualMonitor: 'no virtual monitor',
};
const fixed = (method) => mac && MAC_FIXED[method] !== undefined;

// Callback deliveries, queued per callback until the road takes them.
const queues = {};
const waiting = {};
function callback(name) {
  return (payload) => {
    out('event', `${name} ${JSON.stringify(payload)}`);
    if (waiting[name]) {
      waiting[name](payload);
      delete waiting[name];
    } else {
      (queues[name] = queues[name] || []).push(payload);
    }
  };
}
function next(name) {
  const queued = queues[name] && queues[name].shift();
  if (queued !== undefined) return Promise.resolve(queued);
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      delete waiting[name];
      out('event', `(no ${name} call within ${WAIT_MS} ms)`);
      resolve(undefined);
    }, WAIT_MS);
    waiting[name] = (payload) => {
      clearTimeout(timer);
      resolve(payload);
    };
  });
}

const show = (v) => (typeof v === 'function' ? v.label
  : typeof v === 'string' ? `"${v}"` : JSON.stringify(v));
function step(method, ...args) {
  const result = addon[method](...args);
  const call = `${method}(${args.map(show).join(', ')})`;
  const line = result === undefined ? call : `${call} -> ${JSON.stringify(result)}`;
  out('step', fixed(method) ? `${line}  (fixed on macOS: ${MAC_FIXED[method]})` : line);
  return result;
}
const cb = (name) => Object.assign(callback(name), { label: name });
function play(text, action) {
  if (!receiver) return false;
  out('receiver', text);
  action();
  return true;
}

// The icon files of a window list, once their writer thread has closed them.
async function iconFiles(folder, list) {
  const windows = (list && list.windowObjArray) || [];
  const files = windows.map((w) => ({ name: `${w.windowId}.png`, size: w.windowIconSize }));
  const complete = () => files.every((f) => {
    const p = path.join(folder, f.name);
    return fs.existsSync(p) && fs.statSync(p).size === Math.max(f.size, 0);
  });
  for (let t = 0; t < WAIT_MS && !complete(); t += 20) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  if (files.length === 0) return out('icons', '(none written)');
  out('icons', files.map((f) => {
    const p = path.join(folder, f.name);
    if (!fs.existsSync(p)) return `${f.name} missing`;
    const bytes = fs.readFileSync(p);
    const png = bytes.subarray(0, 4).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47]));
    return `${f.name} ${bytes.length} bytes${png ? ' PNG' : ''}`;
  }).join(', '));
}

async function road() {
  const icons = path.join(work, 'icons');
  fs.mkdirSync(icons, { recursive: true });
  fs.mkdirSync(path.join(work, 'logs'), { recursive: true });

  step('initQXSdk', 0, sdkPath(path.join(work, 'logs')), cb('onReverseNotify'));

  step('startServerDetecting', cb('onServerFound'));
  for (const r of receiver ? receiver.receivers : []) {
    play(`${r.name} answers the search`, () => receiver.reportReceiver(r));
    await next('onServerFound');
  }
  const probed = step('probe', '192.168.1.30', cb('probeCallback'));
  if (probed === 0 && receiver && !fixed('probe')) await next('onServerFound');
  step('stopServerDetecting');

  step('detectSessionHeartBeatLost', cb('onHeartbeatLost'));
  step('detectSessionHeartbeatRecovered', cb('onHeartbeatRecovered'));
  // flags bit 0: keep the session alive with heartbeats.
  step('startZarvikSession', '192.168.1.20', 8190, '', 1,
    cb('onCallEnd'), cb('onLoginStatus'), cb('onCallUpdate'));
  if (receiver && receiver.acceptSession) {
    play('accepts the session (connection status 3)', receiver.acceptSession);
  }
  await next('onLoginStatus');

  step('requestFullscreen');
  if (play('shows the cast fullscreen', () => receiver.reportFullscreen(true))) {
    await next('onCallUpdate');
  }
  step('exitFullscreen');
  if (play('leaves fullscreen', () => receiver.reportFullscreen(false))) {
    await next('onCallUpdate');
  }

  step('getScreenCount');
  step('setScreen', 0);
  const inputs = step('getAudioDeviceCount');
  for (let i = 0; i < inputs; i++) step('getAudioDeviceName', i);
  step('selectAudioDevice', 0);

  const folder = sdkPath(icons) + sep;
  step('getWindowList', folder);
  step('asyncGetWindowList', folder, cb('onWindowList'));
  await iconFiles(icons, fixed('asyncGetWindowList') ? undefined : await next('onWindowList'));
  step('selectWindow', 202);

  step('initReverse', 'example-sender', 'Example Sender');
  step('openReverse');
  step('registerToReceiver', '192.168.1.20');
  const request = ['192.168.1.20', '192.168.1.20', 'Stand-in Receiver 1', '4711'];
  play('asks for the reverse channel', () => receiver.requestReverse(request));
  await next('onReverseNotify');

  play('misses a heartbeat', () => receiver.loseHeartbeat(1));
  await next('onHeartbeatLost');
  play('answers heartbeats again', () => receiver.recoverHeartbeat());
  await next('onHeartbeatRecovered');

  step('detectIsOsSupported');
  step('queryDriverVersion');
  step('addVirtualMonitor');
  step('getVirtualMonitor');
  step('asyncAddVirtualMonitor', cb('onResult'));
  if (!fixed('asyncAddVirtualMonitor')) await next('onResult');
  step('removeVirtualMonitor');

  step('closeReverse');
  step('stopZarvikSession');
  step('destroyControlManager');
}

road().then(() => {
  if (receiver) receiver.finish();
  out('done', 'the casting road is complete');
  // The armed event contexts (on macOS the task service, from load on)
  // keep the loop alive by design.
  process.exit(0);
}, (e) => {
  out('failed', String(e && e.stack || e));
  process.exit(1);
});

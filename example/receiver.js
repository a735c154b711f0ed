// Plays the receiver's side of the casting road where nothing real is on
// the other end: on Linux, the stand-ins fire the callbacks a receiver
// would cause, steered through their test controls (test/build).
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..');
const controls = path.join(root, 'test', 'build', 'Release');
const CONTROLS = {
  win: path.join(controls, 'sender_control.node'),
  mac: path.join(controls, 'frameworks_control.node'),
};
const FRAMEWORKS = path.join(root, 'build', 'Release', 'frameworks');

// The receivers that detection reports, one at a time.
const RECEIVERS = [
  { ip: '192.168.1.20', name: 'Stand-in Receiver 1', ft: 1 },
  { ip: '192.168.1.21', name: 'Stand-in Receiver 2', ft: 2 },
];

// The play for the stand-in sender library at dll, or null when there is no
// stand-in to steer (a real SDK).
function openReceiver(dll) {
  if (!dll || !fs.existsSync(dll) || !fs.existsSync(CONTROLS.win)) return null;
  const sdk = require(CONTROLS.win).open(dll);
  // The stand-in's own search reports its receivers back to back, which
  // reach JavaScript as one call with the latest; they are reported one by
  // one here instead.
  sdk.setReceivers([]);
  const fire = (callback, payload) => sdk.fire(callback, payload);
  return {
    receivers: RECEIVERS,
    reportReceiver: (receiver) => fire('OnServerFound', receiver),
    // The stand-in answers the login by itself.
    acceptSession: null,
    reportFullscreen: (on) => fire('OnFullscreen', on),
    requestReverse: (texts) => fire('OnReverseNotify', texts),
    loseHeartbeat: (count) => fire('OnHeartbeatLost', count),
    recoverHeartbeat: () => fire('OnHeartbeatRecovered', 0),
    // Lets the stand-in's threads end before the process exits.
    finish: () => sdk.waitFires(),
  };
}

// The play for the stand-in frameworks of the macOS bridge's Linux build,
// or null on a Mac (real frameworks) or when they are not built. The
// frameworks call the bridge's delegates from threads of their own, as the
// real ones do. Opened before the addon is loaded.
function openMacReceiver() {
  if (process.platform !== 'linux' || !fs.existsSync(CONTROLS.mac) ||
      !fs.existsSync(FRAMEWORKS)) {
    return null;
  }
  const fw = require(CONTROLS.mac).open(FRAMEWORKS);
  return {
    // The macOS bridge has no receiver detection.
    receivers: [],
    reportReceiver: null,
    // Connection status 3: the session is up.
    acceptSession: () => fw.fire('dravoConnectStatus:', 3),
    reportFullscreen: (on) => fw.fire('dravoFullScreenStatus:', on ? 1 : 0),
    requestReverse: (texts) => fw.fireReverse(texts),
    loseHeartbeat: (count) => fw.fire('dravoHeartbeatLostCount:', count),
    recoverHeartbeat: () => fw.fire('dravoCtrlSessionConnRecovered', 0),
    finish: () => fw.waitFires(),
  };
}

module.exports = { openReceiver, openMacReceiver, CONTROLS };

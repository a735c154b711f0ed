// Plays the receiver's side of the casting road where nothing real is on
// the other end: on Linux, the stand-in sender library fires the callbacks
// a receiver would cause, steered through its control object.
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..');
const CONTROL = path.join(root, 'test', 'build', 'Release', 'sender_control.node');

// The receivers that detection reports, one at a time.
const RECEIVERS = [
  { ip: '192.168.1.20', name: 'Stand-in Receiver 1', ft: 1 },
  { ip: '192.168.1.21', name: 'Stand-in Receiver 2', ft: 2 },
];

// The play for the stand-in sender library at dll, or null when there is no
// stand-in to steer (a real SDK, or the macOS bridge).
function openReceiver(dll) {
  if (!dll || !fs.existsSync(dll) || !fs.existsSync(CONTROL)) return null;
  const sdk = require(CONTROL).open(dll);
  // The stand-in's own search reports its receivers back to back, which
  // reach JavaScript as one call with the latest; they are reported one by
  // one here instead.
  sdk.setReceivers([]);
  const fire = (callback, payload) => sdk.fire(callback, payload);
  return {
    receivers: RECEIVERS,
    reportReceiver: (receiver) => fire('OnServerFound', receiver),
    reportFullscreen: (on) => fire('OnFullscreen', on),
    requestReverse: (texts) => fire('OnReverseNotify', texts),
    loseHeartbeat: (count) => fire('OnHeartbeatLost', count),
    recoverHeartbeat: () => fire('OnHeartbeatRecovered', 0),
    // Lets the stand-in's threads end before the process exits.
    finish: () => sdk.waitFires(),
  };
}

module.exports = { openReceiver, CONTROL };

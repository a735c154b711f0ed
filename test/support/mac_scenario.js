// Runs a macOS-bridge scenario in a fresh node process against the stand-in
// frameworks, and returns what the child did plus the frameworks' message
// log and the system-log (NSLog) lines.
//
//   const { runMacScenario } = require('./support/mac_scenario');
//   const r = await runMacScenario(`
//     addon.initQXSdk(1, tmp, (o) => report('reverse', o));
//     fw.fireReverse(['10.0.0.2', '10.0.0.3', 'Room', '1234'], { on: 'runLoop' });
//     await sleep(300);
//     done();`);
//   r.exitCode, r.signal, r.lines (stdout), r.value('reverse'), r.values(name),
//   r.messages ([{to, msg, args}], see platform/frameworks/standin_control.h),
//   r.messagesTo(receiver), r.sent() (one 'to msg args...' text per message),
//   r.systemLog (NSLog texts, prefix removed), r.unpooled (GNUstep's own
//   complaints about an object autoreleased with no pool open: a missing
//   @autoreleasepool), r.stderr, r.error.
// The child's GNUstep keeps its per-user folders (defaults and their lock)
// in tmp, so that runs side by side share nothing and none writes to the
// user's home folder.
//
// In the script's scope, besides report(name, value), sleep(ms) and tmp
// (the scenario's own temporary folder, its current directory):
//   addon   the macOS-bridge addon, loaded on first use (after fw);
//   fw      the stand-in frameworks' control, loaded before the addon:
//     fw.setAnswer('checkScreenCapturePremission', false)
//     fw.setAnswer('settingEncodeConfig' | 'settingSessionConfig', false): nil
//     fw.fire(method, value, options): a QXDravoConnectHandler method,
//       'dravoConnectStatus:', 'dravoFullScreenStatus:',
//       'dravoHeartbeatLostCount:' or 'dravoCtrlSessionConnRecovered'
//     fw.fireReverse([ip1, ip2, deviceName, pinCode], options): null or
//       undefined is sent as nil, a Buffer as its raw bytes
//     options: { on: 'thread' (default) | 'runLoop', threads: 1, times: 1
//       (-1: until fw.stopFires()), delegates: 'last' (default) | 'all' }.
//       'runLoop' schedules the calls on the JavaScript thread's run loop;
//       only the bridge's pump makes them happen.
//     fw.waitFires(), fw.stopFires(), fw.pendingRunLoopFires()
//     fw.messages(), fw.clearMessages()
//     fw.startTicker(ms), fw.ticks() -> [ms]: the run-loop passes that fired
//       a repeating timer; fw.now() -> ms on the same clock
//   done(code = 0): waits for the fire threads, stops endless ones, reports
//     the message log and exits.
'use strict';
const assert = require('node:assert');
const path = require('path');
const { runNode, makeTempDir, removeTempDir } = require('./child');
const { ADDONS, NATIVES, built } = require('./addons');

const ADDON = ADDONS.mac;
// Beside the addon, where its run path finds them.
const FRAMEWORKS = path.join(path.dirname(ADDON), 'frameworks');
const CONTROL = NATIVES.frameworksControl;

function prelude(tmp) {
  const json = JSON.stringify;
  return `
const fw = require(${json(CONTROL)}).open(${json(FRAMEWORKS)});
let __addon;
Object.defineProperty(global, 'addon', {
  get: () => (__addon = __addon || require(${json(ADDON)})),
});
const tmp = ${json(tmp)};
global.done = (code = 0) => {
  fw.waitFires();
  fw.stopFires();
  report('$messages', fw.messages());
  process.exit(code);
};
`;
}

// GNUstep's NSLog line: "<date> <time> <process>[<pid>:<thread>] <text>".
const NSLOG = /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+ \S+\[\d+(?::\d+)?\] (.*)$/;

function brief(m) {
  return [m.to, m.msg, ...m.args.map((a) => JSON.stringify(a))].join(' ');
}

// options: env, timeoutMs, nodeArgs.
async function runMacScenario(script, options = {}) {
  built(ADDON, CONTROL);
  const tmp = makeTempDir('zarvik-mac-');
  try {
    const result = await runNode(script, {
      cwd: tmp,
      env: options.env,
      gnustep: true,
      timeoutMs: options.timeoutMs,
      nodeArgs: options.nodeArgs,
      prelude: prelude(tmp),
    });
    const messages = result.value('$messages') || [];
    const systemLog = result.stderr.split('\n')
      .map((line) => NSLOG.exec(line))
      .filter(Boolean)
      .map((m) => m[1]);
    return {
      ...result,
      tmp,
      messages,
      messagesTo: (to) => messages.filter((m) => m.to === to),
      sent: () => messages.map(brief),
      systemLog,
      unpooled: systemLog.filter((t) => t.startsWith('autorelease called without pool')),
    };
  } finally {
    removeTempDir(tmp);
  }
}

// A run that ended by its own exit(0), with every message sent inside a pool
// (every entry point that sends messages has its own).
function assertClean(r) {
  assert.strictEqual(r.signal, null, r.stderr);
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || ''));
  assert.deepStrictEqual(r.unpooled, []);
}

module.exports = { runMacScenario, assertClean, brief, paths: { ADDON, FRAMEWORKS, CONTROL } };

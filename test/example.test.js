// npm run example: the casting road's own output line by line, the SDK's
// lines kept out of it (in sdk.log), the icon files; and the macOS flag.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');
const { ADDONS, root } = require('./support/addons');

// Runs the example as a user does and removes its work folder afterwards.
function runExample(args) {
  return new Promise((resolve) => {
    const child = spawn('npm', ['run', '--silent', 'example', '--', ...args],
      { cwd: root, env: { ...process.env, ZARVIK_ADDON_BRIDGE: undefined } });
    const out = [];
    const err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    const timer = setTimeout(() => child.kill('SIGKILL'), 60000);
    child.on('close', (exitCode) => {
      clearTimeout(timer);
      const stdout = Buffer.concat(out).toString('utf8');
      const lines = stdout.split('\n').slice(0, -1);
      const work = ((lines[0] || '').match(/work folder (.*)$/) || [])[1];
      const sdkLog = work && fs.existsSync(path.join(work, 'sdk.log'))
        ? fs.readFileSync(path.join(work, 'sdk.log'), 'utf8') : '';
      const icons = work && fs.existsSync(path.join(work, 'icons'))
        ? fs.readdirSync(path.join(work, 'icons')).sort()
          .map((f) => [f, fs.readFileSync(path.join(work, 'icons', f))]) : [];
      if (work && work.includes('zarvik-example-')) fs.rmSync(work, { recursive: true, force: true });
      resolve({ exitCode, stderr: Buffer.concat(err).toString('utf8'), lines, work, sdkLog, icons });
    });
  });
}

const WINDOWS = '{"windowCount":3,"windowObjArray":[' +
  '{"windowId":101,"windowTitle":"Stand-in Notes","windowIconSize":79},' +
  '{"windowId":202,"windowTitle":"Pr\u00e4sentation \u2013 Entwurf","windowIconSize":79},' +
  '{"windowId":303,"windowTitle":"Terminal","windowIconSize":79}]}';

// <W> is the work folder as the Win32 layer shows it.
const WIN_ROAD = [
  'step     initQXSdk(0, "<W>\\logs", onReverseNotify)',
  'step     startServerDetecting(onServerFound) -> 0',
  'receiver Stand-in Receiver 1 answers the search',
  'event    onServerFound {"ip":"192.168.1.20","name":"Stand-in Receiver 1","ft":1}',
  'receiver Stand-in Receiver 2 answers the search',
  'event    onServerFound {"ip":"192.168.1.21","name":"Stand-in Receiver 2","ft":2}',
  'step     probe("192.168.1.30", probeCallback) -> 0',
  'event    onServerFound {"ip":"192.168.1.30","name":"Stand-in Receiver at 192.168.1.30","ft":1}',
  'step     stopServerDetecting() -> 0',
  'step     detectSessionHeartBeatLost(onHeartbeatLost)',
  'step     detectSessionHeartbeatRecovered(onHeartbeatRecovered)',
  'step     startZarvikSession("192.168.1.20", 8190, "", 1, onCallEnd, onLoginStatus, onCallUpdate)',
  'event    onLoginStatus 0',
  'step     requestFullscreen() -> 0',
  'receiver shows the cast fullscreen',
  'event    onCallUpdate true',
  'step     exitFullscreen() -> 0',
  'receiver leaves fullscreen',
  'event    onCallUpdate false',
  'step     getScreenCount() -> 2',
  'step     setScreen(0)',
  'step     getAudioDeviceCount() -> 2',
  'step     getAudioDeviceName(0) -> "Stand-in Microphone 1"',
  'step     getAudioDeviceName(1) -> "Stand-in Microphone 2"',
  'step     selectAudioDevice(0)',
  `step     getWindowList("<W>\\icons\\") -> ${WINDOWS}`,
  'step     asyncGetWindowList("<W>\\icons\\", onWindowList)',
  `event    onWindowList ${WINDOWS}`,
  'icons    101.png 79 bytes PNG, 202.png 79 bytes PNG, 303.png 79 bytes PNG',
  'step     selectWindow(202) -> 0',
  'step     initReverse("example-sender", "Example Sender")',
  'step     openReverse()',
  'step     registerToReceiver("192.168.1.20")',
  'receiver asks for the reverse channel',
  'event    onReverseNotify {"receiverIp1":"192.168.1.20","receiverIp2":"192.168.1.20",' +
    '"targetName":"Stand-in Receiver 1","targetPinCode":"4711"}',
  'receiver misses a heartbeat',
  'event    onHeartbeatLost 1',
  'receiver answers heartbeats again',
  'event    onHeartbeatRecovered 1',
  'step     detectIsOsSupported() -> 1',
  'step     queryDriverVersion() -> "1.0.0"',
  'step     addVirtualMonitor() -> 1',
  'step     getVirtualMonitor() -> 1',
  'step     asyncAddVirtualMonitor(onResult)',
  'event    onResult 1',
  'step     removeVirtualMonitor() -> 1',
  'step     closeReverse()',
  'step     stopZarvikSession() -> 0',
  'step     destroyControlManager()',
  'done     the casting road is complete',
];

test('the example runs the casting road on the Windows bridge, one line per step and event', async () => {
  const r = await runExample([]);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.lines.join('\n'));
  assert.ok(r.work, r.lines[0]);
  const W = `Z:${r.work.replace(/\//g, '\\')}`;
  const road = r.lines.filter((l) => !l.startsWith('building the stand-in'));
  assert.deepStrictEqual(road, [
    `casting road on the Windows bridge; work folder ${r.work}`,
    ...WIN_ROAD.map((l) => l.split('<W>').join(W)),
    `icon files in ${path.join(r.work, 'icons')}, the SDK's own lines in ${path.join(r.work, 'sdk.log')}`,
  ]);
  // The addon's own lines went to the log, not to the output.
  for (const line of ['begin login---------', 'login ret result 0', 'fullscreen = 1',
    ' info is 192.168.1.21,name is Stand-in Receiver 2', `create ico file ${W}\\icons\\202.png`]) {
    assert.ok(r.sdkLog.split('\n').includes(line), `sdk.log lacks ${line}`);
  }
  assert.deepStrictEqual(r.icons.map(([f, bytes]) => [f, bytes.length, bytes.readUInt32BE(0)]),
    [['101.png', 79, 0x89504e47], ['202.png', 79, 0x89504e47], ['303.png', 79, 0x89504e47]]);
});

test('the example runs the macOS-bridge build with --mac', {
  skip: !fs.existsSync(ADDONS.mac) && 'the macOS-bridge addon is not built',
}, async () => {
  const r = await runExample(['--mac']);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.lines.join('\n'));
  assert.match(r.lines[0], /^casting road on the macOS bridge; work folder /);
  const steps = r.lines.filter((l) => /^(step|event|icons|done) /.test(l));
  // Every other line is the road's own, never the frameworks' or the Logger's.
  assert.deepStrictEqual(r.lines.slice(1, -1), steps);
  for (const line of [
    'step     startZarvikSession("192.168.1.20", 8190, "", 1, onCallEnd, onLoginStatus, onCallUpdate)',
    'step     requestFullscreen() -> 0',
    'step     getScreenCount() -> 1',
    'step     getAudioDeviceCount() -> 0',
    'step     getWindowList("' + path.join(r.work, 'icons') + '/") -> {"windowCount":0,"windowObjArray":[]}',
    'icons    (none written)',
    'step     queryDriverVersion() -> ""',
    'step     stopZarvikSession() -> 0',
    'done     the casting road is complete',
  ]) assert.ok(steps.includes(line), `no line ${line}`);
  assert.deepStrictEqual(r.icons, []);
});

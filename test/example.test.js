// npm run example: the casting road's own output line by line, the SDK's
// lines kept out of it (in sdk.log), the icon files; and the macOS flag.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');
const { ADDONS, built, root } = require('./support/addons');
const { killOnExit, makeTempDir, removeTempDir } = require('./support/child');
const { gnustepEnv } = require('./support/gnustep_env');

// Runs the example as a user does and removes its work folder afterwards.
// On the macOS bridge GNUstep's per-user folders are a folder of the run's
// own (r.gnustep, removed by the caller).
function runExample(args) {
  const gnustep = args.includes('--mac') ? makeTempDir('zarvik-gnustep-') : null;
  const env = { ...process.env, ZARVIK_ADDON_BRIDGE: undefined, ...(gnustep && gnustepEnv(gnustep)) };
  return new Promise((resolve) => {
    const child = killOnExit(spawn('npm', ['run', '--silent', 'example', '--', ...args], { cwd: root, env }));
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
      resolve({ exitCode, stderr: Buffer.concat(err).toString('utf8'), lines, work, sdkLog, icons, gnustep });
    });
  });
}

const WINDOWS = '{"windowCount":3,"windowObjArray":[' +
  '{"windowId":101,"windowTitle":"Stand-in Notes","windowIconSize":79},' +
  '{"windowId":202,"windowTitle":"Pr\u00e4sentation \u2013 Entwurf","windowIconSize":79},' +
  '{"windowId":303,"windowTitle":"Terminal","windowIconSize":79}]}';

const NO_WINDOWS = '{"windowCount":0,"windowObjArray":[]}';
const REQUEST = '{"receiverIp1":"192.168.1.20","receiverIp2":"192.168.1.20",' +
  '"targetName":"Stand-in Receiver 1","targetPinCode":"4711"}';
const fixed = (line, note) => `${line}  (fixed on macOS: ${note})`;

// The road on both bridges: a line that both show, or [Windows, macOS] where
// they differ (null: no such line). <W> is the work folder as the bridge
// shows it, <S> its separator.
const ROAD = [
  'step     initQXSdk(0, "<W><S>logs", onReverseNotify)',
  ['step     startServerDetecting(onServerFound) -> 0',
    fixed('step     startServerDetecting(onServerFound) -> 0',
      'no receiver detection; onServerFound is never called')],
  ['receiver Stand-in Receiver 1 answers the search', null],
  ['event    onServerFound {"ip":"192.168.1.20","name":"Stand-in Receiver 1","ft":1}', null],
  ['receiver Stand-in Receiver 2 answers the search', null],
  ['event    onServerFound {"ip":"192.168.1.21","name":"Stand-in Receiver 2","ft":2}', null],
  ['step     probe("192.168.1.30", probeCallback) -> 0',
    fixed('step     probe("192.168.1.30", probeCallback) -> 0',
      'no receiver detection; probeCallback is never called')],
  ['event    onServerFound {"ip":"192.168.1.30","name":"Stand-in Receiver at 192.168.1.30","ft":1}',
    null],
  ['step     stopServerDetecting() -> 0',
    fixed('step     stopServerDetecting() -> 0', 'no receiver detection')],
  'step     detectSessionHeartBeatLost(onHeartbeatLost)',
  'step     detectSessionHeartbeatRecovered(onHeartbeatRecovered)',
  'step     startZarvikSession("192.168.1.20", 8190, "", 1, onCallEnd, onLoginStatus, onCallUpdate)',
  // The stand-in sender library logs in by itself.
  [null, 'receiver accepts the session (connection status 3)'],
  'event    onLoginStatus 0',
  'step     requestFullscreen() -> 0',
  'receiver shows the cast fullscreen',
  'event    onCallUpdate true',
  'step     exitFullscreen() -> 0',
  'receiver leaves fullscreen',
  'event    onCallUpdate false',
  ['step     getScreenCount() -> 2', fixed('step     getScreenCount() -> 1', 'always 1')],
  ['step     setScreen(0)', fixed('step     setScreen(0)', 'no screen choice')],
  ['step     getAudioDeviceCount() -> 2',
    fixed('step     getAudioDeviceCount() -> 0', 'no audio input choice')],
  ['step     getAudioDeviceName(0) -> "Stand-in Microphone 1"', null],
  ['step     getAudioDeviceName(1) -> "Stand-in Microphone 2"', null],
  ['step     selectAudioDevice(0)', fixed('step     selectAudioDevice(0)', 'no audio input choice')],
  [`step     getWindowList("<W><S>icons<S>") -> ${WINDOWS}`,
    fixed(`step     getWindowList("<W><S>icons<S>") -> ${NO_WINDOWS}`, 'no window list, no icon files')],
  ['step     asyncGetWindowList("<W><S>icons<S>", onWindowList)',
    fixed('step     asyncGetWindowList("<W><S>icons<S>", onWindowList)',
      'no window list; onWindowList is never called')],
  [`event    onWindowList ${WINDOWS}`, null],
  ['icons    101.png 79 bytes PNG, 202.png 79 bytes PNG, 303.png 79 bytes PNG',
    'icons    (none written)'],
  ['step     selectWindow(202) -> 0', fixed('step     selectWindow(202) -> 0', 'no window choice')],
  'step     initReverse("example-sender", "Example Sender")',
  'step     openReverse()',
  'step     registerToReceiver("192.168.1.20")',
  'receiver asks for the reverse channel',
  `event    onReverseNotify ${REQUEST}`,
  'receiver misses a heartbeat',
  'event    onHeartbeatLost 1',
  'receiver answers heartbeats again',
  'event    onHeartbeatRecovered 1',
  ['step     detectIsOsSupported() -> 1',
    fixed('step     detectIsOsSupported() -> 0', 'no virtual-monitor driver')],
  ['step     queryDriverVersion() -> "1.0.0"',
    fixed('step     queryDriverVersion() -> ""', 'no virtual-monitor driver')],
  ['step     addVirtualMonitor() -> 1', fixed('step     addVirtualMonitor() -> 0', 'no virtual monitor')],
  ['step     getVirtualMonitor() -> 1', fixed('step     getVirtualMonitor() -> 0', 'no virtual monitor')],
  ['step     asyncAddVirtualMonitor(onResult)',
    fixed('step     asyncAddVirtualMonitor(onResult)', 'no virtual monitor; onResult is never called')],
  ['event    onResult 1', null],
  ['step     removeVirtualMonitor() -> 1',
    fixed('step     removeVirtualMonitor() -> 0', 'no virtual monitor')],
  'step     closeReverse()',
  'step     stopZarvikSession() -> 0',
  'step     destroyControlManager()',
  'done     the casting road is complete',
];

// The whole output of a run on one bridge: its work folder as the bridge
// shows it, and its separator.
function expectedOutput(bridge, r, shown, separator) {
  const lines = ROAD.map((l) => (typeof l === 'string' ? l : l[bridge === 'win' ? 0 : 1]))
    .filter((l) => l !== null)
    .map((l) => l.split('<W>').join(shown).split('<S>').join(separator));
  return [
    `casting road on the ${bridge === 'win' ? 'Windows' : 'macOS'} bridge; work folder ${r.work}`,
    ...lines,
    `${bridge === 'win' ? `3 icon files in ${path.join(r.work, 'icons')}` : 'no icon files (the macOS bridge has no window list)'}` +
      `, the SDK's own lines in ${path.join(r.work, 'sdk.log')}`,
  ];
}

// The road's own lines, without the note of a first-run build.
const roadOf = (r) => r.lines.filter((l) => !l.startsWith('building the stand-in'));

test('the example runs the casting road on the Windows bridge, one line per step and event', async () => {
  built(ADDONS.win);
  const r = await runExample([]);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.lines.join('\n'));
  assert.ok(r.work, r.lines[0]);
  const W = `Z:${r.work.replace(/\//g, '\\')}`;
  assert.deepStrictEqual(roadOf(r), expectedOutput('win', r, W, '\\'));
  // The addon's own lines went to the log, not to the output.
  for (const line of ['begin login---------', 'login ret result 0', 'fullscreen = 1',
    ' info is 192.168.1.21,name is Stand-in Receiver 2', `create ico file ${W}\\icons\\202.png`]) {
    assert.ok(r.sdkLog.split('\n').includes(line), `sdk.log lacks ${line}`);
  }
  assert.deepStrictEqual(r.icons.map(([f, bytes]) => [f, bytes.length, bytes.readUInt32BE(0)]),
    [['101.png', 79, 0x89504e47], ['202.png', 79, 0x89504e47], ['303.png', 79, 0x89504e47]]);
});

test('the example runs the macOS-bridge build with --mac, the stand-in frameworks playing the receiver', async (t) => {
  built(ADDONS.mac);
  const r = await runExample(['--mac']);
  t.after(() => removeTempDir(r.gnustep));
  assert.strictEqual(r.exitCode, 0, r.stderr + r.lines.join('\n'));
  assert.ok(r.work, r.lines[0]);
  assert.deepStrictEqual(roadOf(r), expectedOutput('mac', r, r.work, '/'));
  // The bridge's lines and the frameworks' system-log lines went to the log.
  const log = r.sdkLog.split('\n');
  for (const line of ['fullscreen status is 1', 'fullscreen status is 0', 'heartbeat lost count is 1',
    'addon ------------- deviceId is example-sender, deviceName is Example Sender',
    '回调参数为：IP1 is 192.168.1.20,ip2 is 192.168.1.20']) {
    assert.ok(log.includes(line), `sdk.log lacks ${line}`);
  }
  for (const text of ['connect Status:3', 'detect heartbeat lost', '开始拉流收藏功能']) {
    assert.ok(log.some((l) => /^\d{4}-\d\d-\d\d [\d:.]+ \S+\[[\d:]+\] /.test(l) && l.endsWith(` ${text}`)),
      `sdk.log lacks the system-log line ${text}`);
  }
  assert.ok(log.some((l) => l.endsWith('OnZarvikSessionStatus status:3')), 'sdk.log lacks the status line');
  assert.deepStrictEqual(r.icons, []);
  // The road's GNUstep took its defaults' lock in the run's own folders.
  assert.ok(fs.existsSync(path.join(r.gnustep, 'GNUstep', 'Defaults', '.lck')), 'GNUstep used other folders');
});

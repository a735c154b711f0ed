// npm run example [-- --mac]: the casting road from initQXSdk to
// stopZarvikSession against the stand-ins, one line per step and per event.
// The addon's own diagnostic lines (and the frameworks' system-log lines on
// stderr) go to sdk.log in the work folder.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { CONTROLS } = require('./receiver');

const root = path.join(__dirname, '..');
const mac = process.argv.includes('--mac') || process.platform === 'darwin';
const overWin32Layer = !mac && process.platform === 'linux';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvik-example-'));
const logFile = path.join(work, 'sdk.log');
const log = fs.openSync(logFile, 'w');

// The stand-ins' controls live with the test natives; built once.
function buildControl(control) {
  if (fs.existsSync(control)) return;
  console.log('building the stand-in\'s control (test/build), output in sdk.log');
  const r = spawnSync(process.execPath, [path.join(root, 'scripts', 'build.js'), '--tests'],
    { cwd: root, stdio: ['ignore', log, log] });
  if (r.status !== 0) {
    console.log(`the build failed; see ${logFile}`);
    process.exit(1);
  }
}

// Under the Win32 layer node is a node.exe host: the SDK folder lies below
// the current directory, the work folder.
function placeStandIn() {
  const standIn = path.join(root, 'build', 'Release', 'zarvik_sender_wrapper.dll');
  if (!fs.existsSync(standIn)) return;  // the loader says what to build
  const folder = path.join(work, 'QXSDK', 'windows', 'lib_32');
  fs.mkdirSync(folder, { recursive: true });
  fs.copyFileSync(standIn, path.join(folder, 'zarvik_sender_wrapper.dll'));
  buildControl(CONTROLS.win);
}

if (overWin32Layer) placeStandIn();
// The macOS bridge's Linux build finds the stand-in frameworks beside it.
const macStandIns = mac && process.platform === 'linux';
if (macStandIns && fs.existsSync(path.join(root, 'build', 'Release', 'frameworks'))) {
  buildControl(CONTROLS.mac);
}
console.log(`casting road on the ${mac ? 'macOS' : 'Windows'} ` +
  `bridge; work folder ${work}`);
const child = spawn(process.execPath,
  [path.join(__dirname, 'casting_road.js'), ...(mac ? ['--mac'] : [])],
  { cwd: work, stdio: ['ignore', log, log, 'pipe'] });
child.stdio[3].pipe(process.stdout);
// What the road left in its icon folder: the macOS bridge has no window
// list, so it writes none.
function iconNote() {
  const icons = path.join(work, 'icons');
  const files = fs.existsSync(icons) ? fs.readdirSync(icons).filter((f) => f.endsWith('.png')) : [];
  if (files.length > 0) return `${files.length} icon files in ${icons}`;
  return mac ? 'no icon files (the macOS bridge has no window list)' : `no icon files in ${icons}`;
}
child.on('close', (code, signal) => {
  fs.closeSync(log);
  console.log(`${iconNote()}, the SDK's own lines in ${logFile}`);
  if (code !== 0) console.log(`the road ended with ${signal || `exit code ${code}`}`);
  process.exitCode = code === 0 ? 0 : 1;
});

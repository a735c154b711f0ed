// Runs a scenario script in a fresh `node` process and collects what it
// did: exit code and signal, the exact stdout lines, and the values the
// script reported. stdout stays the addon's own: scenarios report through
// fd 3 instead of printing.
'use strict';
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { gnustepEnv } = require('./gnustep_env');

const UNDEFINED = '$undefined';

// Values cross as JSON; undefined and Buffers survive the trip.
function encode(value) {
  return JSON.stringify(value, function replacer(key, v) {
    const raw = this[key];
    if (raw === undefined) return UNDEFINED;
    if (Buffer.isBuffer(raw)) return { $buffer: raw.toString('hex') };
    if (typeof raw === 'number' && !Number.isFinite(raw)) return { $number: String(raw) };
    if (typeof raw === 'bigint' || typeof raw === 'symbol') return { $text: String(raw) };
    return v;
  });
}

function decode(text) {
  return JSON.parse(text, (key, v) => {
    if (v === UNDEFINED) return undefined;
    if (v && typeof v === 'object' && '$buffer' in v) return Buffer.from(v.$buffer, 'hex');
    if (v && typeof v === 'object' && '$number' in v) return Number(v.$number);
    return v;
  });
}

const PRELUDE = `'use strict';
const __fs = require('fs');
const __encode = ${encode.toString()};
const ${'UNDEFINED'} = ${JSON.stringify(UNDEFINED)};
global.report = (name, value) => __fs.writeSync(3, __encode({ name, value }) + '\\n');
global.sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
global.done = (code = 0) => process.exit(code);
process.on('uncaughtException', (e) => { report('$error', String(e && e.stack || e)); process.exit(98); });
`;

// Folders and children of runs not yet ended. Whatever way this process
// ends (a failed or timed-out test, the runner stopping it), they go with it.
const liveDirs = new Set();
const liveChildren = new Map();  // child -> the signal that ends it
function cleanUp() {
  for (const [child, signal] of liveChildren) child.kill(signal);
  for (const dir of liveDirs) fs.rmSync(dir, { recursive: true, force: true });
}
process.on('exit', cleanUp);
// A signal ends the process without 'exit': clean up, then die of it as before.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => {
    cleanUp();
    if (process.listenerCount(signal) === 0) process.kill(process.pid, signal);
  });
}

// A fresh temporary folder; removed by the caller through removeTempDir(),
// or when this process exits.
function makeTempDir(prefix = 'zarvik-') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  liveDirs.add(dir);
  return dir;
}

function removeTempDir(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  liveDirs.delete(dir);
}

// A child process of a test that must not outlive this process. A test
// runner gets SIGTERM, which lets it end its own children first.
function killOnExit(child, signal = 'SIGTERM') {
  liveChildren.set(child, signal);
  child.on('close', () => liveChildren.delete(child));
  return child;
}

let scripts = 0;

// script: the body of an async function; it should end with done().
// options: cwd (default: a new temp folder, removed when the run ends), env,
// timeoutMs (the child is killed then), nodeArgs, prelude; gnustep: true for
// a run that loads the macOS-bridge addon, whose GNUstep then keeps its
// per-user folders in cwd (see gnustep_env.js).
function runNode(script, options = {}) {
  const cwd = options.cwd || makeTempDir();
  const ownFolder = !options.cwd;
  const file = path.join(cwd, `scenario-${process.pid}-${Date.now()}-${scripts++}.js`);
  const cleanup = () => (ownFolder ? removeTempDir(cwd) : fs.rmSync(file, { force: true }));
  let env;
  try {
    fs.writeFileSync(file, `${PRELUDE}${options.prelude || ''}\n(async () => {\n${script}\n})().catch((e) => { report('$error', String(e && e.stack || e)); process.exit(97); });\n`);
    env = { ...process.env, ...(options.gnustep ? gnustepEnv(cwd) : {}), ...(options.env || {}) };
  } catch (e) {
    cleanup();
    return Promise.reject(e);
  }
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [...(options.nodeArgs || []), file], {
      cwd,
      env,
      stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
    });
    liveChildren.set(child, 'SIGKILL');
    const out = [];
    const err = [];
    const rep = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.stdio[3].on('data', (d) => rep.push(d));
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      child.kill('SIGKILL');
    }, options.timeoutMs || 20000);
    let spawnError = null;
    child.on('error', (e) => {
      // No process to wait for; a process that did start still ends in 'close'.
      spawnError = e;
      if (child.pid === undefined) finish(null, null);
    });
    child.on('close', (exitCode, signal) => finish(exitCode, signal));
    let finished = false;
    function finish(exitCode, signal) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      liveChildren.delete(child);
      cleanup();
      const stdout = Buffer.concat(out).toString('utf8');
      const reports = Buffer.concat(rep).toString('utf8').split('\n').filter(Boolean).map(decode);
      const byName = {};
      for (const r of reports) (byName[r.name] = byName[r.name] || []).push(r.value);
      resolve({
        cwd,
        exitCode,
        signal,
        timedOut,
        stdout,
        stdoutBytes: Buffer.concat(out),
        stderr: Buffer.concat(err).toString('utf8'),
        lines: stdout.split('\n').slice(0, -1),
        reports,
        // All values reported under one name, in order.
        values: (name) => byName[name] || [],
        // The one value reported under a name (the last, if several).
        value: (name) => (byName[name] || []).slice(-1)[0],
        error: (byName.$error || [])[0] || (spawnError ? String(spawnError) : undefined),
      });
    }
  });
}

// stdout's lines as raw bytes (latin1), so that ANSI texts compare byte for byte.
function rawLines(r) {
  return r.stdoutBytes.toString('latin1').split('\n').slice(0, -1);
}

// A run that ended by its own exit(0).
function assertOk(r) {
  assert.strictEqual(r.signal, null, (r.timedOut ? 'timed out\n' : '') + r.stderr);
  assert.strictEqual(r.exitCode, 0, r.stderr + (r.error || '') + r.values('$error'));
}

module.exports = {
  runNode, makeTempDir, removeTempDir, killOnExit, rawLines, assertOk, encode, decode,
};

// Runs a scenario script in a fresh `node` process and collects what it
// did: exit code and signal, the exact stdout lines, and the values the
// script reported. stdout stays the addon's own: scenarios report through
// fd 3 instead of printing.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');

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

// A fresh temporary folder; removed by the caller through cleanup().
function makeTempDir(prefix = 'zarvik-') {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// script: the body of an async function; it should end with done().
// options: cwd (default: a new temp folder, removed when the run ends), env,
// timeoutMs, args.
function runNode(script, options = {}) {
  const cwd = options.cwd || makeTempDir();
  const ownFolder = !options.cwd;
  const file = path.join(cwd, `scenario-${process.pid}-${Date.now()}.js`);
  fs.writeFileSync(file, `${PRELUDE}${options.prelude || ''}\n(async () => {\n${script}\n})().catch((e) => { report('$error', String(e && e.stack || e)); process.exit(97); });\n`);
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [...(options.nodeArgs || []), file], {
      cwd,
      env: { ...process.env, ...(options.env || {}) },
      stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
    });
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
    child.on('close', (exitCode, signal) => {
      clearTimeout(timer);
      fs.rmSync(ownFolder ? cwd : file, { recursive: true, force: true });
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
        error: (byName.$error || [])[0],
      });
    });
  });
}

module.exports = { runNode, makeTempDir, encode, decode };

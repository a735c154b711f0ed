// The build helper drives node-gyp with every core unless told otherwise,
// reuses a configuration, skips a build that nothing is newer than, lets
// one build at a time into a folder; its Objective-C++ compiles keep
// installed headers quiet and our own warnings on.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { root } = require('./support/addons');
const { missingTools } = require('./support/tools');

const BUILD = path.join(root, 'scripts', 'build.js');

// A node-gyp that records each call and does what the helper relies on:
// configure leaves config.gypi, build takes a while.
const STUB = `
const fs = require('fs');
const [command, ...args] = process.argv.slice(2);
fs.appendFileSync(process.env.STUB_LOG, JSON.stringify({ command, args, jobs: process.env.JOBS || null,
  from: Date.now() }) + '\\n');
if (command === 'configure') {
  fs.mkdirSync('build', { recursive: true });
  fs.writeFileSync('build/config.gypi', '{}');
}
if (command === 'build') Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 300);
fs.appendFileSync(process.env.STUB_LOG, JSON.stringify({ command, to: Date.now() }) + '\\n');
`;

function fixture() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvik-build-helper-'));
  fs.writeFileSync(path.join(dir, 'node-gyp.js'), STUB);
  fs.writeFileSync(path.join(dir, 'binding.gyp'), '{}');
  const log = path.join(dir, 'calls.jsonl');
  const env = { ...process.env, npm_config_node_gyp: path.join(dir, 'node-gyp.js'), STUB_LOG: log };
  delete env.JOBS;
  const calls = () => (fs.existsSync(log) ? fs.readFileSync(log, 'utf8').trim().split('\n').map(JSON.parse) : [])
    .filter((c) => c.args);
  const spans = () => {
    const lines = fs.readFileSync(log, 'utf8').trim().split('\n').map(JSON.parse)
      .filter((c) => c.command === 'build');
    const out = [];
    for (const l of lines) if (l.from) out.push({ from: l.from }); else out.find((s) => !s.to).to = l.to;
    return out;
  };
  const args = [BUILD, `--gyp=${path.join(dir, 'binding.gyp')}`];
  return { dir, env, calls, spans, args };
}

const cores = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;

test('the build uses every core unless the user says how many jobs', async (t) => {
  const cases = [
    ['by default', {}, [], ['--jobs', String(cores)], null],
    ['JOBS set', { JOBS: '3' }, [], [], '3'],
    ['-j given', {}, ['-j', '2'], ['-j', '2'], null],
    ['--jobs= given', {}, ['--jobs=5'], ['--jobs=5'], null],
  ];
  for (const [name, env, extra, want, jobs] of cases) {
    await t.test(name, () => {
      const f = fixture();
      try {
        const r = spawnSync(process.execPath, [...f.args, ...extra], { env: { ...f.env, ...env }, encoding: 'utf8' });
        assert.strictEqual(r.status, 0, r.stderr);
        const build = f.calls().find((c) => c.command === 'build');
        assert.deepStrictEqual(build.args, want);
        assert.strictEqual(build.jobs, jobs);
      } finally {
        fs.rmSync(f.dir, { recursive: true, force: true });
      }
    });
  }
});

test('--if-needed reuses a configuration, skips an up-to-date build and reconfigures for new variables', () => {
  const f = fixture();
  try {
    const run = (...extra) => {
      const before = f.calls().length;
      const r = spawnSync(process.execPath, [...f.args, '--if-needed', ...extra], { env: f.env, encoding: 'utf8' });
      assert.strictEqual(r.status, 0, r.stderr);
      return f.calls().slice(before).map((c) => [c.command, ...c.args.filter((a) => a.startsWith('-D'))]);
    };
    assert.deepStrictEqual(run('-Dsanitizer=thread'), [['configure', '-Dsanitizer=thread'], ['build']]);
    assert.deepStrictEqual(run('-Dsanitizer=thread'), [], 'nothing is newer than the last build');
    assert.deepStrictEqual(run('-Dsanitizer=address'), [['configure', '-Dsanitizer=address'], ['build']]);
    // Other targets: the same configuration, a build of its own.
    assert.deepStrictEqual(run('-Dsanitizer=address', '--only=one'), [['build']]);
    // Without --if-needed: configured afresh.
    const r = spawnSync(process.execPath, [...f.args, '-Dsanitizer=address'], { env: f.env, encoding: 'utf8' });
    assert.strictEqual(r.status, 0, r.stderr);
    assert.deepStrictEqual(f.calls().slice(-2).map((c) => c.command), ['configure', 'build']);
  } finally {
    fs.rmSync(f.dir, { recursive: true, force: true });
  }
});

test('builds into one folder run one at a time', async () => {
  const f = fixture();
  try {
    const once = () => new Promise((resolve) => {
      const child = spawn(process.execPath, f.args, { env: f.env, stdio: ['ignore', 'ignore', 'pipe'] });
      let err = '';
      child.stderr.on('data', (d) => { err += d; });
      child.on('close', (code) => resolve({ code, err }));
    });
    const results = await Promise.all([once(), once(), once()]);
    for (const r of results) assert.strictEqual(r.code, 0, r.err);
    const spans = f.spans().sort((a, b) => a.from - b.from);
    assert.strictEqual(spans.length, 3);
    for (let i = 1; i < spans.length; i++) {
      assert.ok(spans[i].from >= spans[i - 1].to, `builds overlap: ${JSON.stringify(spans)}`);
    }
    assert.ok(!fs.existsSync(path.join(f.dir, 'build', '.lock')), 'the lock is left behind');
  } finally {
    fs.rmSync(f.dir, { recursive: true, force: true });
  }
});


test('Objective-C++ compiles: installed headers say nothing, our own headers keep their warnings',
  { skip: missingTools('clang', 'gnustep') }, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvik-objcxx-'));
    try {
      // An unused parameter: -Wextra's warning, unless it is a system header.
      const header = 'inline int Noisy(int unused) { return 0; }\n';
      for (const folder of ['node_modules/dep', 'ours']) {
        fs.mkdirSync(path.join(dir, folder), { recursive: true });
        fs.writeFileSync(path.join(dir, folder, 'noisy.h'), header);
      }
      fs.writeFileSync(path.join(dir, 'probe.mm'), '#include "noisy.h"\nint Use() { return Noisy(1); }\n');
      const compile = (folder) => spawnSync(process.execPath, [path.join(root, 'scripts', 'objcxx.js'), dir,
        'probe.mm', path.join(dir, 'probe.o'), '--includes', folder], { cwd: dir, encoding: 'utf8' });
      const installed = compile('node_modules/dep');
      assert.strictEqual(installed.status, 0, installed.stderr);
      assert.doesNotMatch(installed.stderr, /warning/);
      const ours = compile('ours');
      assert.strictEqual(ours.status, 0, ours.stderr);
      assert.match(ours.stderr, /noisy\.h.*warning: unused parameter 'unused'/);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

// The whole test suite once more, over the addon and the stand-in built
// with AddressSanitizer and UndefinedBehaviorSanitizer, the runtime
// preloaded into every node. A report from any of them fails the run.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');
const { sanitizedBuild, sanitizedMacBuild } = require('../support/sanitized_build');
const { root } = require('../support/addons');
const { makeTempDir, removeTempDir, killOnExit } = require('../support/child');
const { missingTools } = require('../support/tools');
const { skip, macSkip } = require('./common');

// The environment of an inner run of the normal suite over an instrumented
// build: its runtime preloaded, reports written under logs.
function sanitizedEnv(runtime, logs, builds) {
  const env = { ...process.env };
  delete env.ZARVIK_STRESS;  // the inner run is the normal suite
  delete env.NODE_TEST_CONTEXT;
  return Object.assign(env, {
    LD_PRELOAD: runtime,
    // node, V8 and GNUstep are not instrumented: what they keep to the end
    // of the process is not ours.
    ASAN_OPTIONS: `detect_leaks=0:log_path=${path.join(logs, 'asan')}`,
    UBSAN_OPTIONS: `print_stacktrace=1:log_path=${path.join(logs, 'ubsan')}`,
  }, builds);
}

// The inner run's failed tests, whole, else its last lines.
function failures(output) {
  const failed = output.split(/^(?=# Subtest: )/m).filter((block) => /^not ok \d+/m.test(block));
  return failed.length ? failed.join('').slice(0, 12000) : output.slice(-6000);
}

function run(args, env) {
  return new Promise((resolve) => {
    const child = killOnExit(spawn(process.execPath, args, { cwd: root, env, stdio: ['ignore', 'pipe', 'pipe'] }));
    const out = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => out.push(d));
    child.on('close', (code, signal) => resolve({ code, signal, output: Buffer.concat(out).toString() }));
  });
}

test('Windows addon: the test suite under ASan and UBSan', { skip: skip || missingTools('asan'), timeout: 600000 }, async (t) => {
  const build = await sanitizedBuild('address');
  const logs = makeTempDir('zarvik-asan-');
  t.after(() => removeTempDir(logs));
  const env = sanitizedEnv(build.runtime, logs,
    { ZARVIK_ADDON_WIN: build.addon, ZARVIK_STAND_IN: build.sender });
  // loader.test.js checks which build the package itself picks, not the
  // one the tests are pointed at: left out here.
  const files = fs.readdirSync(path.join(root, 'test')).filter((f) => f.endsWith('.test.js') && f !== 'loader.test.js')
    .map((f) => `test/${f}`);
  const r = await run(['--test', ...files], env);
  const reports = fs.readdirSync(logs).map((f) => fs.readFileSync(path.join(logs, f), 'utf8'));
  const summary = (r.output.match(/^# (tests|pass|fail|skipped) \d+$/gm) || []).join(', ');
  t.diagnostic(`instrumented run: ${summary}`);
  assert.deepStrictEqual(reports, [], 'sanitizer reports');
  assert.strictEqual(r.code, 0, failures(r.output));
  assert.match(summary, /# pass [1-9]/);
});

// The macOS addon's test files, the macOS cases of the shared ones and one
// random walk, over the macOS addon and the stand-in frameworks built with
// clang++ and instrumented (GNUstep, libobjc and node are not). Leak
// detection is off: node, V8 and GNUstep keep what they allocate to the
// end of the process, and none of them is instrumented.
const MAC_FILES = fs.readdirSync(path.join(root, 'test')).filter((f) => /^mac_.*\.test\.js$/.test(f))
  .map((f) => `test/${f}`).concat(['test/frameworks_standin.test.js', 'test/module.test.js']);

test('macOS addon: its tests and a random walk under ASan and UBSan', {
  skip: macSkip || missingTools('clang', 'clangAsan', 'gnustep'), timeout: 600000,
}, async (t) => {
  const build = await sanitizedMacBuild();
  const logs = makeTempDir('zarvik-asan-mac-');
  t.after(() => removeTempDir(logs));
  const env = sanitizedEnv(build.runtime, logs, { ZARVIK_ADDON_MAC: build.addon });
  // One file at a time: the pump's timing tests want a JavaScript thread
  // that is not starved, and the instrumented build is slower.
  const files = await run(['--test', '--test-concurrency=1', ...MAC_FILES], env);
  // The walk is a stress file: it runs only with ZARVIK_STRESS set.
  const walk = await run(['--test', '--test-name-pattern=macOS', 'test/stress/random_walk.js'],
    { ...env, ZARVIK_STRESS: '1', ZARVIK_SEED: String(Date.now() >>> 0) });
  const reports = fs.readdirSync(logs).map((f) => fs.readFileSync(path.join(logs, f), 'utf8'));
  for (const [name, r] of [['test files', files], ['random walk', walk]]) {
    const summary = (r.output.match(/^# (seed|tests|pass|fail|skipped) \d+/gm) || []).join(', ');
    t.diagnostic(`instrumented ${name}: ${summary}`);
    assert.match(summary, /# pass [1-9]/, r.output.slice(-6000));
  }
  assert.deepStrictEqual(reports, [], 'sanitizer reports');
  assert.strictEqual(files.code, 0, failures(files.output));
  assert.strictEqual(walk.code, 0, failures(walk.output));
});

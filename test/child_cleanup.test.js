// The scenario runner leaves nothing behind: a run that fails or hangs
// loses its folder, and a test process stopped by a signal takes its
// scenario processes and their folders with it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');
const { runNode, makeTempDir, removeTempDir } = require('./support/child');

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return false;
  }
};

// [case, script, options, what the result shows]
const ENDINGS = [
  // Long enough for a slow start (a busy machine, a preloaded sanitizer) to
  // report before it hangs.
  ['a hung run is killed', 'setInterval(() => {}, 1000);', { timeoutMs: 3000 },
    (r) => assert.deepStrictEqual([r.timedOut, r.signal], [true, 'SIGKILL'])],
  ['a run that throws', "throw new Error('boom');", {},
    (r) => assert.match(r.error, /boom/)],
  ['a run that crashes', "process.kill(process.pid, 'SIGSEGV');", {},
    (r) => assert.strictEqual(r.signal, 'SIGSEGV')],
];

test('a run that fails or hangs still removes its folder', async () => {
  for (const [name, script, options, check] of ENDINGS) {
    const r = await runNode(`report('cwd', process.cwd()); ${script}`, options);
    check(r);
    assert.strictEqual(r.value('cwd'), r.cwd, name);
    assert.strictEqual(fs.existsSync(r.cwd), false, `${name}: ${r.cwd} is left`);
  }
});

// A test process of its own: a folder of its own, and a scenario that hangs
// in another after writing, to seen, where it runs.
function hostProcess(childModule, seen) {
  const { runNode, makeTempDir } = require(childModule);
  const extra = makeTempDir('zarvik-cleanup-extra-');
  const json = JSON.stringify;
  runNode(`
    const fs = require('fs');
    fs.writeFileSync(${json(`${seen}.part`)}, JSON.stringify({ pid: process.pid, cwd: process.cwd(), extra: ${json(extra)} }));
    fs.renameSync(${json(`${seen}.part`)}, ${json(seen)});
    setInterval(() => {}, 1000);`, { timeoutMs: 60000 });
}

for (const signal of ['SIGTERM', 'SIGINT']) {
  test(`a test process ended by ${signal} ends its scenarios and removes their folders`, async (t) => {
    const dir = makeTempDir('zarvik-cleanup-');
    t.after(() => removeTempDir(dir));
    const seen = path.join(dir, 'seen.json');
    const host = spawn(process.execPath, ['-e',
      `(${hostProcess})(${JSON.stringify(require.resolve('./support/child'))}, ${JSON.stringify(seen)})`],
    { stdio: 'ignore' });
    t.after(() => host.kill('SIGKILL'));
    const ended = new Promise((resolve) => host.on('close', (code, sig) => resolve(sig)));
    const deadline = Date.now() + 10000;
    while (!fs.existsSync(seen) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    assert.ok(fs.existsSync(seen), 'the scenario never started');
    const { pid, cwd, extra } = JSON.parse(fs.readFileSync(seen, 'utf8'));
    t.after(() => {  // what the host failed to end
      if (alive(pid)) process.kill(pid, 'SIGKILL');
      for (const d of [cwd, extra]) fs.rmSync(d, { recursive: true, force: true });
    });
    host.kill(signal);
    assert.strictEqual(await ended, signal, 'the host dies of the signal, as without the cleanup');
    const gone = Date.now() + 5000;
    while (alive(pid) && Date.now() < gone) await new Promise((r) => setTimeout(r, 20));
    assert.strictEqual(alive(pid), false, 'the scenario process outlived its test process');
    assert.deepStrictEqual([cwd, extra].filter((d) => fs.existsSync(d)), []);
  });
}

// Every Windows method without a loaded sender library: before initQXSdk,
// and after an initQXSdk that found no library. Each returns its fixed
// value and writes only its own lines.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { runNode } = require('./support/child');
const { ADDONS, built, windowsPath } = require('./support/addons');
// [method, arguments (source), JavaScript result, lines written]
const { WITHOUT_SDK: CASES } = require('./support/methods');

// Runs every case in one process; stdout is split by marker lines.
async function runCases(initFirst) {
  const calls = CASES.map(([method, args], i) =>
    `require('fs').writeSync(1, '#${i}\\n'); report(${i}, addon.${method}(${args}));`).join('\n');
  const r = await runNode(`
    const addon = require(${JSON.stringify(built(ADDONS.win))});
    ${initFirst ? "addon.initQXSdk(7, 'logs', () => {});" : ''}
    ${calls}
    done();`);
  assert.strictEqual(r.exitCode, 0, r.stderr + r.error);
  const byCase = {};
  let current = 'init';
  for (const line of r.lines) {
    if (/^#\d+$/.test(line)) current = Number(line.slice(1));
    else (byCase[current] = byCase[current] || []).push(line);
  }
  return { r, byCase };
}

for (const initFirst of [false, true]) {
  test(`every method returns its value without SDK (${initFirst ? 'after a failed initQXSdk' : 'before initQXSdk'})`, async () => {
    const { r, byCase } = await runCases(initFirst);
    CASES.forEach(([method, , expected, lines], i) => {
      assert.deepStrictEqual(r.value(i), expected, method);
      assert.deepStrictEqual(byCase[i] || [], lines, method);
    });
    if (initFirst) {
      assert.deepStrictEqual(byCase.init, [
        'set transform mode is 7',
        `path = ${windowsPath(r.cwd)}\\QXSDK\\windows\\lib_32`,
        'dll = 0',
      ]);
    }
  });
}

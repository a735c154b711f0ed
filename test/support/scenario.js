// Runs a Windows-bridge scenario in a fresh node process, with the stand-in
// sender library in the SDK folder of a new temporary folder, and returns
// what the child did plus the stand-in's call log.
'use strict';
const fs = require('fs');
const path = require('path');
const { runNode, makeTempDir, removeTempDir } = require('./child');
const { buildVariant } = require('./build_variant');
const { ADDONS, NATIVES, built } = require('./addons');

const ADDON = ADDONS.win;
const STAND_IN = NATIVES.standIn;
const CONTROL = NATIVES.senderControl;
// Where initQXSdk looks under a node host: <current directory>\QXSDK\windows\lib_32.
const SDK_FOLDER = ['QXSDK', 'windows', 'lib_32'];

// Texts in the call log are hex of their raw bytes; null stays null.
const bytes = (hex) => (hex == null ? hex : Buffer.from(hex, 'hex'));
const text = (hex) => (hex == null ? hex : bytes(hex).toString('utf8'));
// A text as the call log shows it: hex of its bytes in the given encoding.
const hex = (s, encoding = 'utf8') => Buffer.from(s, encoding).toString('hex');

// The lines written after initQXSdk's own (its last is "libHander = ...").
const linesAfterInit = (r) => r.lines.slice(r.lines.findIndex((l) => l.startsWith('libHander = ')) + 1);

// In the script's scope: addon (loaded on first use), sdk, tmp; done()
// waits for the stand-in's fire threads and reports its log before exiting.
function prelude(dll, tmp, addonFile = ADDON) {
  const json = JSON.stringify;
  return `
let __addon;
Object.defineProperty(global, 'addon', {
  get: () => (__addon = __addon || require(${json(addonFile)})),
});
const tmp = ${json(tmp)};
const sdk = ${dll ? `require(${json(CONTROL)}).open(${json(dll)})` : 'null'};
global.done = (code = 0) => {
  if (sdk) {
    sdk.waitFires();
    report('$calls', sdk.calls());
  }
  process.exit(code);
};
`;
}

function standInSource(variant) {
  if (typeof variant === 'string') return variant;
  if (Array.isArray(variant)) return buildVariant(variant);
  return built(STAND_IN);
}

// options: env, timeoutMs, nodeArgs; variant (names the library omits, or a
// library's path); sdk: false for no SDK folder at all; addon: another
// build of the addon (a sanitized one, say).
async function runWinScenario(script, options = {}) {
  built(options.addon || ADDON, ...(options.sdk !== false ? [CONTROL] : []));
  const tmp = makeTempDir('zarvik-win-');
  try {
    let dll = null;
    if (options.sdk !== false) {
      const folder = path.join(tmp, ...SDK_FOLDER);
      fs.mkdirSync(folder, { recursive: true });
      dll = path.join(folder, 'zarvik_sender_wrapper.dll');
      // A copy, so every scenario's library is its own file.
      fs.copyFileSync(standInSource(options.variant), dll);
    }
    const result = await runNode(script, {
      cwd: tmp,
      env: options.env,
      timeoutMs: options.timeoutMs,
      nodeArgs: options.nodeArgs,
      prelude: prelude(dll, tmp, options.addon),
    });
    const calls = result.value('$calls') || [];
    return {
      ...result,
      tmp,
      calls,
      // The calls of one entry point, in order.
      callsTo: (fn) => calls.filter((c) => c.fn === fn),
      text,
      bytes,
    };
  } finally {
    removeTempDir(tmp);
  }
}

module.exports = {
  runWinScenario, text, bytes, hex, linesAfterInit, SDK_FOLDER, paths: { ADDON, STAND_IN, CONTROL },
};

// The bridge declares the frameworks itself (src/mac/frameworks.h); a
// message whose argument or result type differs from what the framework
// defines passes garbage without a word from the compiler. Every message the
// bridge declares must match the stand-ins' own headers.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { root } = require('./support/addons');

const read = (...p) => fs.readFileSync(path.join(root, ...p), 'utf8');

// Object types compare as one: the bridge may name a protocol where the
// framework names its class.
function kind(type) {
  const t = type.replace(/\s+/g, '');
  return t.includes('*') || /^id\b|^id</.test(t) ? 'object' : t;
}

// '+sel:with:' -> '(result) (arg) (arg)', for each declaration in the text.
function declarations(text) {
  const found = new Map();
  const body = text.replace(/\/\/.*$/gm, '').replace(/\/\*[\s\S]*?\*\//g, '');
  for (const [, sign, decl] of body.matchAll(/^\s*([-+])\s*([^;{]+);/gm)) {
    const result = /^\(([^)]*)\)/.exec(decl);
    const rest = decl.slice(result[0].length);
    const parts = [...rest.matchAll(/(\w+)\s*:\s*\(([^)]*)\)\s*\w+/g)];
    const selector = parts.length ? parts.map((p) => `${p[1]}:`).join('') : rest.trim();
    const types = [result[1], ...parts.map((p) => p[2])].map(kind);
    const key = sign + selector;
    found.set(key, [...(found.get(key) || []), types.join(' ')]);
  }
  return found;
}

test('the bridge declares every framework message with the frameworks\' types', () => {
  const bridge = declarations(read('src', 'mac', 'frameworks.h'));
  const standIn = declarations(['ZarvikMacSDK.h', 'QXDravo.h', 'QXMouseControlModule.h']
    .map((f) => read('platform', 'frameworks', f)).join('\n'));
  assert.ok(bridge.has('+setupConfigByIp:port:password:'), 'declarations not read');
  for (const [selector, forms] of bridge) {
    assert.ok(standIn.has(selector), `${selector} is no framework message`);
    for (const form of forms) {
      assert.ok(standIn.get(selector).includes(form),
        `${selector}: bridge ${form}, frameworks ${standIn.get(selector).join(' | ')}`);
    }
  }
});

// Hostile argument lists for the bad-input tests: every method is called
// with each of them in every position.
'use strict';

// Source text of an expression producing the list of argument lists; it is
// evaluated inside the scenario process.
const HOSTILE_ARGUMENTS = `(() => {
  const throwing = { toString() { throw new Error('no text'); }, valueOf() { throw new Error('no number'); } };
  const values = [undefined, null, Symbol('s'), {}, [], throwing, () => 1, 'a\\u0000b', 'x'.repeat(1 << 20),
    '\\ud800', NaN, Infinity, -Infinity, -1, 2 ** 31, -(2 ** 31) - 1, 2 ** 53, 1e300, -0, 3.9, true, 10n];
  const lists = [[]];
  for (const v of values) lists.push(Array(8).fill(v));
  lists.push([throwing, Symbol('t'), 'ok', 1, 'f', {}, null, undefined]);
  return lists;
})()`;

module.exports = { HOSTILE_ARGUMENTS };

# Linux only: compiles a target's Objective-C++ (.mm) sources with clang++
# over GNUstep, which gyp's make generator would silently drop. Included by
# the macOS-bridge addon and the stand-in frameworks.
{
  'rules': [
    {
      'rule_name': 'objcxx',
      'extension': 'mm',
      'inputs': [
        'objcxx.js',
        '<!@(node <(DEPTH)/scripts/sources.js src .h)',
        '<!@(node <(DEPTH)/scripts/sources.js src/mac .h)',
        '<!@(node <(DEPTH)/scripts/sources.js platform/frameworks .h)',
      ],
      'outputs': ['<(INTERMEDIATE_DIR)/<(RULE_INPUT_ROOT).o'],
      # make's folder and the source as make names it keep __FILE__ as in
      # make's own compiles; the target's defines and include folders too.
      'action': [
        'node', 'scripts/objcxx.js', '$(CURDIR)', '$<', '<@(_outputs)',
        '--defines', '>@(_defines)', '--includes', '>@(_include_dirs)',
      ],
      'message': 'OBJCXX $<',
      'process_outputs_as_sources': 1,
    },
  ],
}

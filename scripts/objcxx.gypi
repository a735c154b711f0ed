# Linux only: compiles a target's Objective-C++ (.mm) sources with clang++
# over GNUstep, which gyp's make generator would silently drop. Included by
# the macOS-bridge addon, the stand-in frameworks and the bench's probe.
{
  'variables': {
    # gyp makes a variable named *_dir relative to the file that includes
    # this one: the scripts' folder seen from there.
    'objcxx_dir': '.',
    'sanitizer_cflags%': [],
  },
  'rules': [
    {
      'rule_name': 'objcxx',
      'extension': 'mm',
      'inputs': [
        'objcxx.js',
        '<!@(node <(objcxx_dir)/sources.js <(objcxx_dir)/../src .h)',
        '<!@(node <(objcxx_dir)/sources.js <(objcxx_dir)/../src/mac .h)',
        '<!@(node <(objcxx_dir)/sources.js <(objcxx_dir)/../platform/frameworks .h)',
      ],
      'outputs': ['<(INTERMEDIATE_DIR)/<(RULE_INPUT_ROOT).o'],
      # make's folder and the source as make names it keep __FILE__ as in
      # make's own compiles; the target's defines and include folders too,
      # and a sanitizer's flags.
      'action': [
        'node', '<(objcxx_dir)/objcxx.js', '$(CURDIR)', '$<', '<@(_outputs)',
        '--defines', '>@(_defines)', '--includes', '>@(_include_dirs)',
        '--flags', '<@(sanitizer_cflags)',
      ],
      'message': 'OBJCXX $<',
      'process_outputs_as_sources': 1,
    },
  ],
}

# Bench-only natives, never part of the product or of the test run.
{
  'variables': {
    'nan_dir': '<!(node -e "require(\'nan\')")',
  },
  'target_defaults': {
    'cflags_cc': ['-std=c++17', '-O2', '-Wall', '-Wextra', '-isystem', '<(nan_dir)'],
    'cflags_cc!': ['-std=gnu++1y', '-std=gnu++17'],
  },
  'targets': [
    {
      # Floors and probes around the addon's own event contexts, which it
      # compiles in unchanged.
      'target_name': 'bench_helper',
      'sources': ['bench_helper.cc', '../src/event_context.cc'],
      'include_dirs': ['<(nan_dir)', '../src', '../src/win', '../platform/win32', '../platform/sender'],
      'libraries': ['-ldl', '-lpthread'],
    },
    {
      # How long work scheduled on the JavaScript thread's run loop waits:
      # Objective-C++ over the platform's Foundation, for the macOS item.
      'target_name': 'bench_runloop',
      'sources': ['bench_runloop.mm'],
      'include_dirs': ['<(nan_dir)'],
      'conditions': [
        ['OS=="linux"', {
          'includes': ['../scripts/objcxx.gypi'],
          'libraries': ['<!@(gnustep-config --base-libs)'],
        }],
        ['OS=="mac"', {
          'link_settings': {
            'libraries': ['$(SDKROOT)/System/Library/Frameworks/Foundation.framework'],
          },
        }],
      ],
    },
    {
      # The peer mechanism: a N-API thread-safe function.
      'target_name': 'bench_tsfn',
      'sources': ['bench_tsfn.c'],
      'cflags': ['-O2', '-Wall'],
      'libraries': ['-lpthread'],
    },
  ],
}

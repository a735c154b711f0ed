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
      # The peer mechanism: a N-API thread-safe function.
      'target_name': 'bench_tsfn',
      'sources': ['bench_tsfn.c'],
      'cflags': ['-O2', '-Wall'],
      'libraries': ['-lpthread'],
    },
  ],
}

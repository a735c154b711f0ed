# Test-only native of the reliability suite: drives the addon's own
# event-context code from threads of its own.
{
  'variables': {
    'nan_dir': '<!(node -e "require(\'nan\')")',
  },
  'targets': [
    {
      'target_name': 'post_probe',
      'sources': ['post_probe.cc', '../../../src/event_context.cc'],
      'include_dirs': ['<(nan_dir)', '../../../src'],
      'cflags_cc': ['-std=c++17', '-O2', '-Wall', '-Wextra', '-isystem', '<(nan_dir)'],
      'cflags_cc!': ['-std=gnu++1y', '-std=gnu++17'],
      'libraries': ['-lpthread'],
    },
  ],
}

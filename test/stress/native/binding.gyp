# Test-only natives of the reliability suite: a probe that drives the
# addon's own event-context code from threads of its own, and a library
# preloaded to make allocations or thread starts fail.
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
    {
      'target_name': 'alloc_faults',
      'type': 'shared_library',
      'product_prefix': '',
      'product_extension': 'so',
      'product_dir': '<(PRODUCT_DIR)',
      'sources': ['alloc_faults.cc'],
      # It defines mmap and mmap64 both, which these defines make one name.
      'defines!': ['_FILE_OFFSET_BITS=64', '_LARGEFILE_SOURCE'],
      'cflags_cc': ['-std=c++17', '-O2', '-Wall', '-Wextra'],
      'cflags_cc!': ['-std=gnu++1y', '-std=gnu++17'],
      'libraries': ['-ldl'],
    },
  ],
}

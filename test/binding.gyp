# Test-only natives, never part of the product: controls for the stand-ins.
{
  'variables': {
    'nan_dir': '<!(node -e "require(\'nan\')")',
  },
  'target_defaults': {
    'cflags_cc': ['-std=c++17', '-Wall', '-Wextra', '-isystem', '<(nan_dir)'],
    'cflags_cc!': ['-std=gnu++1y', '-std=gnu++17'],
  },
  'targets': [
    {
      # Steers the stand-in sender library that the Windows-bridge addon loads.
      'target_name': 'sender_control',
      'sources': ['native/sender_control.cc'],
      'include_dirs': ['<(nan_dir)', '../src', '../src/win', '../platform/win32', '../platform/sender'],
      'libraries': ['-ldl'],
    },
    {
      # Steers the stand-in frameworks that the macOS-bridge addon links.
      'target_name': 'frameworks_control',
      'sources': ['native/frameworks_control.cc'],
      'include_dirs': ['<(nan_dir)', '../platform/frameworks'],
      'libraries': ['-ldl'],
    },
  ],
}

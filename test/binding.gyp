# Test-only natives, never part of the product: controls for the stand-ins,
# probes and the GoogleTest units of code without a JavaScript face.
{
  'variables': {
    'nan_dir': '<!(node -e "require(\'nan\')")',
    # Without GoogleTest the units are not built; their tests say so.
    'have_gtest%': '<!(node -p "+require(\'fs\').existsSync(\'/usr/include/gtest/gtest.h\')")',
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
    {
      # The macOS bridge's task service alone, driven from JavaScript.
      'target_name': 'mac_task_service_probe',
      'sources': ['native/mac_task_service_probe.cc', '../src/mac/task_service.cc'],
      'include_dirs': ['<(nan_dir)', '../src/mac'],
      'cflags_cc': ['-Werror'],
    },
    {
      # The library the Win32 layer's units load copies of; beside the units'
      # binary, in the host's folder, where a bare DLL name is looked for first.
      'target_name': 'win32_fixture',
      'type': 'shared_library',
      'product_prefix': '',
      'product_extension': 'dll',
      'product_dir': '<(PRODUCT_DIR)',
      'sources': ['native/win32_layer_fixture.cc'],
      'cflags': ['-Werror'],
      'libraries': ['-ldl'],
    },
  ],
  'conditions': [
    ['have_gtest==1', {
      'targets': [
        {
          # The Logger's units: the Windows bridge never logs through it, so it
          # has no JavaScript face.
          'target_name': 'logger_test',
          'type': 'executable',
          'sources': ['../src/logger.cc', 'native/logger_test.cc'],
          'include_dirs': ['../src'],
          'cflags': ['-Werror'],
          # GoogleTest as the system's library was built.
          'cflags_cc!': ['-fno-rtti', '-fno-exceptions'],
          'libraries': ['-lgtest', '-lgtest_main', '-lpthread'],
        },
        {
          # The Win32 layer's units (no addon needed).
          'target_name': 'win32_layer_test',
          'type': 'executable',
          'sources': [
            '<!@(node ../scripts/sources.js ../platform/win32 .cc)',
            '<!@(node ../scripts/sources.js native win32_*_test.cc)',
          ],
          'include_dirs': ['../platform/win32'],
          'cflags': ['-Werror'],
          'cflags_cc!': ['-fno-rtti', '-fno-exceptions'],
          'libraries': ['-lgtest', '-lgtest_main', '-lpthread', '-ldl'],
        },
      ],
    }],
  ],
}

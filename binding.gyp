# The two addons of one source tree, and on Linux the stand-ins that take the
# place of the platform: see platform/README.md.
{
  'variables': {
    'nan_dir': '<!(node -e "require(\'nan\')")',
    'win_defines': ['<!@(node -p "require(\'./scripts/win_defines.json\').defines.join(\' \')")'],
  },
  'target_defaults': {
    'cflags_cc': ['-std=c++17', '-Wall', '-Wextra', '-isystem', '<(nan_dir)'],
    'cflags_cc!': ['-std=gnu++1y', '-std=gnu++17'],
    'xcode_settings': {
      'CLANG_CXX_LANGUAGE_STANDARD': 'c++17',
      'MACOSX_DEPLOYMENT_TARGET': '10.13',
      'WARNING_CFLAGS': ['-Wall', '-Wextra'],
    },
    'msvs_settings': {
      'VCCLCompilerTool': {'AdditionalOptions': ['/std:c++17']},
    },
  },
  'targets': [
    {
      # Windows x86 addon: the core with the Windows bridge.
      'target_name': 'zarvik_project_addon',
      'sources': [
        '<!@(node scripts/sources.js src .cc)',
        '<!@(node scripts/sources.js src/win .cc)',
      ],
      'include_dirs': ['<(nan_dir)', 'src'],
      'defines': ['<@(win_defines)'],
      'conditions': [
        ['OS=="linux"', {
          'sources': ['<!@(node scripts/sources.js platform/win32 .cc)'],
          'include_dirs': ['platform/win32'],
          'libraries': ['-ldl', '-lpthread'],
        }],
      ],
    },
  ],
  'conditions': [
    ['OS=="linux"', {
      'targets': [
        {
          # Stand-in sender library, an ELF object under the DLL's file name.
          'target_name': 'zarvik_sender_wrapper',
          'type': 'shared_library',
          'product_prefix': '',
          'product_extension': 'dll',
          'sources': ['<!@(node scripts/sources.js platform/sender .cc)'],
          'include_dirs': ['src', 'platform/win32'],
          'libraries': ['-lpthread'],
        },
      ],
    }],
  ],
}

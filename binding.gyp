# The two addons of one source tree, and on Linux the stand-ins that take the
# place of the platform: see platform/README.md.
{
  'variables': {
    # Instrumented builds for the reliability suite: "thread", "address"
    # (with UBSan), or "address-clang": the same with clang and its shared
    # runtime, one runtime for the macOS bridge's Objective-C++ and C++.
    # Empty for the product. The flags reach the Objective-C++ compiles too.
    'variables': {'sanitizer%': ''},
    'sanitizer%': '<(sanitizer)',
    'sanitizer_cflags': [],
    'sanitizer_ldflags': [],
    # Defines of the stand-in sender library only: STANDIN_OMIT_<name>
    # hides that entry point.
    'standin_defines%': '',
    'nan_dir': '<!(node -e "require(\'nan\')")',
    'win_defines': ['<!@(node -p "require(\'./scripts/win_defines.json\').defines.join(\' \')")'],
    'conditions': [
      ['sanitizer!=""', {
        # After the configuration's -O3: readable reports.
        'sanitizer_cflags': ['-O1', '-g', '-fno-omit-frame-pointer'],
      }],
      ['sanitizer=="thread"', {
        # -Wno-tsan: fences are fine, TSan just cannot model them.
        'sanitizer_cflags': ['-fsanitize=thread', '-Wno-tsan'],
        'sanitizer_ldflags': ['-fsanitize=thread'],
      }],
      ['sanitizer=="address" or sanitizer=="address-clang"', {
        'sanitizer_cflags': ['-fsanitize=address,undefined', '-fno-sanitize-recover=undefined'],
        'sanitizer_ldflags': ['-fsanitize=address,undefined'],
      }],
      ['sanitizer=="address-clang"', {
        # node's -Wno-unused-parameter comes before our -Wextra, and clang,
        # unlike g++, lets the later one win.
        'sanitizer_cflags': ['-shared-libsan', '-Wno-unused-parameter'],
        'sanitizer_ldflags': ['-shared-libsan'],
      }],
    ],
  },
  'target_defaults': {
    'cflags_cc': ['-std=c++17', '-Wall', '-Wextra', '-isystem', '<(nan_dir)', '<@(sanitizer_cflags)'],
    'cflags_cc!': ['-std=gnu++1y', '-std=gnu++17'],
    'ldflags': ['<@(sanitizer_ldflags)'],
    'xcode_settings': {
      'CLANG_CXX_LANGUAGE_STANDARD': 'c++17',
      'MACOSX_DEPLOYMENT_TARGET': '10.13',
      'WARNING_CFLAGS': ['-Wall', '-Wextra'],
    },
    'msvs_settings': {
      'VCCLCompilerTool': {'AdditionalOptions': ['/std:c++17']},
    },
  },
  'conditions': [
    ['sanitizer=="address-clang"', {
      'make_global_settings': [
        ['CC', '<!(command -v clang)'],
        ['CXX', '<!(command -v clang++)'],
        ['LINK', '<!(command -v clang++)'],
      ],
    }],
    # The Windows bridge; on Linux it runs over the stand-ins below.
    ['OS!="mac"', {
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
    }],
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
          'defines': ['<@(standin_defines)'],
          'libraries': ['-lpthread'],
        },
      ],
    }],
    ['OS!="win"', {
      'variables': {
        # Where the maker's three frameworks are found when linking on macOS.
        'zarvik_frameworks_dir%': '<(module_root_dir)/QXSDK/mac',
      },
      'targets': [
        {
          # macOS x86-64 addon: the core with the macOS bridge (Objective-C++,
          # manual retain/release).
          'target_name': 'zarvik_project_addon_mac',
          'sources': [
            '<!@(node scripts/sources.js src .cc)',
            '<!@(node scripts/sources.js src/mac .cc,.mm)',
          ],
          'include_dirs': ['<(nan_dir)', 'src', 'src/mac'],
          'defines': ['ZARVIK_BRIDGE_MAC'],
          'conditions': [
            ['OS=="mac"', {
              'mac_framework_dirs': ['<(zarvik_frameworks_dir)'],
              'link_settings': {
                'libraries': [
                  '$(SDKROOT)/System/Library/Frameworks/Foundation.framework',
                  '$(SDKROOT)/System/Library/Frameworks/AVFoundation.framework',
                  '<(zarvik_frameworks_dir)/ZarvikMacSDK.framework',
                  '<(zarvik_frameworks_dir)/QXDravo.framework',
                  '<(zarvik_frameworks_dir)/QXMouseControlModule.framework',
                ],
              },
              'xcode_settings': {
                'ARCHS': ['x86_64'],
                'CLANG_ENABLE_OBJC_ARC': 'NO',
                # Beside the addon, or in the host application's bundle.
                'LD_RUNPATH_SEARCH_PATHS': [
                  '@loader_path/frameworks',
                  '@executable_path/../Frameworks',
                ],
              },
              # So that a built addon finds them by its first run path.
              'copies': [{
                'destination': '<(PRODUCT_DIR)/frameworks',
                'files': [
                  '<(zarvik_frameworks_dir)/ZarvikMacSDK.framework',
                  '<(zarvik_frameworks_dir)/QXDravo.framework',
                  '<(zarvik_frameworks_dir)/QXMouseControlModule.framework',
                ],
              }],
            }],
            ['OS=="linux"', {
              # GNUstep Base for Foundation, the stand-in frameworks for the
              # maker's: see platform/README.md.
              'includes': ['scripts/objcxx.gypi'],
              'dependencies': ['ZarvikMacSDK', 'QXDravo', 'QXMouseControlModule'],
              'ldflags': [
                '-Wl,--no-as-needed',
                '-Wl,-z,nodelete',
                "-Wl,-rpath,'$$ORIGIN/frameworks'",
              ],
              'libraries': ['<!@(gnustep-config --base-libs)'],
            }],
          ],
        },
      ],
    }],
    ['OS=="linux"', {
      'targets': [
        {
          # Stand-in ZarvikMacSDK, with the message log all three share.
          'target_name': 'ZarvikMacSDK',
          'type': 'shared_library',
          'product_prefix': 'lib',
          'product_dir': '<(PRODUCT_DIR)/frameworks',
          'sources': [
            'platform/frameworks/standin_dispatch.mm',
            'platform/frameworks/standin_log.mm',
            'platform/frameworks/zarvik_mac_sdk.mm',
          ],
          'include_dirs': ['platform/frameworks'],
          'includes': ['scripts/objcxx.gypi'],
          'libraries': ['<!@(gnustep-config --base-libs)'],
        },
        {
          'target_name': 'QXDravo',
          'type': 'shared_library',
          'product_prefix': 'lib',
          'product_dir': '<(PRODUCT_DIR)/frameworks',
          'sources': ['platform/frameworks/qx_dravo.mm'],
          'include_dirs': ['platform/frameworks'],
          'includes': ['scripts/objcxx.gypi'],
          'dependencies': ['ZarvikMacSDK'],
          'ldflags': ['-Wl,--no-as-needed', "-Wl,-rpath,'$$ORIGIN'"],
          'libraries': ['<!@(gnustep-config --base-libs)'],
        },
        {
          'target_name': 'QXMouseControlModule',
          'type': 'shared_library',
          'product_prefix': 'lib',
          'product_dir': '<(PRODUCT_DIR)/frameworks',
          'sources': ['platform/frameworks/qx_mouse_control_module.mm'],
          'include_dirs': ['platform/frameworks'],
          'includes': ['scripts/objcxx.gypi'],
          'dependencies': ['ZarvikMacSDK'],
          'ldflags': ['-Wl,--no-as-needed', "-Wl,-rpath,'$$ORIGIN'"],
          'libraries': ['<!@(gnustep-config --base-libs)'],
        },
      ],
    }],
  ],
}

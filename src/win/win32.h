// The Win32 and C runtime calls of the Windows bridge: the real headers on
// Windows, our POSIX layer (platform/win32) in the Linux test build.
#ifndef ZARVIK_WIN_WIN32_H_
#define ZARVIK_WIN_WIN32_H_

#if defined(_WIN32)
#include <windows.h>
// windows.h first: the CRT headers below rely on its types.
#include <io.h>
#include <process.h>
#include <share.h>
#else
#include "win32_layer.h"
#endif

#include <cstdio>

#endif  // ZARVIK_WIN_WIN32_H_

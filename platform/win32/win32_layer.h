// The Win32 and C runtime subset that the Windows bridge calls, with Windows
// semantics over POSIX, for the Linux test build only.
#ifndef ZARVIK_PLATFORM_WIN32_LAYER_H_
#define ZARVIK_PLATFORM_WIN32_LAYER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#define __cdecl
#define __stdcall
#define WINAPI
#define MAX_PATH 260
#define CP_ACP 0
#define CP_UTF8 65001
#define WC_NO_BEST_FIT_CHARS 0x400
#define TRUE 1
#define FALSE 0
#define _SH_DENYNO 0x40
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x1
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x2
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x4
#define MEM_COMMIT 0x1000
#define MEM_RESERVE 0x2000
#define MEM_RELEASE 0x8000
#define PAGE_READWRITE 0x04
#define MOVEFILE_REPLACE_EXISTING 0x1

using BOOL = int;
using BYTE = unsigned char;
using DWORD = uint32_t;
using UINT = unsigned int;
using WCHAR = char16_t;  // UTF-16 unit, as on Windows
using LPSTR = char*;
using LPCSTR = const char*;
using LPCCH = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPCWCH = const WCHAR*;
using LPBOOL = BOOL*;
using HANDLE = void*;
using LPVOID = void*;
using SIZE_T = size_t;
using HMODULE = struct HINSTANCE__*;
using FARPROC = intptr_t(WINAPI*)();

// Paths are Windows paths: '\' or '/' separators; the POSIX root is drive Z:
// ("/home/a" is "Z:\home\a"). For tests, WIN32_LAYER_DRIVE_<L> names the
// POSIX folder that drive L stands for, and WIN32_LAYER_MODULE_PATH (in
// UTF-8) the path that GetModuleFileName reports for the host. The A calls
// take and give the ANSI code page, the W calls UTF-16.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
BOOL SetDllDirectoryA(LPCSTR pathName);
BOOL SetDllDirectoryW(LPCWSTR pathName);
HMODULE LoadLibraryA(LPCSTR fileName);
HMODULE LoadLibraryW(LPCWSTR fileName);
// A loaded module by its name (null: the host) or, with FROM_ADDRESS, by an
// address inside it. Counts one more reference unless UNCHANGED_REFCOUNT;
// PIN keeps the module loaded until the process ends, whatever unloads it.
BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL DeleteFileA(LPCSTR fileName);
// Moves a file over another in one step; MOVEFILE_REPLACE_EXISTING only.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
DWORD GetCurrentProcessId();
BOOL CloseHandle(HANDLE handle);

// CP_UTF8 and CP_ACP (Windows-1252) only.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte,
                        int multiByteCount, LPWSTR wide, int wideCount);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideCount,
                        LPSTR multiByte, int multiByteCount, LPCCH defaultChar,
                        LPBOOL usedDefaultChar);

// The C runtime's wildcard file search over one folder.
struct _finddata_t {
  unsigned attrib;
  time_t time_create;
  time_t time_access;
  time_t time_write;
  unsigned long size;
  char name[260];
};
intptr_t _findfirst(const char* pattern, struct _finddata_t* data);
int _findnext(intptr_t handle, struct _finddata_t* data);
int _findclose(intptr_t handle);

// Buffered file opened by a Windows path.
FILE* _fsopen(const char* fileName, const char* mode, int shareFlag);

// Pages straight from the system, zero-filled and given back on release:
// committed read-write memory at an address of the system's choice only.
// Each region reserves whole 64 KB granules, as on Windows.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType,
                    DWORD protect);
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

// Threads; CloseHandle of the result detaches.
uintptr_t _beginthreadex(void* security, unsigned stackSize,
                         unsigned(__stdcall* start)(void*), void* arg,
                         unsigned initFlag, unsigned* threadId);

#endif  // ZARVIK_PLATFORM_WIN32_LAYER_H_

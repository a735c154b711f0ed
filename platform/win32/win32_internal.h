// Path helpers shared by the Win32 layer's own files; the bridge never
// calls these.
#ifndef ZARVIK_PLATFORM_WIN32_INTERNAL_H_
#define ZARVIK_PLATFORM_WIN32_INTERNAL_H_

#include <string>

#include "win32_layer.h"

// Shared by the layer's own files; the bridge never calls these.
namespace win32_layer {
// The POSIX path that an ANSI Windows path stands for, in UTF-8; false when
// it names no reachable place (an unmapped drive, a UNC path, a wildcard).
bool ToPosixPath(const char* windowsPath, std::string* posixPath);
// The ANSI Windows form of an absolute POSIX path; a relative path or bare
// name only gets '\' separators and the ANSI code page.
std::string ToWindowsPath(const std::string& posixPath);
// The host executable's POSIX path, from /proc/self/exe; empty if unknown.
std::string HostExecutable();
// The current directory's POSIX path; empty if unknown.
std::string CurrentDirectory();
}  // namespace win32_layer

#endif  // ZARVIK_PLATFORM_WIN32_INTERNAL_H_

// Path helpers shared by the Win32 layer's own files; the bridge never
// calls these.
#ifndef ZARVIK_PLATFORM_WIN32_INTERNAL_H_
#define ZARVIK_PLATFORM_WIN32_INTERNAL_H_

#include <string>

#include "win32_layer.h"

// Shared by the layer's own files; the bridge never calls these.
namespace win32_layer {
// The layer's own texts (POSIX paths, the environment) are UTF-8; these
// give and take the bridge's code pages.
std::string Utf8FromAnsi(const std::string& ansi);
std::string AnsiFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const WCHAR* wide);  // NUL-terminated
std::basic_string<WCHAR> WideFromUtf8(const std::string& utf8);
// The POSIX path that an ANSI Windows path stands for, in UTF-8; false when
// it names no reachable place (an unmapped drive, a UNC path, a wildcard).
bool ToPosixPath(const char* windowsPath, std::string* posixPath);
// The same for a Windows path in UTF-8.
bool Utf8ToPosixPath(const std::string& windowsPath, std::string* posixPath);
// The ANSI Windows form of an absolute POSIX path; a relative path or bare
// name only gets '\' separators and the ANSI code page.
std::string ToWindowsPath(const std::string& posixPath);
// The same in UTF-8, so that no character is lost.
std::string Utf8WindowsPath(const std::string& posixPath);
// The host executable's POSIX path, from /proc/self/exe; empty if unknown.
std::string HostExecutable();
// The current directory's POSIX path; empty if unknown.
std::string CurrentDirectory();
}  // namespace win32_layer

#endif  // ZARVIK_PLATFORM_WIN32_INTERNAL_H_

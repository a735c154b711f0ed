// Windows paths over POSIX ones (drive Z: is the POSIX root, and
// WIN32_LAYER_DRIVE_<L> maps drive L), and the calls that take or give one.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "win32_internal.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// From one code page to another through UTF-16, with the layer's own calls.
std::string Recode(const std::string& text, UINT from, UINT to) {
  if (text.empty()) return text;
  int n = static_cast<int>(text.size());
  int wideSize = MultiByteToWideChar(from, 0, text.data(), n, nullptr, 0);
  std::u16string wide(wideSize, u'\0');
  MultiByteToWideChar(from, 0, text.data(), n, &wide[0], wideSize);
  int size = WideCharToMultiByte(to, 0, wide.data(), wideSize, nullptr, 0,
                                 nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(to, 0, wide.data(), wideSize, &out[0], size, nullptr,
                      nullptr);
  return out;
}

// The POSIX folder that a drive stands for, without its trailing '/' (so ""
// is the root); false for a drive that stands for nothing.
bool DriveRoot(char letter, std::string* root) {
  letter = Upper(letter);
  if (letter == 'Z') {
    root->clear();
    return true;
  }
  const char* value =
      std::getenv(("WIN32_LAYER_DRIVE_" + std::string(1, letter)).c_str());
  if (value == nullptr || value[0] != '/') return false;
  *root = value;
  while (!root->empty() && root->back() == '/') root->pop_back();
  return true;
}

// The drive of the current directory, 0 when it has none.
char CurrentDrive() {
  std::string cwd = win32_layer::CurrentDirectory();
  return cwd.empty() ? 0 : win32_layer::ToWindowsPath(cwd)[0];
}

// "\a\.\b\..\c" as "/a/c": Windows resolves dots by the text, so ".." never
// climbs above the drive's root.
std::string NormalizedTail(const std::string& tail) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= tail.size()) {
    size_t end = start;
    while (end < tail.size() && !IsSeparator(tail[end])) ++end;
    std::string part = tail.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out;
}

bool EndsWithExe(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(), Upper);
  return end == ".EXE";
}

}  // namespace

namespace win32_layer {

std::string Utf8FromAnsi(const std::string& ansi) {
  return Recode(ansi, CP_ACP, CP_UTF8);
}

std::string AnsiFromUtf8(const std::string& utf8) {
  return Recode(utf8, CP_UTF8, CP_ACP);
}

std::string Utf8FromWide(const WCHAR* wide) {
  if (wide == nullptr || wide[0] == 0) return std::string();
  int size =
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &out[0], size, nullptr, nullptr);
  out.pop_back();  // the NUL
  return out;
}

std::basic_string<WCHAR> WideFromUtf8(const std::string& utf8) {
  if (utf8.empty()) return std::basic_string<WCHAR>();
  int n = static_cast<int>(utf8.size());
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
  std::basic_string<WCHAR> out(size, 0);
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, &out[0], size);
  return out;
}

bool ToPosixPath(const char* windowsPath, std::string* posixPath) {
  // A character the code page lacks arrives as '?', a wildcard: such a path
  // names nothing, as on Windows.
  return windowsPath != nullptr &&
         Utf8ToPosixPath(Utf8FromAnsi(windowsPath), posixPath);
}

bool Utf8ToPosixPath(const std::string& path, std::string* posixPath) {
  if (path.empty() || path.find_first_of("*?\"<>|") != std::string::npos) {
    return false;
  }
  bool drive = path.size() >= 2 && path[1] == ':' &&
               std::isalpha(static_cast<unsigned char>(path[0]));
  char letter = drive ? Upper(path[0]) : 0;
  std::string tail = drive ? path.substr(2) : path;
  bool rooted = !tail.empty() && IsSeparator(tail[0]);
  if (!drive && rooted) {
    if (tail.size() > 1 && IsSeparator(tail[1])) return false;  // UNC
    letter = CurrentDrive();  // "\a" is on the current drive
  }
  // "a", and "D:a" while the current folder is on D:, are relative; "D:a"
  // on another drive starts at its root ("D:" alone is the folder itself).
  if (!rooted && (!drive || letter == CurrentDrive())) {
    std::replace(tail.begin(), tail.end(), '\\', '/');
    *posixPath = tail.empty() ? "." : tail;
    return true;
  }
  std::string root;
  if (letter == 0 || !DriveRoot(letter, &root)) return false;
  *posixPath = root + NormalizedTail(tail);
  if (posixPath->empty()) *posixPath = "/";
  return true;
}

std::string Utf8WindowsPath(const std::string& posixPath) {
  if (posixPath.empty() || posixPath[0] != '/') {
    std::string name = posixPath;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }
  // The most specific drive wins; a mapped folder also counts by its real
  // path, since getcwd and /proc/self/exe report real paths.
  char letter = 'Z';
  std::string tail = posixPath;
  size_t best = 0;
  auto consider = [&](char drive, const std::string& root) {
    bool under =
        posixPath.compare(0, root.size(), root) == 0 &&
        (posixPath.size() == root.size() || posixPath[root.size()] == '/');
    if (under && (letter == 'Z' || root.size() > best)) {
      letter = drive, best = root.size();
      tail = posixPath.substr(root.size());
    }
  };
  for (char drive = 'A'; drive < 'Z'; ++drive) {
    std::string root;
    if (!DriveRoot(drive, &root)) continue;
    consider(drive, root);
    if (char* real = realpath(root.empty() ? "/" : root.c_str(), nullptr)) {
      std::string realRoot = real;
      std::free(real);
      if (realRoot == "/") realRoot.clear();
      consider(drive, realRoot);
    }
  }
  if (tail.empty()) tail = "/";
  std::replace(tail.begin(), tail.end(), '/', '\\');
  return std::string(1, letter) + ":" + tail;
}

std::string ToWindowsPath(const std::string& posixPath) {
  return AnsiFromUtf8(Utf8WindowsPath(posixPath));
}

std::string CurrentDirectory() {
  char* cwd = getcwd(nullptr, 0);
  std::string path = cwd != nullptr ? cwd : "";
  std::free(cwd);
  return path;
}

std::string HostExecutable() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer));
  return n > 0 && static_cast<size_t>(n) < sizeof(buffer)
             ? std::string(buffer, static_cast<size_t>(n))
             : std::string();
}

}  // namespace win32_layer

namespace {

// The host's path as Windows names it, in UTF-8; empty if unknown.
std::string HostModulePath() {
  const char* forced = std::getenv("WIN32_LAYER_MODULE_PATH");
  if (forced != nullptr && forced[0] != '\0') return forced;
  std::string exe = win32_layer::HostExecutable();
  if (exe.empty()) return exe;
  std::string path = win32_layer::Utf8WindowsPath(exe);
  return EndsWithExe(path) ? path : path + ".exe";
}

// Too long: cut to size - 1 units and the NUL, and report size.
template <typename C>
DWORD CopyCut(const std::basic_string<C>& path, C* out, DWORD size) {
  size_t n = std::min<size_t>(path.size(), size - 1);
  std::copy(path.begin(), path.begin() + n, out);
  out[n] = 0;
  return path.size() < size ? static_cast<DWORD>(n) : size;
}

// Too small: the size needed, NUL included, and the buffer untouched.
template <typename C>
DWORD CopyWhole(const std::basic_string<C>& path, C* out, DWORD size) {
  if (out == nullptr || path.size() + 1 > size) {
    return static_cast<DWORD>(path.size() + 1);
  }
  std::copy(path.begin(), path.end(), out);
  out[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

}  // namespace

// NB: only the host itself (a null module) has a name here.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (module != nullptr || fileName == nullptr || size == 0) return 0;
  std::string path = HostModulePath();
  if (path.empty()) return 0;
  return CopyCut(win32_layer::AnsiFromUtf8(path), fileName, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr || fileName == nullptr || size == 0) return 0;
  std::string path = HostModulePath();
  if (path.empty()) return 0;
  return CopyCut(win32_layer::WideFromUtf8(path), fileName, size);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::string cwd = win32_layer::CurrentDirectory();
  if (cwd.empty()) return 0;
  return CopyWhole(win32_layer::ToWindowsPath(cwd), buffer, size);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  std::string cwd = win32_layer::CurrentDirectory();
  if (cwd.empty()) return 0;
  return CopyWhole(win32_layer::WideFromUtf8(win32_layer::Utf8WindowsPath(cwd)),
                   buffer, size);
}

BOOL DeleteFileA(LPCSTR fileName) {
  std::string path;
  // unlink refuses folders, as DeleteFileA does.
  return win32_layer::ToPosixPath(fileName, &path) && unlink(path.c_str()) == 0
             ? TRUE
             : FALSE;
}

// NB: MOVEFILE_REPLACE_EXISTING only. A folder on either side fails, as
// Windows refuses that flag for folders; rename already replaces a file in
// one step and fails across file systems, as a move without copying does.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  std::string from, to;
  if (flags != MOVEFILE_REPLACE_EXISTING ||
      !win32_layer::ToPosixPath(existingFileName, &from) ||
      !win32_layer::ToPosixPath(newFileName, &to)) {
    return FALSE;
  }
  struct stat info;
  if (lstat(from.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return FALSE;
  if (lstat(to.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return FALSE;
  return rename(from.c_str(), to.c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// Share flags have no POSIX counterpart; every open shares.
FILE* _fsopen(const char* fileName, const char* mode, int /*shareFlag*/) {
  std::string path;
  if (mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  if (!win32_layer::ToPosixPath(fileName, &path)) {
    errno = ENOENT;
    return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}

// Windows paths over POSIX ones (drive Z: is the POSIX root, and
// WIN32_LAYER_DRIVE_<L> maps drive L), and the calls that take or give one.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

bool ToPosixPath(const char* windowsPath, std::string* posixPath) {
  if (windowsPath == nullptr || windowsPath[0] == '\0' ||
      std::strpbrk(windowsPath, "*?\"<>|") != nullptr) {
    return false;
  }
  std::string path = windowsPath;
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
    *posixPath = tail.empty() ? "." : Recode(tail, CP_ACP, CP_UTF8);
    return true;
  }
  std::string root;
  if (letter == 0 || !DriveRoot(letter, &root)) return false;
  std::string rest = Recode(NormalizedTail(tail), CP_ACP, CP_UTF8);
  *posixPath = root + rest;
  if (posixPath->empty()) *posixPath = "/";
  return true;
}

std::string ToWindowsPath(const std::string& posixPath) {
  if (posixPath.empty() || posixPath[0] != '/') {
    std::string name = posixPath;
    std::replace(name.begin(), name.end(), '/', '\\');
    return Recode(name, CP_UTF8, CP_ACP);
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
  return std::string(1, letter) + ":" + Recode(tail, CP_UTF8, CP_ACP);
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

// NB: only the host itself (a null module) has a name here.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (module != nullptr || fileName == nullptr || size == 0) return 0;
  std::string path;
  const char* forced = std::getenv("WIN32_LAYER_MODULE_PATH");
  if (forced != nullptr && forced[0] != '\0') {
    path = forced;
  } else {
    std::string exe = win32_layer::HostExecutable();
    if (exe.empty()) return 0;
    path = win32_layer::ToWindowsPath(exe);
    if (!EndsWithExe(path)) path += ".exe";
  }
  // Too long: cut to size - 1 characters and the NUL, and report size.
  size_t n = std::min<size_t>(path.size(), size - 1);
  std::memcpy(fileName, path.data(), n);
  fileName[n] = '\0';
  return path.size() < size ? static_cast<DWORD>(n) : size;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::string cwd = win32_layer::CurrentDirectory();
  if (cwd.empty()) return 0;
  std::string path = win32_layer::ToWindowsPath(cwd);
  // Too small: the size needed, NUL included, and the buffer untouched.
  if (buffer == nullptr || path.size() + 1 > size) {
    return static_cast<DWORD>(path.size() + 1);
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

BOOL DeleteFileA(LPCSTR fileName) {
  std::string path;
  // unlink refuses folders, as DeleteFileA does.
  return win32_layer::ToPosixPath(fileName, &path) && unlink(path.c_str()) == 0
             ? TRUE
             : FALSE;
}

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

// The C runtime's _findfirst/_findnext/_findclose: a '*' and '?' pattern
// over one folder, matched as Windows matches it, names in the ANSI code page.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "win32_internal.h"

namespace {

constexpr unsigned kSubdir = 0x10;   // _A_SUBDIR
constexpr unsigned kArchive = 0x20;  // _A_ARCH, what a plain file shows

struct Search {
  std::vector<_finddata_t> entries;  // sorted by name
  size_t next = 0;
};

// Held by pointer: never destroyed, so a search closed at exit still finds it.
std::mutex* const searchesLock = new std::mutex;
std::map<intptr_t, Search>* const searches = new std::map<intptr_t, Search>;
intptr_t lastHandle = 0;

// Case folding of Windows-1252 letters: ASCII, Latin-1, and the few
// letters in 0x80-0x9F.
unsigned char Fold(unsigned char c) {
  if (c < 0x80) return static_cast<unsigned char>(std::tolower(c));
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
  if (c == 0x9F) return 0xFF;
  return c;
}

// Whether the rest of a pattern can match nothing: '*'s, and as in DOS one
// '.' among them ("a*.*" and "a." both match "a").
bool MatchesEmpty(const std::string& pattern, size_t p) {
  while (p < pattern.size() && pattern[p] == '*') ++p;
  if (p < pattern.size() && pattern[p] == '.') ++p;
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Wildcard match that retries only from the last '*', so it stays linear
// in practice whatever the pattern.
bool Matches(const std::string& pattern, const std::string& name) {
  size_t p = 0, s = 0, starP = std::string::npos, starS = 0;
  for (;;) {
    if (s == name.size() && MatchesEmpty(pattern, p)) return true;
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p, starS = s;
    } else if (s < name.size() && p < pattern.size() &&
               (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[s]))) {
      ++p, ++s;
    } else if (starP != std::string::npos && starS < name.size()) {
      p = starP, s = ++starS;
    } else {
      return false;
    }
  }
}

_finddata_t Describe(const std::string& folder, const std::string& posixName,
                     const std::string& name) {
  _finddata_t entry{};
  struct stat info;
  std::string path = folder + "/" + posixName;
  if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) {
    info = {};
  }
  bool isFolder = S_ISDIR(info.st_mode);
  entry.attrib = isFolder ? kSubdir : kArchive;
  entry.time_create = -1;  // POSIX keeps no creation time
  entry.time_access = info.st_atime;
  entry.time_write = info.st_mtime;
  entry.size = isFolder ? 0 : static_cast<unsigned long>(info.st_size);
  std::snprintf(entry.name, sizeof(entry.name), "%s", name.c_str());
  return entry;
}

// The entries of a folder whose ANSI names match; "." and ".." included.
bool Collect(const std::string& folder, const std::string& pattern,
             std::vector<_finddata_t>* entries) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (dirent* item = readdir(dir)) {
    std::string posixName = item->d_name;
    // A Windows name cannot hold a separator; listing one would let the
    // caller's "folder\name" reach outside the folder.
    if (posixName.find('\\') != std::string::npos) continue;
    std::string name = win32_layer::ToWindowsPath(posixName);
    if (Matches(pattern, name)) {
      entries->push_back(Describe(folder, posixName, name));
    }
  }
  closedir(dir);
  std::sort(entries->begin(), entries->end(),
            [](const _finddata_t& a, const _finddata_t& b) {
              return std::strcmp(a.name, b.name) < 0;
            });
  return true;
}

}  // namespace

intptr_t _findfirst(const char* pattern, struct _finddata_t* data) {
  if (pattern == nullptr || data == nullptr) {
    errno = EINVAL;
    return -1;
  }
  std::string text = pattern;
  size_t cut = text.find_last_of("\\/");
  if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') cut = 1;
  std::string folderText =
      cut == std::string::npos ? "" : text.substr(0, cut + 1);
  std::string namePattern = text.substr(folderText.size());
  std::string folder = ".";
  std::vector<_finddata_t> entries;
  if ((!folderText.empty() &&
       !win32_layer::ToPosixPath(folderText.c_str(), &folder)) ||
      !Collect(folder, namePattern, &entries) || entries.empty()) {
    errno = ENOENT;
    return -1;
  }
  *data = entries[0];
  std::lock_guard<std::mutex> hold(*searchesLock);
  intptr_t handle = ++lastHandle;
  Search& search = (*searches)[handle];
  search.entries = std::move(entries);
  search.next = 1;
  return handle;
}

int _findnext(intptr_t handle, struct _finddata_t* data) {
  std::lock_guard<std::mutex> hold(*searchesLock);
  auto found = searches->find(handle);
  if (found == searches->end() || data == nullptr) {
    errno = EINVAL;
    return -1;
  }
  Search& search = found->second;
  if (search.next >= search.entries.size()) {
    errno = ENOENT;
    return -1;
  }
  *data = search.entries[search.next++];
  return 0;
}

int _findclose(intptr_t handle) {
  std::lock_guard<std::mutex> hold(*searchesLock);
  if (searches->erase(handle) == 0) {
    errno = EINVAL;
    return -1;
  }
  return 0;
}

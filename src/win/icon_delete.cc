// deleteIcoFile: deletes every file that a wildcard pattern matches.
#include <string>

#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

namespace {

// 0 when the search found an entry, -1 when it found none.
int32_t DeleteMatchingFiles(const char* pattern) {
  bool lossy = false;
  std::unique_ptr<char[]> converted = Utf8ToAnsi(pattern, &lossy);
  std::string text = converted.get();
  // The logged folder ends at the last backslash; the search also takes
  // '/' and a bare drive ("C:1*.png"), so deletions use the folder the
  // search really ran in.
  size_t backslash = text.rfind('\\');
  std::string logged =
      backslash == std::string::npos ? "" : text.substr(0, backslash + 1);
  size_t separator = text.find_last_of("\\/");
  if (separator == std::string::npos && text.size() >= 2 && text[1] == ':') {
    separator = 1;
  }
  std::string folder =
      separator == std::string::npos ? "" : text.substr(0, separator + 1);
  WriteLine("delete dir " + logged);
  // The code page's stand-in character is '?', which the search takes for
  // any character: such a pattern names files the caller never named.
  if (lossy) return -1;

  struct _finddata_t entry;
  intptr_t search = _findfirst(text.c_str(), &entry);
  if (search == -1) return -1;
  DeleteFileA((folder + entry.name).c_str());
  std::printf("%s\n", entry.name);
  while (_findnext(search, &entry) == 0) {
    std::string path = folder + entry.name;
    std::printf("DELETE: %s\n", path.c_str());
    DeleteFileA(path.c_str());
  }
  _findclose(search);
  return 0;
}

}  // namespace

void ZarvikProjectLib::DeleteIcoFile(const char* pattern) {
  WriteLine("value is " + std::to_string(DeleteMatchingFiles(pattern)));
}

// LoadLibrary with the Windows DLL search order over dlopen, the folder
// that SetDllDirectory adds to it, GetModuleHandleExA, and GetProcAddress
// over dlsym.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "win32_internal.h"

namespace {

struct Loader {
  std::mutex lock;
  std::string dllDirectory;               // as given, in UTF-8
  std::map<std::string, HMODULE> loaded;  // by upper-case file name
};
// Held by pointer: never destroyed, so a late load at exit still finds it.
Loader* const loader = new Loader;

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The module name Windows knows a library by: its file name, any case.
std::string ModuleName(const std::string& windowsName) {
  size_t separator = windowsName.find_last_of("\\/:");
  std::string name = separator == std::string::npos
                         ? windowsName
                         : windowsName.substr(separator + 1);
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// As on Windows, a name without an extension means a .dll, and a trailing
// dot means "no extension".
std::string WithExtension(std::string name) {
  if (ModuleName(name).find('.') == std::string::npos) return name + ".dll";
  if (name.back() == '.') name.pop_back();
  return name;
}

// dlopen is given absolute paths only: it takes a relative name that it
// has loaded before for that library, whatever the current folder is now.
HMODULE Open(const std::string& path) {
  std::string full = path;
  if (path.find('/') != std::string::npos && path[0] != '/') {
    full = win32_layer::CurrentDirectory() + "/" + path;
  }
  return static_cast<HMODULE>(dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL));
}

// The host's folder, then the current folder, which the SetDllDirectory
// folder replaces once one is set, then where dlopen looks by itself. The
// first file found is the one loaded.
HMODULE Search(const std::string& name, const std::string& dllDirectory) {
  std::vector<std::string> folders;
  std::string exe = win32_layer::HostExecutable();
  if (!exe.empty()) folders.push_back(Folder(exe));
  std::string folder;
  if (dllDirectory.empty()) {
    folders.push_back(".");
  } else if (win32_layer::Utf8ToPosixPath(dllDirectory, &folder)) {
    folders.push_back(folder);
  }
  for (const std::string& candidate : folders) {
    std::string path = (candidate == "/" ? "" : candidate) + "/" + name;
    if (IsFile(path)) return Open(path);
  }
  return Open(name);
}

// A library by its Windows name in UTF-8.
// NB: as on Windows, a bare name that a loaded library already has is that
// library, wherever it came from; nothing is searched then.
HMODULE Load(const std::string& fileName) {
  if (fileName.empty()) return nullptr;
  std::string windowsName = WithExtension(fileName);
  std::string name;
  if (!win32_layer::Utf8ToPosixPath(windowsName, &name)) return nullptr;
  std::string key = ModuleName(windowsName);
  bool bare = windowsName.find_first_of("\\/:") == std::string::npos;
  std::string dllDirectory;
  {
    std::lock_guard<std::mutex> hold(loader->lock);
    auto known = loader->loaded.find(key);
    if (bare && known != loader->loaded.end()) return known->second;
    dllDirectory = loader->dllDirectory;
  }
  // Unlocked: a library's constructors may load libraries in turn.
  HMODULE module = bare ? Search(name, dllDirectory) : Open(name);
  if (module != nullptr) {
    std::lock_guard<std::mutex> hold(loader->lock);
    loader->loaded.emplace(key, module);
  }
  return module;
}

void KeepDllDirectory(const std::string& pathName) {
  std::lock_guard<std::mutex> hold(loader->lock);
  loader->dllDirectory = pathName;
}

}  // namespace

// The '?' that stands for a character the code page lacks is a wildcard
// here: such a folder or name is never found, as on Windows.
BOOL SetDllDirectoryA(LPCSTR pathName) {
  KeepDllDirectory(pathName != nullptr ? win32_layer::Utf8FromAnsi(pathName)
                                       : std::string());
  return TRUE;
}

BOOL SetDllDirectoryW(LPCWSTR pathName) {
  KeepDllDirectory(win32_layer::Utf8FromWide(pathName));
  return TRUE;
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  return fileName != nullptr ? Load(win32_layer::Utf8FromAnsi(fileName))
                             : nullptr;
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
  return Load(win32_layer::Utf8FromWide(fileName));
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module) {
  if (module == nullptr) return FALSE;
  *module = nullptr;
  const DWORD known = GET_MODULE_HANDLE_EX_FLAG_PIN |
                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
  const bool pin = (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0;
  const bool unchanged =
      (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) != 0;
  if ((flags & ~known) != 0 || (pin && unchanged)) return FALSE;
  std::string path;
  if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0) {
    Dl_info info;
    if (dladdr(moduleName, &info) == 0 || info.dli_fname == nullptr) {
      return FALSE;
    }
    path = info.dli_fname;
  } else if (moduleName != nullptr) {
    HMODULE loaded = nullptr;
    {
      std::lock_guard<std::mutex> hold(loader->lock);
      auto found = loader->loaded.find(
          ModuleName(WithExtension(win32_layer::Utf8FromAnsi(moduleName))));
      if (found != loader->loaded.end()) loaded = found->second;
    }
    link_map* map = nullptr;
    if (loaded == nullptr || dlinfo(loaded, RTLD_DI_LINKMAP, &map) != 0) {
      return FALSE;
    }
    path = map->l_name;
  }
  // The host is never unloaded: nothing to count or pin.
  if (path.empty()) {
    *module = static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
    return TRUE;
  }
  void* handle =
      dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | (pin ? RTLD_NODELETE : 0));
  if (handle == nullptr) return FALSE;
  if (unchanged) dlclose(handle);
  *module = static_cast<HMODULE>(handle);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  // A null module would make dlsym search everything; a value below 64K
  // is an ordinal, which ELF has no notion of.
  if (module == nullptr || reinterpret_cast<uintptr_t>(procName) < 0x10000) {
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(dlsym(module, procName));
}

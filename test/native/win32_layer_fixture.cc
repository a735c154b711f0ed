// A library that the Win32 layer's tests load under DLL names; it tells
// which of its copies was loaded.
#include <dlfcn.h>

extern "C" const char* Win32FixtureOrigin() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&Win32FixtureOrigin), &info) == 0) {
    return "";
  }
  return info.dli_fname;
}

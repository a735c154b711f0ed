// VirtualAlloc and VirtualFree over mmap: what the bridge asks for, whole
// committed read-write regions released whole.
#include <sys/mman.h>

#include <map>
#include <mutex>

#include "win32_layer.h"

namespace {

// The size of each live region, which munmap needs and VirtualFree is not
// told. Held by pointer: never destroyed, so a release at exit finds it.
std::mutex* const regionsLock = new std::mutex;
std::map<void*, size_t>* const regions = new std::map<void*, size_t>;

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType,
                    DWORD protect) {
  if (address != nullptr || size == 0 ||
      allocationType != (MEM_COMMIT | MEM_RESERVE) ||
      protect != PAGE_READWRITE) {
    return nullptr;
  }
  void* region = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return nullptr;
  std::lock_guard<std::mutex> hold(*regionsLock);
  (*regions)[region] = size;
  return region;
}

// Only MEM_RELEASE of a whole region, its size given as 0, as on Windows.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  if (size != 0 || freeType != MEM_RELEASE) return FALSE;
  size_t length;
  {
    std::lock_guard<std::mutex> hold(*regionsLock);
    auto found = regions->find(address);
    if (found == regions->end()) return FALSE;
    length = found->second;
    regions->erase(found);
  }
  return munmap(address, length) == 0 ? TRUE : FALSE;
}

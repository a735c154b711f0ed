// VirtualAlloc and VirtualFree over mmap: what the bridge asks for, whole
// committed read-write regions released whole, each reserving whole 64 KB
// granules of address space at a granule's start, as Windows reserves them.
#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "win32_layer.h"

namespace {

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kGranule = 65536;

uintptr_t RoundUp(uintptr_t size, uintptr_t unit) {
  return (size + unit - 1) / unit * unit;
}

// The reserved size of each live region, which munmap needs and VirtualFree
// is not told. Held by pointer: never destroyed, so a release at exit finds
// it.
std::mutex* const regionsLock = new std::mutex;
std::map<void*, size_t>* const regions = new std::map<void*, size_t>;

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType,
                    DWORD protect) {
  if (address != nullptr || size == 0 ||
      allocationType != (MEM_COMMIT | MEM_RESERVE) ||
      protect != PAGE_READWRITE || size > SIZE_MAX - 2 * kGranule) {
    return nullptr;
  }
  // Reserved with room to start on a granule; the rest of the last granule
  // stays reserved but not committed, so touching it faults as on Windows.
  const uintptr_t reserved = RoundUp(size, kGranule);
  const uintptr_t span = reserved + kGranule - kPage;
  void* mapped =
      mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t first = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = RoundUp(first, kGranule);
  if (start > first) munmap(mapped, start - first);
  if (first + span > start + reserved) {
    munmap(reinterpret_cast<void*>(start + reserved),
           first + span - (start + reserved));
  }
  void* region = reinterpret_cast<void*>(start);
  if (mprotect(region, RoundUp(size, kPage), PROT_READ | PROT_WRITE) != 0) {
    munmap(region, reserved);
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(*regionsLock);
  (*regions)[region] = reserved;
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

// Detached worker threads, started with the C runtime's _beginthreadex so a
// thread that cannot start is reported instead of aborting the host.
#include <new>

#include "win_bridge.h"

namespace {

unsigned __stdcall RunWork(void* arg) {
  std::unique_ptr<std::function<void()>> work(
      static_cast<std::function<void()>*>(arg));
  (*work)();
  return 0;
}

}  // namespace

bool StartDetached(std::function<void()> work) {
  auto* owned = new (std::nothrow) std::function<void()>(std::move(work));
  if (owned == nullptr) return false;
  uintptr_t thread = _beginthreadex(nullptr, 0, RunWork, owned, 0, nullptr);
  if (thread == 0) {
    delete owned;
    return false;
  }
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  return true;
}

// The addon's own module, pinned at load: the sender library's threads may
// call its callbacks until the process ends, also after the thread that
// loaded it has gone and the host has let go of the module.
#include "win32.h"
#include "zarvik_project_lib.h"

namespace {

// Any address inside the module names it.
const char moduleAnchor = 0;

}  // namespace

void ZarvikProjectLib::AttachToLoadingThread() {
  HMODULE self = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
      &moduleAnchor, &self);
}

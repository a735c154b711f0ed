// _beginthreadex over pthreads, and CloseHandle of the handles it returns:
// closing a handle detaches its thread, which runs on.
#include <pthread.h>

#include <cerrno>
#include <climits>
#include <map>
#include <mutex>

#include "win32_layer.h"

namespace {

constexpr unsigned kCreateSuspended = 0x4;

struct Start {
  unsigned(__stdcall* routine)(void*);
  void* arg;
};

// Handles are small numbers, never pointers, so that CloseHandle of a
// stale or foreign value fails instead of touching memory. Held by
// pointer: never destroyed, so a thread closed at exit still finds it.
std::mutex* const threadsLock = new std::mutex;
std::map<uintptr_t, pthread_t>* const threads =
    new std::map<uintptr_t, pthread_t>;
uintptr_t lastThread = 0;

void* Run(void* raw) {
  Start start = *static_cast<Start*>(raw);
  delete static_cast<Start*>(raw);
  start.routine(start.arg);  // no one can ask for the exit code
  return nullptr;
}

}  // namespace

// A thread cannot start suspended: nothing here could resume it.
uintptr_t _beginthreadex(void* /*security*/, unsigned stackSize,
                         unsigned(__stdcall* start)(void*), void* arg,
                         unsigned initFlag, unsigned* threadId) {
  if (start == nullptr || (initFlag & kCreateSuspended) != 0) {
    errno = EINVAL;
    return 0;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (stackSize != 0) {
    size_t least = static_cast<size_t>(PTHREAD_STACK_MIN);
    pthread_attr_setstacksize(&attributes,
                              stackSize < least ? least : stackSize);
  }
  Start* launch = new Start{start, arg};
  pthread_t thread;
  int failed = pthread_create(&thread, &attributes, Run, launch);
  pthread_attr_destroy(&attributes);
  if (failed != 0) {
    delete launch;
    errno = failed;
    return 0;
  }
  std::lock_guard<std::mutex> hold(*threadsLock);
  uintptr_t handle = ++lastThread;
  (*threads)[handle] = thread;
  if (threadId != nullptr) *threadId = static_cast<unsigned>(handle);
  return handle;
}

BOOL CloseHandle(HANDLE handle) {
  std::lock_guard<std::mutex> hold(*threadsLock);
  auto found = threads->find(reinterpret_cast<uintptr_t>(handle));
  if (found == threads->end()) return FALSE;
  pthread_detach(found->second);
  threads->erase(found);
  return TRUE;
}

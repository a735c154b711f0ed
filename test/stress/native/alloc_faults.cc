// Preloaded into a scenario's node to make chosen resources fail:
//   ZARVIK_FAIL_MALLOC=lo-hi  malloc of lo to hi bytes returns null (so
//                             operator new of such a size throws);
//   ZARVIK_FAIL_THREADS=1     pthread_create off the main thread fails.
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" void* __libc_malloc(size_t size);

namespace {

size_t failLow = 1, failHigh = 0;  // none until the environment is read
bool failThreads = false;

__attribute__((constructor)) void ReadEnvironment() {
  if (const char* range = getenv("ZARVIK_FAIL_MALLOC")) {
    char* end = nullptr;
    failLow = strtoull(range, &end, 10);
    failHigh = *end == '-' ? strtoull(end + 1, nullptr, 10) : failLow;
  }
  const char* threads = getenv("ZARVIK_FAIL_THREADS");
  failThreads = threads != nullptr && threads[0] == '1';
}

}  // namespace

extern "C" void* malloc(size_t size) {
  if (size >= failLow && size <= failHigh) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr,
                              void* (*start)(void*), void* arg) {
  using Create =
      int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static Create real =
      reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (failThreads && syscall(SYS_gettid) != getpid()) return EAGAIN;
  return real(thread, attr, start, arg);
}

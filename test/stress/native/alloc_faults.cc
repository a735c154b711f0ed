// Preloaded into a scenario's node to make chosen resources fail off the
// main thread (the stand-in's reporting threads and ours):
//   ZARVIK_FAIL_ALLOC=lo-hi  malloc and mmap of lo to hi bytes fail (so
//                            operator new of such a size throws);
//   ZARVIK_FAIL_THREADS=1    pthread_create fails.
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" void* __libc_malloc(size_t size);

namespace {

size_t failLow = 1, failHigh = 0;  // none until the environment is read
bool failThreads = false;

__attribute__((constructor)) void ReadEnvironment() {
  if (const char* range = getenv("ZARVIK_FAIL_ALLOC")) {
    char* end = nullptr;
    failLow = strtoull(range, &end, 10);
    failHigh = *end == '-' ? strtoull(end + 1, nullptr, 10) : failLow;
  }
  const char* threads = getenv("ZARVIK_FAIL_THREADS");
  failThreads = threads != nullptr && threads[0] == '1';
}

bool OffMain() { return syscall(SYS_gettid) != getpid(); }

bool Fails(size_t size) {
  return size >= failLow && size <= failHigh && OffMain();
}

}  // namespace

extern "C" void* malloc(size_t size) {
  if (Fails(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

extern "C" void* mmap(void* address, size_t length, int protect, int flags,
                      int fd, off_t offset) {
  if (Fails(length)) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return reinterpret_cast<void*>(
      syscall(SYS_mmap, address, length, protect, flags, fd, offset));
}

// Builds with _FILE_OFFSET_BITS=64 call it by this name.
extern "C" void* mmap64(void* address, size_t length, int protect, int flags,
                        int fd, off_t offset) {
  return mmap(address, length, protect, flags, fd, offset);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr,
                              void* (*start)(void*), void* arg) {
  using Create =
      int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static Create real =
      reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (failThreads && OffMain()) return EAGAIN;
  return real(thread, attr, start, arg);
}

// Calling the callbacks that the control manager was given, as the real
// library does: on threads of the library's own, or on an entry point's.
#ifndef ZARVIK_PLATFORM_SENDER_FIRING_H_
#define ZARVIK_PLATFORM_SENDER_FIRING_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/sender_api.h"

// Nothing of the stand-in's own is exported beside the entry points.
#pragma GCC visibility push(hidden)
namespace standin {

enum CallbackId {
  kOnServerFound,
  kOnCallEnd,
  kOnFullscreen,
  kOnScreenLock,
  kOnWindowList,
  kOnHeartbeatLost,
  kOnHeartbeatRecovered,
  kOnReverseNotify,
  kCallbackCount
};

int FindCallback(const char* name);  // -1 when no callback has that name

// A payload the library owns, shared by the threads that fire it.
struct Fire {
  CallbackId callback = kOnServerFound;
  int32_t value = 0;
  ServerInfo server = {};
  std::vector<WindowInfo> windows;  // never empty: a callee may read one
  int32_t reportedCount = 0;
  std::optional<std::string> texts[4];
};

// Starts threads threads, each firing times times after delayMs. -2 when no
// control manager holds that callback.
int32_t StartFire(std::shared_ptr<const Fire> fire, int32_t threads,
                  int32_t times, int32_t delayMs);
// Fires once on the calling thread, when a control manager holds it.
void FireHere(const Fire& fire);
int64_t WaitFires();

std::shared_ptr<Fire> ServerFound(const ServerInfo& info);
std::shared_ptr<Fire> WindowList(const std::vector<WindowInfo>& windows,
                                 int32_t count);

}  // namespace standin
#pragma GCC visibility pop

#endif  // ZARVIK_PLATFORM_SENDER_FIRING_H_

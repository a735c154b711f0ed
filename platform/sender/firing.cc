// Fire threads: each calls one callback of the live control manager with a
// copied payload; WaitFires joins them.
#include "firing.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "standin_state.h"

namespace standin {
namespace {

// Indexed by CallbackId, so the order must match the enum: entry 4, "OnWindowList", is
// kOnWindowList. The spelling counts too, since FindCallback compares exactly.
const char* const kCallbackNames[kCallbackCount] = {
    "OnServerFound",        "onCallEnd",       "OnFullscreen",
    "OnScreenLock",         "OnWindowList",    "OnHeartbeatLost",
    "OnHeartbeatRecovered", "OnReverseNotify",
};

// The blocks the control manager keeps; read again at each fire, as the real
// library reads the blocks it was handed.
struct Blocks {
  const SenderCallbacks* callbacks = nullptr;
  const ReverseNotifyCallback* reverse = nullptr;
};

// Copies the two block pointers under mu and lets go of the lock before any callback runs, so a
// callback may itself call entry points that take mu. With no live handle both pointers are null,
// which makes Holds false for every id.
Blocks LiveBlocks() {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  if (state.controlManager == 0) return {};
  return {state.callbacks, state.reverse};
}

bool Holds(const Blocks& blocks, CallbackId id) {
  // The reverse callback sits in a block of its own, so it is tested before the other block and
  // can be held while that one is null.
  if (id == kOnReverseNotify) {
    return blocks.reverse != nullptr && *blocks.reverse != nullptr;
  }
  if (blocks.callbacks == nullptr) return false;
  const SenderCallbacks& c = *blocks.callbacks;
  switch (id) {
    case kOnServerFound:
      return c.OnServerFound != nullptr;
    case kOnCallEnd:
      return c.onCallEnd != nullptr;
    case kOnFullscreen:
      return c.OnFullscreen != nullptr;
    case kOnScreenLock:
      return c.OnScreenLock != nullptr;
    case kOnWindowList:
      return c.OnWindowList != nullptr;
    case kOnHeartbeatLost:
      return c.OnHeartbeatLost != nullptr;
    case kOnHeartbeatRecovered:
      return c.OnHeartbeatRecovered != nullptr;
    default:
      return false;
  }
}

// An unset text becomes a null pointer, while a set but empty one stays an empty string. The
// pointer belongs to the Fire and is valid only as long as the Fire lives.
const char* TextOrNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

// Relies on Holds having passed for the same blocks and callback, since no pointer is tested again
// here.
bool Call(const Blocks& blocks, const Fire& fire) {
  const SenderCallbacks* c = blocks.callbacks;
  const auto byte = static_cast<SdkBool>(fire.value);
  switch (fire.callback) {
    case kOnServerFound: {
      ServerInfo info = fire.server;  // the callee may only read it now
      c->OnServerFound(&info);
      break;
    }
    case kOnCallEnd:
      c->onCallEnd(fire.value);
      break;
    case kOnFullscreen:
      c->OnFullscreen(byte);
      break;
    case kOnScreenLock:
      c->OnScreenLock(byte);
      break;
    case kOnWindowList: {
      // A copy for this call, so a callee that writes through the count pointer does not change
      // what later fires report.
      int32_t count = fire.reportedCount;
      c->OnWindowList(const_cast<WindowInfo*>(fire.windows.data()), &count);
      break;
    }
    case kOnHeartbeatLost:
      c->OnHeartbeatLost(fire.value);
      break;
    case kOnHeartbeatRecovered:
      c->OnHeartbeatRecovered();
      break;
    case kOnReverseNotify:
      (*blocks.reverse)(TextOrNull(fire.texts[0]), TextOrNull(fire.texts[1]),
                        TextOrNull(fire.texts[2]), TextOrNull(fire.texts[3]));
      break;
    default:
      return false;
  }
  return true;
}

// One call, timed as the library's thread sees it.
void Invoke(const Blocks& blocks, const Fire& fire) {
  auto start = std::chrono::steady_clock::now();
  if (!Call(blocks, fire)) return;
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  State& state = Instance();
  // The early test keeps the counter from growing with every fire, and the test on slot settles
  // races. With timed at 1023 two threads may both pass, drawing slots 1023 and 1024; only the
  // first writes.
  if (state.timed.load(std::memory_order_relaxed) < State::kMostTimed) {
    uint32_t slot = state.timed.fetch_add(1);
    if (slot < State::kMostTimed) state.callbackMicros[slot] = took.count();
  }
  ++state.fired;
}

// Holds its own reference to the payload, so the Fire outlives the caller that started it. The
// delay is waited once, before the first fire, not between fires.
void FireRepeatedly(std::shared_ptr<const Fire> fire, int32_t times,
                    int32_t delayMs) {
  if (delayMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  }
  for (int32_t i = 0; i < times; ++i) {
    Blocks blocks = LiveBlocks();
    if (!Holds(blocks, fire->callback)) return;  // destroyed meanwhile
    Invoke(blocks, *fire);
  }
}

}  // namespace

int FindCallback(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kCallbackCount; ++i) {
    if (std::strcmp(kCallbackNames[i], name) == 0) return i;
  }
  return -1;
}

int32_t StartFire(std::shared_ptr<const Fire> fire, int32_t threads,
                  int32_t times, int32_t delayMs) {
  // Must come before the lock below: LiveBlocks takes mu itself, and std::mutex cannot be locked
  // twice by one thread.
  if (!Holds(LiveBlocks(), fire->callback)) return -2;
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  for (int32_t i = 0; i < threads; ++i) {
    state.threads.emplace_back(FireRepeatedly, fire, times, delayMs);
  }
  return 0;
}

// Runs the callback before returning and adds nothing to state.threads, so WaitFires has nothing
// to join for it. Without a holder it does nothing.
void FireHere(const Fire& fire) {
  Blocks blocks = LiveBlocks();
  if (Holds(blocks, fire.callback)) Invoke(blocks, fire);
}

int64_t WaitFires() {
  State& state = Instance();
  // Joins with mu released, because fire threads need it in LiveBlocks and would otherwise never
  // finish. The loop goes round again since a callback may start further fires during the join, as
  // ZarvikProbe does; it ends once the list is found empty.
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(state.mu);
      threads.swap(state.threads);
    }
    if (threads.empty()) break;
    for (std::thread& thread : threads) thread.join();
  }
  return state.fired;
}

std::shared_ptr<Fire> ServerFound(const ServerInfo& info) {
  auto fire = std::make_shared<Fire>();
  fire->callback = kOnServerFound;
  fire->server = info;
  return fire;
}

std::shared_ptr<Fire> WindowList(const std::vector<WindowInfo>& windows,
                                 int32_t count) {
  auto fire = std::make_shared<Fire>();
  fire->callback = kOnWindowList;
  fire->windows = windows;
  if (fire->windows.empty()) fire->windows.resize(1);  // zero-filled
  // Kept apart from the number of records: an empty list with count 0 still hands over a pointer
  // to one zeroed record, while the count reads 0.
  fire->reportedCount = count;
  return fire;
}

}  // namespace standin

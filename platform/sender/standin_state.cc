// The stand-in's state, its reset to defaults, and the per-call step that
// logs a call and takes its delay and result.
#include "standin_state.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace standin {

// Built from the same macro list as EntryId, so an id is also the index of its name, and
// FindEntry's result can serve as an id.
const char* const kEntryNames[kEntryCount] = {
#define STANDIN_ENTRY_NAME(name, result, params, handle) #name,
    ZARVIK_SENDER_ENTRY_POINTS(STANDIN_ENTRY_NAME)
#undef STANDIN_ENTRY_NAME
};

int FindEntry(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kEntryCount; ++i) {
    if (std::strcmp(kEntryNames[i], name) == 0) return i;
  }
  return -1;
}

State& Instance() {
  // Initialised once even when several threads arrive together. ResetLocked needs no lock here, as
  // no other thread can see the new object yet.
  static State* state = [] {
    State* created = new State;
    ResetLocked(*created);
    return created;
  }();
  return *state;
}

const char* Intern(const char* text) {
  if (text == nullptr) return nullptr;
  // The string is deliberately never deleted, so each call takes memory for good.
  return (new std::string(text))->c_str();
}

// Leaves the control manager, its two blocks, nextHandle and the unjoined threads as they are.
void ResetLocked(State& state) {
  for (auto& result : state.results) result.reset();
  for (auto& delay : state.delays) delay = 0;
  // Static, so repeated resets share one interned copy.
  static const char* const kVersion = Intern("1.0.0");
  state.driverVersion = kVersion;
  state.micphoneName.reset();
  state.micphoneWritesNothing = false;
  state.windows = DefaultWindows();
  state.asyncWindows = state.windows;
  state.asyncCount = static_cast<int32_t>(state.asyncWindows.size());
  state.receivers = DefaultReceivers();
  state.autoReports = true;
  state.log.clear();
  state.quiet = false;
  state.fired = 0;
  for (auto& micros : state.callbackMicros) micros = -1;
  state.timed = 0;
}

// On Linux the main thread's id equals the process id.
bool OnMainThread() { return ThreadId() == static_cast<long>(getpid()); }

long ThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

Call::Call(EntryId id, const JsonWriter& args) {
  State& state = Instance();
  if (state.quiet.load(std::memory_order_relaxed)) {
    std::lock_guard<std::mutex> lock(state.mu);
    result_ = state.results[id];
    delay_ = state.delays[id];
    return;
  }
  // The entry is built before taking mu, which keeps the locked part short.
  JsonWriter entry;
  entry.Open('{').Key("fn").Name(kEntryNames[id]).Key("args").Raw(args.str());
  entry.Key("mainThread").Bool(OnMainThread());
  entry.Key("thread").Int(ThreadId()).Close('}');

  // One lock covers the log entry, result and delay, so a concurrent reset falls wholly before or
  // after them.
  std::lock_guard<std::mutex> lock(state.mu);
  state.log.push_back(entry.str());
  result_ = state.results[id];
  delay_ = state.delays[id];
}

int32_t Call::Finish(int32_t fallback) const {
  // Sleeps without holding mu, so a delayed call does not block others.
  if (delay_ > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_));
  }
  return result_.value_or(fallback);
}

}  // namespace standin

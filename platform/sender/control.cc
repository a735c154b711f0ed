// The StandIn control functions that tests call through the test control
// addon: settings, fires and the call log.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "firing.h"
#include "standin_control.h"
#include "standin_state.h"

using standin::Instance;
using standin::State;

namespace {

// Copies the records, so that what is stored does not depend on the caller's array after the call.
// A null array or a count of zero or less gives an empty list.
std::vector<WindowInfo> CopyRecords(const WindowInfo* records, int32_t n) {
  if (records == nullptr || n <= 0) return {};
  return std::vector<WindowInfo>(records, records + n);
}

// Builds a fire that its threads can share. A null payload counts as one with every field zero.
// The reported count is passed on separately from the number of records, so a fire can announce a
// count that differs from the windows it carries.
std::shared_ptr<standin::Fire> CopyPayload(int callback,
                                           const StandInPayload* payload) {
  StandInPayload none = {};
  const StandInPayload& p = payload ? *payload : none;
  auto fire = standin::WindowList(CopyRecords(p.windows, p.windowCount),
                                  p.reportedCount);
  fire->callback = static_cast<standin::CallbackId>(callback);
  fire->value = p.value;
  fire->server = p.server;
  for (int i = 0; i < 4; ++i) {
    // A null text leaves the fire's initial value in place.
    if (p.texts[i] != nullptr) fire->texts[i] = p.texts[i];
  }
  return fire;
}

}  // namespace

extern "C" {

void StandInReset() {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  standin::ResetLocked(state);
}

// The name is resolved before the lock is taken; an unknown one returns -1 and changes nothing.
int32_t StandInSetResult(const char* entry, int32_t result) {
  const int id = standin::FindEntry(entry);
  if (id < 0) return -1;
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  state.results[id] = result;
  return 0;
}

int32_t StandInSetDelay(const char* entry, int32_t milliseconds) {
  const int id = standin::FindEntry(entry);
  if (id < 0) return -1;
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  state.delays[id] = milliseconds;
  return 0;
}

// The state keeps a bare pointer, the one Intern returns, and not the caller's own.
void StandInSetDriverVersion(const char* text) {
  const char* interned = standin::Intern(text);
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  state.driverVersion = interned;
}

// A null name clears any stored name and sets the writes-nothing flag, while an empty name still
// counts as a name that was set.
void StandInSetMicphoneName(const char* name, int32_t size) {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  state.micphoneWritesNothing = name == nullptr;
  state.micphoneName.reset();
  if (name != nullptr) {
    // Exactly size bytes are taken, zero bytes included, so the caller must have that many
    // readable. A size of -5 becomes 0, and one above kDeviceNameSize is cut to it.
    size = std::max(0, std::min<int32_t>(size, kDeviceNameSize));
    state.micphoneName = std::string(name, size);
  }
}

void StandInSetWindows(const WindowInfo* records, int32_t n) {
  std::vector<WindowInfo> windows = CopyRecords(records, n);
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  // The swap keeps the locked part short: the copy was made before the lock, and the old list is
  // freed after it is released, because windows is declared before lock.
  state.windows.swap(windows);
}

void StandInSetAsyncWindowList(const WindowInfo* records, int32_t n,
                               int32_t count) {
  std::vector<WindowInfo> windows = CopyRecords(records, n);
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  state.asyncWindows.swap(windows);
  // Stored as given and not checked against n, so the two may differ.
  state.asyncCount = count;
}

void StandInSetReceivers(const ServerInfo* records, int32_t n) {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  // Clearing comes first, so a null array or a count of zero or less leaves no receivers.
  state.receivers.clear();
  if (records != nullptr && n > 0) state.receivers.assign(records, records + n);
}

void StandInSetAutoReports(int32_t on) {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  state.autoReports = on != 0;
}

// The payload is copied before the fire starts. An unknown callback name returns -1 and starts
// nothing.
int32_t StandInFire(const char* callback, const StandInPayload* payload,
                    int32_t threads, int32_t times) {
  const int id = standin::FindCallback(callback);
  if (id < 0) return -1;
  return standin::StartFire(CopyPayload(id, payload), std::max(threads, 1),
                            std::max(times, 1), 0);
}

int64_t StandInWaitFires() { return standin::WaitFires(); }

// Returns how many times can be read, even when the buffer is null or smaller, so a first call
// with null tells the size needed.
int32_t StandInCallbackTimes(int64_t* microseconds, int32_t size) {
  State& state = Instance();
  // The counter can run past the array, so it is capped at the number of slots.
  uint32_t most = std::min(state.timed.load(), State::kMostTimed);
  int32_t n = 0;
  for (; n < static_cast<int32_t>(most); ++n) {
    int64_t micros = state.callbackMicros[n];
    // Stops at the first unfinished slot, leaving out finished ones behind it: 120, -1, 95 returns
    // 1.
    if (micros < 0) break;  // still being written
    if (microseconds != nullptr && n < size) microseconds[n] = micros;
  }
  return n;
}

// Returns the bytes needed with the terminator, and writes only if they all fit. An empty log
// needs 3, so a size of 2 writes nothing and returns 3. The log can grow between a sizing call and
// the next, so compare the result with the size again.
size_t StandInCallLog(char* buffer, size_t size) {
  State& state = Instance();
  std::string json = "[";
  {
    std::lock_guard<std::mutex> lock(state.mu);
    for (size_t i = 0; i < state.log.size(); ++i) {
      if (i > 0) json += ',';
      json += state.log[i];
    }
  }
  json += ']';
  if (buffer != nullptr && json.size() < size) {
    std::memcpy(buffer, json.c_str(), json.size() + 1);
  }
  return json.size() + 1;
}

void StandInClearCallLog() {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  state.log.clear();
}

int32_t StandInControlManager() {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  return state.controlManager;
}

// Null while the manager handle is 0. The lock covers reading the pointer, not the caller's later
// use of the block.
const SenderCallbacks* StandInCallbacks() {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  return state.controlManager != 0 ? state.callbacks : nullptr;
}

void StandInSetQuiet(int32_t on) { Instance().quiet = on != 0; }

}  // extern "C"

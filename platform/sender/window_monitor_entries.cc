// Entry points of the window list and of the virtual-monitor driver.
#include <cstring>
#include <vector>

#include "entry_points.h"
#include "firing.h"

// The entry points must stay outside the namespace to keep C linkage.
using namespace standin;  // NOLINT(build/namespaces)

namespace {

// The 50 record pointers: which are set, whether they are distinct and
// whether their records were zero-filled when the call came.
void RecordPointersArg(JsonWriter& args, WindowInfo** records) {
  if (records == nullptr) {
    args.Null();
    return;
  }
  bool distinct = true;
  bool zeroed = true;
  args.Open('{').Key("nonNull").Open('[');
  for (int i = 0; i < kMaxWindows; ++i) {
    args.Bool(records[i] != nullptr);
    if (records[i] == nullptr) continue;
    zeroed = zeroed && AllZero(records[i], sizeof(WindowInfo));
    for (int j = 0; j < i; ++j) distinct = distinct && records[j] != records[i];
  }
  args.Close(']').Key("distinct").Bool(distinct);
  args.Key("zeroed").Bool(zeroed).Close('}');
}

// Fills the first records; returns how many windows are set.
int32_t FillRecords(WindowInfo** records) {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  const int32_t n = static_cast<int32_t>(state.windows.size());
  for (int32_t i = 0; records != nullptr && i < n && i < kMaxWindows; ++i) {
    if (records[i] != nullptr) records[i][0] = state.windows[i];
  }
  return n;
}

uint8_t Byte(EntryId id) { return static_cast<uint8_t>(NoArgs(id, 1)); }

}  // namespace

extern "C" {

int32_t ZarvikSelectWindow(int32_t h, int32_t windowId) {
  return HandleInt(kZarvikSelectWindow, h, windowId);
}

// Returns the number of windows unless a result is set (which may exceed 50).
int32_t ZarvikGetWindowList(int32_t h, WindowInfo** records) {
  JsonWriter args = Args();
  args.Int(h);
  RecordPointersArg(args, records);
  Call call(kZarvikGetWindowList, End(args));
  const int32_t n = FillRecords(records);
  return call.Finish(n);
}

// The list follows shortly, from a thread of the library's own.
int32_t ZarvikasyncWindowList(int32_t h) {
  JsonWriter args = Args();
  args.Int(h);
  Call call(kZarvikasyncWindowList, End(args));
  std::shared_ptr<Fire> fire;
  {
    State& state = Instance();
    std::lock_guard<std::mutex> lock(state.mu);
    if (state.autoReports) {
      fire = WindowList(state.asyncWindows, state.asyncCount);
    }
  }
  if (fire) StartFire(fire, 1, 1, 10);
  return call.Finish(0);
}

uint8_t ZarvikNewMonitor() { return Byte(kZarvikNewMonitor); }

uint8_t ZarvikDelMonitor() { return Byte(kZarvikDelMonitor); }

const char* ZarvikQueryDriverVersion() {
  JsonWriter args = Args();
  Call call(kZarvikQueryDriverVersion, End(args));
  call.Finish(0);
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  return state.driverVersion;
}

uint8_t ZarvikEchoTest() { return Byte(kZarvikEchoTest); }

int32_t ZarvikForceExtendMonitor() {
  return NoArgs(kZarvikForceExtendMonitor, 1);
}

int32_t ZarvikForceRestoreMonitor() {
  return NoArgs(kZarvikForceRestoreMonitor, 1);
}

uint8_t ZarvikDetectIsOsSupported() { return Byte(kZarvikDetectIsOsSupported); }

uint8_t ZarvikEnableDriver() { return Byte(kZarvikEnableDriver); }

uint8_t ZarvikDisableDriver() { return Byte(kZarvikDisableDriver); }

uint8_t ZarvikInstallDriver() { return Byte(kZarvikInstallDriver); }

uint8_t ZarvikUnInstallDriver() { return Byte(kZarvikUnInstallDriver); }

}  // extern "C"

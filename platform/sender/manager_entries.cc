// Entry points of the control manager and the reverse channel: creation
// keeps the two callback blocks, destruction forgets them.
#include "entry_points.h"

// The entry points must stay outside the namespace to keep C linkage.
using namespace standin;  // NOLINT(build/namespaces)

namespace {

// Which callbacks a block holds; the log keeps no addresses.
void CallbacksArg(JsonWriter& args, const SenderCallbacks* c) {
  if (c == nullptr) {
    args.Null();
    return;
  }
  args.Open('{').Key("OnServerFound").Bool(c->OnServerFound != nullptr);
  args.Key("onCallEnd").Bool(c->onCallEnd != nullptr);
  args.Key("OnFullscreen").Bool(c->OnFullscreen != nullptr);
  args.Key("OnScreenLock").Bool(c->OnScreenLock != nullptr);
  args.Key("OnWindowList").Bool(c->OnWindowList != nullptr);
  args.Key("OnHeartbeatLost").Bool(c->OnHeartbeatLost != nullptr);
  args.Key("OnHeartbeatRecovered").Bool(c->OnHeartbeatRecovered != nullptr);
  args.Close('}');
}

void ReverseArg(JsonWriter& args, const ReverseNotifyCallback* reverse) {
  if (reverse == nullptr) {
    args.Null();
    return;
  }
  args.Open('{').Key("OnReverseNotify").Bool(*reverse != nullptr).Close('}');
}

}  // namespace

extern "C" {

// Handles count up from 1 unless a result is set; 0 means failure.
int32_t ZarvikCreateControlManagerIntf(const SenderCallbacks* callbacks,
                                       uint32_t transMode,
                                       const char* logDirectory,
                                       const ReverseNotifyCallback* reverse) {
  JsonWriter args = Args();
  CallbacksArg(args, callbacks);
  args.Int(transMode).Text(logDirectory);
  ReverseArg(args, reverse);
  Call call(kZarvikCreateControlManagerIntf, End(args));
  State& state = Instance();
  int32_t next = 0;
  if (!call.HasResult()) {
    std::lock_guard<std::mutex> lock(state.mu);
    next = state.nextHandle++;
  }
  int32_t handle = call.Finish(next);
  std::lock_guard<std::mutex> lock(state.mu);
  if (handle != 0) {
    // Kept as given: the caller keeps both blocks alive for the handle.
    state.controlManager = handle;
    state.callbacks = callbacks;
    state.reverse = reverse;
  }
  return handle;
}

void ZarvikDestoryControlManagerIntf(int32_t h) {
  Handle(kZarvikDestoryControlManagerIntf, h);
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  if (h != 0 && h == state.controlManager) {
    state.controlManager = 0;
    state.callbacks = nullptr;
    state.reverse = nullptr;
  }
}

int32_t ZarvikInitReverse(int32_t h, const char* deviceId,
                          const char* deviceName) {
  JsonWriter args = Args();
  args.Int(h).Text(deviceId).Text(deviceName);
  return Call(kZarvikInitReverse, End(args)).Finish(0);
}

int32_t ZarvikOpenReverse(int32_t h) { return Handle(kZarvikOpenReverse, h); }

int32_t ZarvikRegisterToReceiver(int32_t h, const char* ip) {
  return HandleText(kZarvikRegisterToReceiver, h, ip);
}

int32_t ZarvikCloseReverse(int32_t h) { return Handle(kZarvikCloseReverse, h); }

int32_t ZarvikRestDeviceName(int32_t h, const char* deviceName) {
  return HandleText(kZarvikRestDeviceName, h, deviceName);
}

}  // extern "C"

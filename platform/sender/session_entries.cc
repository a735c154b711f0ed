// Entry points of the session and the stream: login, mirroring, receiver
// detection and probe, screens, microphones, fullscreen, stream settings.
#include <algorithm>
#include <cstring>
#include <string>

#include "entry_points.h"
#include "firing.h"

// The entry points must stay outside the namespace to keep C linkage.
using namespace standin;  // NOLINT(build/namespaces)

namespace {

// A search reports on the thread that runs it, then ends.
void ReportReceivers() {
  State& state = Instance();
  std::vector<ServerInfo> receivers;
  {
    // Copies the list under mu and fires after releasing it, since FireHere locks mu again through
    // LiveBlocks and a callback may enter the library too.
    std::lock_guard<std::mutex> lock(state.mu);
    if (!state.autoReports) return;
    receivers = state.receivers;
  }
  for (const ServerInfo& info : receivers) FireHere(*ServerFound(info));
}

// Picks the bytes under the lock, then writes to the caller's buffer outside it. The caller has
// already ruled out a null name.
void WriteMicphoneName(int32_t index, char* name) {
  std::string written;
  {
    State& state = Instance();
    std::lock_guard<std::mutex> lock(state.mu);
    if (state.micphoneWritesNothing) return;
    // The appended NUL counts towards size(), so a default name of 10 characters writes 11 bytes
    // and leaves the rest of the buffer alone. A name set by a test is copied as it stands, with
    // no terminator added.
    written = state.micphoneName.value_or(DefaultMicphoneName(index) + '\0');
  }
  std::memcpy(name, written.data(),
              std::min<size_t>(written.size(), kDeviceNameSize));
}

}  // namespace

extern "C" {

int32_t ZarvikLogin(int32_t h, const char* ip, uint16_t port,
                    const char* password) {
  // Arguments are logged in parameter order, texts as hex: handle 1, ip "a", port 80 and a null
  // password give [1,"61",80,null].
  JsonWriter args = Args();
  args.Int(h).Text(ip).Int(port).Text(password);
  return Call(kZarvikLogin, End(args)).Finish(0);
}

int32_t ZarvikSetMirrorMode(int32_t h, int32_t mode) {
  return HandleInt(kZarvikSetMirrorMode, h, mode);
}

int32_t ZarvikStartMirror(int32_t h) { return Handle(kZarvikStartMirror, h); }

int32_t ZarvikStopMirror(int32_t h) { return Handle(kZarvikStopMirror, h); }

int32_t ZarvikStartServerDetecting(int32_t h) {
  JsonWriter args = Args();
  args.Int(h);
  // Constructing the Call writes the log entry, so the search is logged ahead of any calls its
  // callbacks make. The callbacks run on the caller's thread, and a set delay is waited only after
  // them, in Finish.
  Call call(kZarvikStartServerDetecting, End(args));
  ReportReceivers();
  return call.Finish(0);
}

int32_t ZarvikStopServerDetecting(int32_t h) {
  return Handle(kZarvikStopServerDetecting, h);
}

int32_t ZarvikProbe(int32_t h, ServerInfo* info) {
  JsonWriter args = Args();
  args.Int(h);
  ServerInfoArg(args, info);
  Call call(kZarvikProbe, End(args));
  // The answer comes a little later, from a thread of the library's own.
  if (info != nullptr && AutoReports()) {
    // One thread fires once after 10 ms. The receiver is built from *info before the thread
    // starts, so the caller's record is not read after this call returns. A -2 from StartFire,
    // when nobody holds OnServerFound, is ignored and does not alter the result. With a set delay
    // longer than 10 ms, the callback can arrive while the probe is still waiting in Finish.
    StartFire(ServerFound(ProbedReceiver(*info)), 1, 1, 10);
  }
  return call.Finish(0);
}

int32_t ZarvikScreenCount(int32_t h) {
  // Reports two screens unless a result is set; a set 0 counts as a result and wins over the 2.
  return Handle(kZarvikScreenCount, h, 2);
}

int32_t ZarvikSetScreen(int32_t h, int32_t screen) {
  return HandleInt(kZarvikSetScreen, h, screen);
}

int32_t ZarvikMicphoneCount(int32_t h) {
  return Handle(kZarvikMicphoneCount, h, 2);
}

// NB: the buffer comes without its size; the SDK assumes 128 bytes.
int32_t ZarvikMicphoneName(int32_t h, int32_t index, char* name) {
  JsonWriter args = Args();
  args.Int(h).Int(index);
  if (name == nullptr) {
    args.Null();
  } else {
    // Logs whether the caller cleared the buffer. It has to be read before WriteMicphoneName fills
    // it, and it reads all kDeviceNameSize bytes, so the buffer must be at least that long.
    args.Open('{').Key("zeroed").Bool(AllZero(name, kDeviceNameSize));
    args.Close('}');
  }
  Call call(kZarvikMicphoneName, End(args));
  if (name != nullptr) WriteMicphoneName(index, name);
  return call.Finish(0);
}

int32_t ZarvikSelectMicphone(int32_t h, int32_t index) {
  return HandleInt(kZarvikSelectMicphone, h, index);
}

int32_t ZarvikRequestFullscreen(int32_t h) {
  return Handle(kZarvikRequestFullscreen, h);
}

int32_t ZarvikExitFullscreen(int32_t h) {
  return Handle(kZarvikExitFullscreen, h);
}

void ZarvikModifyMirrorModeConfiguration() {
  // Logged with an empty argument list. The result is dropped, but a set delay still holds up the
  // caller.
  NoArgs(kZarvikModifyMirrorModeConfiguration, 0);
}

int32_t ZarvikFindConfigurationData(int32_t h, int32_t value) {
  return HandleInt(kZarvikFindConfigurationData, h, value);
}

int32_t ZarvikSwitchTransMode(int32_t h, uint32_t transMode) {
  // Widening to long long keeps the value unsigned in the log: 4294967295 is logged as that, not
  // as -1.
  return HandleInt(kZarvikSwitchTransMode, h, transMode);
}

int32_t ZarvikSetSignallingTransferProtocalParams(int32_t h,
                                                  SignallingParams params) {
  JsonWriter args = Args();
  // The struct becomes one nested object after the handle, so the argument list has two elements.
  args.Int(h).Open('{').Key("heartbeatAttempts").Int(params.heartbeatAttempts);
  args.Key("heartbeatInterval").Int(params.heartbeatInterval);
  args.Key("fixed30000").Int(params.fixed30000);
  args.Key("fixed10000").Int(params.fixed10000);
  args.Key("third").Int(params.third).Close('}');
  return Call(kZarvikSetSignallingTransferProtocalParams, End(args)).Finish(0);
}

void ZarvikGetSignallingTransferProtocalParams() {
  NoArgs(kZarvikGetSignallingTransferProtocalParams, 0);
}

int32_t ZarvikStartHeartbeatMechanism(int32_t h) {
  return Handle(kZarvikStartHeartbeatMechanism, h);
}

int32_t ZarvikStopHeartbeatMechanism(int32_t h) {
  return Handle(kZarvikStopHeartbeatMechanism, h);
}

int32_t ZarvikCustomVideoEncodecProperty(int32_t h, EncodeProperty* property) {
  JsonWriter args = Args();
  args.Int(h);
  // A null property is logged as null, which keeps the list at two elements. The record is only
  // read, never written back.
  if (property == nullptr) {
    args.Null();
  } else {
    args.Open('{').Key("frameRate").Int(property->frameRate);
    args.Key("fixed23").Int(property->fixed23);
    args.Key("bitRate").Int(property->bitRate);
    args.Key("gop").Int(property->gop);
    args.Key("zero1").Int(property->zero1);
    args.Key("zero2").Int(property->zero2).Close('}');
  }
  return Call(kZarvikCustomVideoEncodecProperty, End(args)).Finish(0);
}

}  // extern "C"

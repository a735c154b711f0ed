// Session, mirroring and stream settings over the sender library, and the
// methods that have nothing to do on Windows.
#include <string>

#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

namespace {

// Frame rate in frames per second for a frame-rate type.
int32_t FrameRate(int32_t frameRateType) {
  switch (static_cast<uint32_t>(frameRateType)) {
    case 0:
      return 10;
    case 1:
      return 15;
    case 2:
      return 25;
    case 3:
      return 30;
    default:
      return 15;
  }
}

}  // namespace

int ZarvikProjectLib::StartZarvikSession(const char* receiverIp, uint16_t port,
                                         const char* password, int32_t flags,
                                         Nan::Callback* onCallEnd,
                                         Nan::Callback* onLoginStatus,
                                         Nan::Callback* onCallUpdate) {
  std::unique_ptr<Nan::Callback> callEnd(onCallEnd);
  std::unique_ptr<Nan::Callback> loginStatus(onLoginStatus);
  std::unique_ptr<Nan::Callback> callUpdate(onCallUpdate);
  bool heartbeat = (flags & 1) != 0;
  auto start = SDK_ENTRY(senderApi, ZarvikStartHeartbeatMechanism);
  auto stop = SDK_ENTRY(senderApi, ZarvikStopHeartbeatMechanism);
  auto login = SDK_ENTRY(senderApi, ZarvikLogin);
  auto mirror = SDK_ENTRY(senderApi, ZarvikStartMirror);
  if ((heartbeat ? start == nullptr : stop == nullptr) || login == nullptr ||
      mirror == nullptr) {
    return -1;
  }
  int32_t handle = senderApi->controlManager;
  if (heartbeat) {
    start(handle);
    WriteLine("start_heartbeat_mechanism_Fun");
  } else {
    stop(handle);
    WriteLine("stop_heartbeat_mechanism_Fun");
  }
  RegisterEvent(callEndEvent, callEnd.release());
  RegisterEvent(loginStatusEvent, loginStatus.release());
  RegisterEvent(callUpdateEvent, callUpdate.release());
  WriteLine("begin login---------");
  int32_t result = login(handle, receiverIp, port, password);
  WriteLine("login ret result " + std::to_string(result));
  // Delivered on a later turn of the loop, never within this call.
  PostEvent(loginStatusEvent, result);
  if (result != 0) return result;
  return mirror(handle);
}

int ZarvikProjectLib::StopZarvikSession() {
  auto stop = SDK_ENTRY(senderApi, ZarvikStopMirror);
  return stop ? stop(senderApi->controlManager) : -1;
}

int ZarvikProjectLib::SetMirrorMode(int32_t mode) {
  auto set = SDK_ENTRY(senderApi, ZarvikSetMirrorMode);
  return set ? set(senderApi->controlManager, mode) : -1;
}

int ZarvikProjectLib::SetTransformMode(uint32_t transMode) {
  auto set = SDK_ENTRY(senderApi, ZarvikSwitchTransMode);
  if (set == nullptr) return -1;
  set(senderApi->controlManager, transMode);
  return 0;
}

int ZarvikProjectLib::StartHeartbeatMechanism() {
  auto start = SDK_ENTRY(senderApi, ZarvikStartHeartbeatMechanism);
  if (start == nullptr) return -1;
  start(senderApi->controlManager);
  return 0;
}

int ZarvikProjectLib::StopHeartbeatMechanism() {
  auto stop = SDK_ENTRY(senderApi, ZarvikStopHeartbeatMechanism);
  if (stop == nullptr) return -1;
  stop(senderApi->controlManager);
  return 0;
}

int ZarvikProjectLib::SetSignallingTransferProtocalParams(
    int32_t heartbeatAttempts, int32_t heartbeatInterval, int32_t third) {
  auto set = SDK_ENTRY(senderApi, ZarvikSetSignallingTransferProtocalParams);
  if (set == nullptr) return -1;
  SignallingParams params = {heartbeatAttempts, heartbeatInterval, 30000, 10000,
                             third};
  set(senderApi->controlManager, params);
  return 0;
}

int ZarvikProjectLib::CustomVideoEncodeProperty(int32_t frameRateType,
                                                int32_t bitRate, int32_t gop) {
  auto set = SDK_ENTRY(senderApi, ZarvikCustomVideoEncodecProperty);
  if (set == nullptr) return -1;
  int32_t frameRate = FrameRate(frameRateType);
  WriteLine("verfiy frameRate is " + std::to_string(frameRate));
  // On the heap, freed when the call returns: the library reads the record
  // during the call only.
  std::unique_ptr<EncodeProperty> property(
      new EncodeProperty{frameRate, 23, bitRate, gop, 0, 0});
  return set(senderApi->controlManager, property.get());
}

int ZarvikProjectLib::FindConfigurationData(int32_t value) {
  auto find = SDK_ENTRY(senderApi, ZarvikFindConfigurationData);
  return find ? find(senderApi->controlManager, value) : -1;
}

int ZarvikProjectLib::RequestFullscreen() {
  auto request = SDK_ENTRY(senderApi, ZarvikRequestFullscreen);
  if (request == nullptr) return -1;
  WriteLine("addon -- RequestFullscreen is called");
  request(senderApi->controlManager);
  return 0;
}

int ZarvikProjectLib::ExitFullscreen() {
  auto exit = SDK_ENTRY(senderApi, ZarvikExitFullscreen);
  if (exit == nullptr) return -1;
  exit(senderApi->controlManager);
  return 0;
}

int ZarvikProjectLib::GetScreenCount() {
  auto count = SDK_ENTRY(senderApi, ZarvikScreenCount);
  return count ? count(senderApi->controlManager) : 0;
}

int ZarvikProjectLib::SetScreen(int32_t screen) {
  auto set = SDK_ENTRY(senderApi, ZarvikSetScreen);
  if (set == nullptr) return -1;
  set(senderApi->controlManager, screen);
  return 0;
}

int ZarvikProjectLib::GetAudioDeviceCount() {
  auto count = SDK_ENTRY(senderApi, ZarvikMicphoneCount);
  return count ? count(senderApi->controlManager) : 0;
}

int ZarvikProjectLib::GetAudioDeviceName(int32_t index, char* name) {
  auto get = SDK_ENTRY(senderApi, ZarvikMicphoneName);
  return get ? get(senderApi->controlManager, index, name) : 0;
}

int ZarvikProjectLib::SelectAudioDevice(int32_t index) {
  auto select = SDK_ENTRY(senderApi, ZarvikSelectMicphone);
  if (select == nullptr) return -1;
  WriteLine("addon audio is " + std::to_string(index));
  select(senderApi->controlManager, index);
  return 0;
}

// Nothing to drive on Windows.
int ZarvikProjectLib::SelectImageQuality(int32_t) { return 0; }
int ZarvikProjectLib::SetLogPosition(int32_t, const char*) { return 0; }
int ZarvikProjectLib::StartAirplayProxy() { return 0; }
int ZarvikProjectLib::StopAirplayProxy() { return 0; }
int ZarvikProjectLib::StartConfigAirplayProxyConfiger(const char*,
                                                      const char*) {
  return 0;
}
void ZarvikProjectLib::EnableKeyFrameRequest() {}
void ZarvikProjectLib::DisableKeyFrameRequest() {}

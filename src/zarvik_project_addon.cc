// The module record, Init and the 59 method handlers: each converts its
// arguments by position, calls one library method and returns its result.
#include <nan.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "js_args.h"
#include "stdout_line.h"
#include "window_list_object.h"
#include "zarvik_project_lib.h"

namespace {

ZarvikProjectLib* Lib() { return ZarvikProjectLib::GetInstance(); }

void ReturnInt(const JsArgs& info, int32_t value) {
  info.GetReturnValue().Set(value);
}

void ReturnString(const JsArgs& info, const std::string& text) {
  info.GetReturnValue().Set(Nan::New(text).FromMaybe(Nan::EmptyString()));
}

// Handlers that take no argument and return the library's Int32.
#define INT32_HANDLER(name, method) \
  NAN_METHOD(name) { ReturnInt(info, Lib()->method()); }
// Handlers that take no argument and return nothing.
#define VOID_HANDLER(name, method) \
  NAN_METHOD(name) { Lib()->method(); }
// Handlers whose one argument is a callback and that return nothing.
#define CALLBACK_HANDLER(name, method) \
  NAN_METHOD(name) { Lib()->method(CallbackArg(info, 0)); }

// startListenScreenLockEvent(onScreenLock)
CALLBACK_HANDLER(StartListenScreenLockEvent, StartListenScreenLockEvent)

// initQXSdk(transMode, logDirectory, onReverseNotify)
NAN_METHOD(InitQXSdk) {
  uint32_t transMode = UnsignedArg(info, 0);
  TextArg logDirectory(info, 1);
  Lib()->InitQXSdk(transMode, logDirectory.c_str(), CallbackArg(info, 2));
}

// startZarvikSession(receiverIp, port, password, flags, onCallEnd,
//                    onLoginStatus, onCallUpdate)
NAN_METHOD(StartZarvikSession) {
  std::string receiverIp = TextCopyArg(info, 0);
  uint16_t port = PortArg(info, 1);
  std::string password = TextCopyArg(info, 2);
  int32_t flags = IntArg(info, 3);
  Nan::Callback* onCallEnd = CallbackArg(info, 4);
  Nan::Callback* onLoginStatus = CallbackArg(info, 5);
  Nan::Callback* onCallUpdate = CallbackArg(info, 6);
  Lib()->StartZarvikSession(receiverIp.c_str(), port, password.c_str(), flags,
                            onCallEnd, onLoginStatus, onCallUpdate);
}

// stopZarvikSession() -> Int32
INT32_HANDLER(StopZarvikSession, StopZarvikSession)

// setMirrorMode(mode) -> Int32
NAN_METHOD(SetMirrorMode) {
  ReturnInt(info, Lib()->SetMirrorMode(IntArg(info, 0)));
}

// getScreenCount() -> Int32
INT32_HANDLER(GetScreenCount, GetScreenCount)

// setScreen(screen)
NAN_METHOD(SetScreen) { Lib()->SetScreen(IntArg(info, 0)); }

// getAudioDeviceCount() -> Int32
INT32_HANDLER(GetAudioDeviceCount, GetAudioDeviceCount)

// getAudioDeviceName(index) -> String
NAN_METHOD(GetAudioDeviceName) {
  char name[kDeviceNameSize];
  std::memset(name, 0, sizeof name);
  Lib()->GetAudioDeviceName(IntArg(info, 0), name);
  ReturnString(info, std::string(name, strnlen(name, sizeof name)));
}

// selectAudioDevice(index)
NAN_METHOD(SelectAudioDevice) { Lib()->SelectAudioDevice(IntArg(info, 0)); }

// setTransformMode(transMode)
NAN_METHOD(SetTransformMode) { Lib()->SetTransformMode(UnsignedArg(info, 0)); }

// destroyControlManager()
VOID_HANDLER(DestroyControlManager, DestroyControlManager)

// setLogPosition(value, text)
NAN_METHOD(SetLogPosition) {
  int32_t position = IntArg(info, 0);
  std::string path = TextCopyArg(info, 1);
  Lib()->SetLogPosition(position, path.c_str());
}

// findConfigurationData(value) -> Int32
NAN_METHOD(FindConfigurationData) {
  ReturnInt(info, Lib()->FindConfigurationData(IntArg(info, 0)));
}

// getMirrorConfigurationData(): does nothing, not even create the library.
NAN_METHOD(GetMirrorConfigurationData) {}

// requestFullscreen() -> Int32
INT32_HANDLER(RequestFullscreen, RequestFullscreen)

// exitFullscreen() -> Int32
INT32_HANDLER(ExitFullscreen, ExitFullscreen)

// selectImageQuality(quality)
NAN_METHOD(SelectImageQuality) { Lib()->SelectImageQuality(IntArg(info, 0)); }

// startServerDetecting(onServerFound) -> Int32
NAN_METHOD(StartServerDetecting) {
  ReturnInt(info, Lib()->StartServerDetecting(CallbackArg(info, 0)));
}

// stopServerDetecting() -> Int32
INT32_HANDLER(StopServerDetecting, StopServerDetecting)

// probe(receiverIp, callback) -> Int32
NAN_METHOD(Probe) {
  std::string receiverIp = TextCopyArg(info, 0);
  ReturnInt(info, Lib()->Probe(receiverIp.c_str(), CallbackArg(info, 1)));
}

// createMouseControlSession() -> Int32
INT32_HANDLER(CreateMouseControlSession, CreateMouseControlSession)

// openReverseChannel() -> Int32
INT32_HANDLER(OpenReverseChannel, OpenReverseChannel)

// initReverse(deviceId, deviceName)
NAN_METHOD(InitReverse) {
  TextArg deviceId(info, 0);
  TextArg deviceName(info, 1);
  Lib()->InitReverse(deviceId.c_str(), deviceName.c_str());
}

// openReverse()
VOID_HANDLER(OpenReverse, OpenReverse)

// registerToReceiver(receiverIp)
NAN_METHOD(RegisterToReceiver) {
  TextArg receiverIp(info, 0);
  Lib()->RegisterToReceiver(receiverIp.c_str());
}

// closeReverse()
VOID_HANDLER(CloseReverse, CloseReverse)

// restDeviceName(deviceName)
NAN_METHOD(RestDeviceName) {
  TextArg deviceName(info, 0);
  Lib()->RestDeviceName(deviceName.c_str());
}

// selectWindow(windowId) -> Int32
NAN_METHOD(SelectWindow) {
  ReturnInt(info, Lib()->SelectWindow(IntArg(info, 0)));
}

// getWindowList(iconFolder) -> WindowListObject
NAN_METHOD(GetWindowList) {
  TextArg iconFolder(info, 0);
  // About 15 MB, zero-filled on every call as the library expects.
  auto* records =
      static_cast<WindowInfo*>(std::calloc(kMaxWindows, sizeof(WindowInfo)));
  int32_t count = -1;
  if (records != nullptr) {
    WindowInfo* pointers[kMaxWindows];
    for (int i = 0; i < kMaxWindows; ++i) pointers[i] = &records[i];
    count =
        ClampWindowCount(Lib()->GetWindowList(pointers, iconFolder.c_str()));
  }
  WriteLine("windowCount = " + std::to_string(count));
  info.GetReturnValue().Set(NewWindowListObject(count, records));
  std::free(records);
}

// deleteIcoFile(pattern)
NAN_METHOD(DeleteIcoFile) {
  TextArg pattern(info, 0);
  Lib()->DeleteIcoFile(pattern.c_str());
}

// getWindowCount() -> Int32
INT32_HANDLER(GetWindowCount, GetWindowCount)

// asyncGetWindowList(iconFolder, onWindowList)
NAN_METHOD(AsyncGetWindowList) {
  TextArg iconFolder(info, 0);
  Lib()->AsyncGetWindowList(iconFolder.c_str(), CallbackArg(info, 1));
}

// startConfigAirplayProxyConfiger(config, deviceName)
NAN_METHOD(StartConfigAirplayProxyConfiger) {
  TextArg config(info, 0);
  TextArg deviceName(info, 1);
  Lib()->StartConfigAirplayProxyConfiger(config.c_str(), deviceName.c_str());
}

// startAirplayProxy()
VOID_HANDLER(StartAirplayProxy, StartAirplayProxy)

// stopAirplayProxy()
VOID_HANDLER(StopAirplayProxy, StopAirplayProxy)

// addVirtualMonitor() -> Int32
INT32_HANDLER(AddVirtualMonitor, AddVirtualMonitor)

// asyncAddVirtualMonitor(onResult)
CALLBACK_HANDLER(AsyncAddVirtualMonitor, AsyncAddVirtualMonitor)

// removeVirtualMonitor() -> Int32
INT32_HANDLER(RemoveVirtualMonitor, RemoveVirtualMonitor)

// queryDriverVersion() -> String
NAN_METHOD(QueryDriverVersion) {
  const char* version = Lib()->QueryDriverVersion();
  std::string text = version ? version : "";
  WriteLine("addon get driver version is " + text);
  ReturnString(info, text);
}

// asyncQueryDriverVersion(callback)
CALLBACK_HANDLER(AsyncQueryDriverVersion, AsyncQueryDriverVersion)

// getVirtualMonitor() -> Int32
INT32_HANDLER(GetVirtualMonitor, GetVirtualMonitor)

// forceExtendMonitor() -> Int32
INT32_HANDLER(ForceExtendMonitor, ForceExtendMonitor)

// forceRestoreMonitor() -> Int32
INT32_HANDLER(ForceRestoreMonitor, ForceRestoreMonitor)

// asyncForceRestoreMonitor() -> Int32
INT32_HANDLER(AsyncForceRestoreMonitor, AsyncForceRestoreMonitor)

// detectIsOsSupported() -> Int32
INT32_HANDLER(DetectIsOsSupported, DetectIsOsSupported)

// enableDriver() -> Int32
INT32_HANDLER(EnableDriver, EnableDriver)

// disableDriver() -> Int32
INT32_HANDLER(DisableDriver, DisableDriver)

// installDriver() -> Int32
INT32_HANDLER(InstallDriver, InstallDriver)

// unInstallDriver() -> Int32
INT32_HANDLER(UnInstallDriver, UnInstallDriver)

// setSignallingTransferProtocalParams(heartbeatAttempts, heartbeatInterval,
//                                     third) -> Int32
NAN_METHOD(SetSignallingTransferProtocalParams) {
  int32_t heartbeatAttempts = IntArg(info, 0);
  int32_t heartbeatInterval = IntArg(info, 1);
  int32_t third = IntArg(info, 2);
  ReturnInt(info, Lib()->SetSignallingTransferProtocalParams(
                      heartbeatAttempts, heartbeatInterval, third));
}

// startHeartbeatMechanism() -> Int32
INT32_HANDLER(StartHeartbeatMechanism, StartHeartbeatMechanism)

// stopHeartbeatMechanism() -> Int32
INT32_HANDLER(StopHeartbeatMechanism, StopHeartbeatMechanism)

// detectSessionHeartBeatLost(onHeartbeatLost)
CALLBACK_HANDLER(DetectSessionHeartBeatLost, DetectSessionHeartBeatLost)

// detectSessionHeartbeatRecovered(onHeartbeatRecovered)
CALLBACK_HANDLER(DetectSessionHeartbeatRecovered,
                 DetectSessionHeartbeatRecovered)

// enableKeyFrameRequest()
VOID_HANDLER(EnableKeyFrameRequest, EnableKeyFrameRequest)

// disableKeyFrameRequest()
VOID_HANDLER(DisableKeyFrameRequest, DisableKeyFrameRequest)

// detectOnCallUpdate(onCallUpdate)
CALLBACK_HANDLER(DetectOnCallUpdate, DetectOnCallUpdate)

// customVideoEncodeProperty(frameRateType, bitRate, gop) -> Int32
NAN_METHOD(CustomVideoEncodeProperty) {
  int32_t frameRateType = IntArg(info, 0);
  int32_t bitRate = IntArg(info, 1);
  int32_t gop = IntArg(info, 2);
  ReturnInt(info,
            Lib()->CustomVideoEncodeProperty(frameRateType, bitRate, gop));
}

#undef INT32_HANDLER
#undef VOID_HANDLER
#undef CALLBACK_HANDLER

// Binds the methods in this order, so exports lists them in it.
NAN_MODULE_INIT(Init) {
  static const struct {
    const char* name;
    Nan::FunctionCallback handler;
  } kMethods[] = {
      {"startListenScreenLockEvent", StartListenScreenLockEvent},
      {"initQXSdk", InitQXSdk},
      {"startZarvikSession", StartZarvikSession},
      {"stopZarvikSession", StopZarvikSession},
      {"setMirrorMode", SetMirrorMode},
      {"getScreenCount", GetScreenCount},
      {"setScreen", SetScreen},
      {"getAudioDeviceCount", GetAudioDeviceCount},
      {"getAudioDeviceName", GetAudioDeviceName},
      {"selectAudioDevice", SelectAudioDevice},
      {"setTransformMode", SetTransformMode},
      {"destroyControlManager", DestroyControlManager},
      {"setLogPosition", SetLogPosition},
      {"findConfigurationData", FindConfigurationData},
      {"getMirrorConfigurationData", GetMirrorConfigurationData},
      {"requestFullscreen", RequestFullscreen},
      {"exitFullscreen", ExitFullscreen},
      {"selectImageQuality", SelectImageQuality},
      {"startServerDetecting", StartServerDetecting},
      {"stopServerDetecting", StopServerDetecting},
      {"probe", Probe},
      {"createMouseControlSession", CreateMouseControlSession},
      {"openReverseChannel", OpenReverseChannel},
      {"initReverse", InitReverse},
      {"openReverse", OpenReverse},
      {"registerToReceiver", RegisterToReceiver},
      {"closeReverse", CloseReverse},
      {"restDeviceName", RestDeviceName},
      {"selectWindow", SelectWindow},
      {"getWindowList", GetWindowList},
      {"deleteIcoFile", DeleteIcoFile},
      {"getWindowCount", GetWindowCount},
      {"asyncGetWindowList", AsyncGetWindowList},
      {"startConfigAirplayProxyConfiger", StartConfigAirplayProxyConfiger},
      {"startAirplayProxy", StartAirplayProxy},
      {"stopAirplayProxy", StopAirplayProxy},
      {"addVirtualMonitor", AddVirtualMonitor},
      {"asyncAddVirtualMonitor", AsyncAddVirtualMonitor},
      {"removeVirtualMonitor", RemoveVirtualMonitor},
      {"queryDriverVersion", QueryDriverVersion},
      {"asyncQueryDriverVersion", AsyncQueryDriverVersion},
      {"getVirtualMonitor", GetVirtualMonitor},
      {"forceExtendMonitor", ForceExtendMonitor},
      {"forceRestoreMonitor", ForceRestoreMonitor},
      {"asyncForceRestoreMonitor", AsyncForceRestoreMonitor},
      {"detectIsOsSupported", DetectIsOsSupported},
      {"enableDriver", EnableDriver},
      {"disableDriver", DisableDriver},
      {"installDriver", InstallDriver},
      {"unInstallDriver", UnInstallDriver},
      {"setSignallingTransferProtocalParams",
       SetSignallingTransferProtocalParams},
      {"startHeartbeatMechanism", StartHeartbeatMechanism},
      {"stopHeartbeatMechanism", StopHeartbeatMechanism},
      {"detectSessionHeartBeatLost", DetectSessionHeartBeatLost},
      {"detectSessionHeartbeatRecovered", DetectSessionHeartbeatRecovered},
      {"enableKeyFrameRequest", EnableKeyFrameRequest},
      {"disableKeyFrameRequest", DisableKeyFrameRequest},
      {"detectOnCallUpdate", DetectOnCallUpdate},
      {"customVideoEncodeProperty", CustomVideoEncodeProperty},
  };
  ZarvikProjectLib::AttachToLoadingThread();
  for (const auto& method : kMethods) {
    Nan::SetMethod(target, method.name, method.handler);
  }
}

}  // namespace

// The host's registration macro casts Init to its own register type.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
#endif
NODE_MODULE(zarvik_project_addon_win, Init)
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

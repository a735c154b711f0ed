// The Windows build's event contexts, the SDK callbacks that only post, and
// the methods that only register a callback.
#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

// The Windows-only contexts, allocated at load and never freed: SDK threads
// may post until exit.
ValueEventContext& screenLockEvent = *new ValueEventContext(DeliverBool);
ServerFoundContext& serverFoundEvent = *new ServerFoundContext();
ValueEventContext& addMonitorEvent = *new ValueEventContext(DeliverInt);
WindowListContext& windowListEvent = *new WindowListContext();

void ZARVIK_SDK_CALL onCallEnd(int32_t error) {
  WriteLine("onCallEnd err is " + std::to_string(error));
  PostEvent(callEndEvent, error);
}

void ZARVIK_SDK_CALL OnFullscreen(SdkBool fullscreen) {
  WriteLine(std::string("fullscreen = ") + (fullscreen != 0 ? "1" : "0"));
  PostEvent(callUpdateEvent, fullscreen != 0);
}

void ZARVIK_SDK_CALL OnScreenLock(SdkBool locked) {
  WriteLine("addon screen_lock is callback");
  PostEvent(screenLockEvent, locked != 0);
}

void ZARVIK_SDK_CALL OnHeartbeatLost(int32_t value) {
  PostEvent(heartbeatLostEvent, value);
}

void ZARVIK_SDK_CALL OnHeartbeatRecovered() {
  PostEvent(heartbeatRecoveredEvent, 1);
}

void ZARVIK_SDK_CALL OnReverseNotify(const char* ip1, const char* ip2,
                                     const char* name, const char* pin) {
  PostReverseNotify(reverseNotifyEvent, ip1, ip2, name, pin);
}

int ZarvikProjectLib::StartListenScreenLockEvent(Nan::Callback* onScreenLock) {
  RegisterEvent(screenLockEvent, onScreenLock);
  return 0;
}

// The sender library's interface: its records, its callbacks, one typedef
// per entry point, and SenderApiTable, which loads and holds them.
#ifndef ZARVIK_WIN_SENDER_API_H_
#define ZARVIK_WIN_SENDER_API_H_

#include <cstddef>
#include <cstdint>

#include "win32.h"
#include "zarvik_project_lib.h"

// Plain exported C functions with the C calling convention; a wrong
// convention breaks the stack on 32-bit Windows.
#define ZARVIK_SDK_CALL __cdecl

// The SDK's one-byte bool, read as a byte so that any non-zero value is true.
using SdkBool = unsigned char;

// A receiver as the sender library reports or probes it.
struct ServerInfo {
  char address[64];  // only probe records carry the address here
  char ip[16];       // NB: not always NUL-terminated within the field
  uint16_t port;
  char name[64];  // UTF-8
  char reserved[6];
  uint32_t ft;
};
static_assert(offsetof(ServerInfo, ip) == 64, "ServerInfo layout");
static_assert(offsetof(ServerInfo, port) == 80, "ServerInfo layout");
static_assert(offsetof(ServerInfo, name) == 82, "ServerInfo layout");
static_assert(offsetof(ServerInfo, ft) == 152, "ServerInfo layout");
static_assert(sizeof(ServerInfo) == 156, "ServerInfo size");

// Passed by value to ZarvikSetSignallingTransferProtocalParams.
struct SignallingParams {
  int32_t heartbeatAttempts;
  int32_t heartbeatInterval;
  int32_t fixed30000;
  int32_t fixed10000;
  int32_t third;
};
static_assert(sizeof(SignallingParams) == 20, "SignallingParams size");

// Passed by address to ZarvikCustomVideoEncodecProperty.
struct EncodeProperty {
  int32_t frameRate;
  int32_t fixed23;
  int32_t bitRate;
  int32_t gop;
  int32_t zero1;
  int32_t zero2;
};
static_assert(sizeof(EncodeProperty) == 24, "EncodeProperty size");

// The eight callbacks, called on the library's threads. The first seven
// form the block handed to the control manager, the eighth a block alone.
struct SenderCallbacks {
  void(ZARVIK_SDK_CALL* OnServerFound)(ServerInfo* info);
  void(ZARVIK_SDK_CALL* onCallEnd)(int32_t error);
  void(ZARVIK_SDK_CALL* OnFullscreen)(SdkBool fullscreen);
  void(ZARVIK_SDK_CALL* OnScreenLock)(SdkBool locked);
  // records: count records laid end to end, valid during the call.
  void(ZARVIK_SDK_CALL* OnWindowList)(WindowInfo* records, int32_t* count);
  void(ZARVIK_SDK_CALL* OnHeartbeatLost)(int32_t value);
  void(ZARVIK_SDK_CALL* OnHeartbeatRecovered)();
  void(ZARVIK_SDK_CALL* OnReverseNotify)(const char* ip1, const char* ip2,
                                         const char* name, const char* pin);
};
using ReverseNotifyCallback = decltype(SenderCallbacks::OnReverseNotify);

// The entry points in lookup order: name, result, parameters, and whether
// the first parameter is the control-manager handle.
#define ZARVIK_SENDER_ENTRY_POINTS(X)                                          \
  X(ZarvikLogin, int32_t,                                                      \
    (int32_t h, const char* ip, uint16_t port, const char* password), true)    \
  X(ZarvikSetMirrorMode, int32_t, (int32_t h, int32_t mode), true)             \
  X(ZarvikStartMirror, int32_t, (int32_t h), true)                             \
  X(ZarvikStopMirror, int32_t, (int32_t h), true)                              \
  X(ZarvikStartServerDetecting, int32_t, (int32_t h), true)                    \
  X(ZarvikStopServerDetecting, int32_t, (int32_t h), true)                     \
  X(ZarvikProbe, int32_t, (int32_t h, ServerInfo * info), true)                \
  X(ZarvikScreenCount, int32_t, (int32_t h), true)                             \
  X(ZarvikSetScreen, int32_t, (int32_t h, int32_t screen), true)               \
  X(ZarvikMicphoneCount, int32_t, (int32_t h), true)                           \
  X(ZarvikMicphoneName, int32_t, (int32_t h, int32_t index, char* name), true) \
  X(ZarvikSelectMicphone, int32_t, (int32_t h, int32_t index), true)           \
  X(ZarvikRequestFullscreen, int32_t, (int32_t h), true)                       \
  X(ZarvikExitFullscreen, int32_t, (int32_t h), true)                          \
  X(ZarvikCreateControlManagerIntf, int32_t,                                   \
    (const SenderCallbacks* callbacks, uint32_t transMode,                     \
     const char* logDirectory, const ReverseNotifyCallback* reverse),          \
    false)                                                                     \
  X(ZarvikModifyMirrorModeConfiguration, void, (), false)                      \
  X(ZarvikFindConfigurationData, int32_t, (int32_t h, int32_t value), true)    \
  X(ZarvikDestoryControlManagerIntf, void, (int32_t h), true)                  \
  X(ZarvikSwitchTransMode, int32_t, (int32_t h, uint32_t transMode), true)     \
  X(ZarvikInitReverse, int32_t,                                                \
    (int32_t h, const char* deviceId, const char* deviceName), true)           \
  X(ZarvikOpenReverse, int32_t, (int32_t h), true)                             \
  X(ZarvikRegisterToReceiver, int32_t, (int32_t h, const char* ip), true)      \
  X(ZarvikCloseReverse, int32_t, (int32_t h), true)                            \
  X(ZarvikRestDeviceName, int32_t, (int32_t h, const char* deviceName), true)  \
  X(ZarvikSelectWindow, int32_t, (int32_t h, int32_t windowId), true)          \
  X(ZarvikGetWindowList, int32_t, (int32_t h, WindowInfo * *records), true)    \
  X(ZarvikasyncWindowList, int32_t, (int32_t h), true)                         \
  X(ZarvikNewMonitor, uint8_t, (), false)                                      \
  X(ZarvikDelMonitor, uint8_t, (), false)                                      \
  X(ZarvikQueryDriverVersion, const char*, (), false)                          \
  X(ZarvikEchoTest, uint8_t, (), false)                                        \
  X(ZarvikForceExtendMonitor, int32_t, (), false)                              \
  X(ZarvikForceRestoreMonitor, int32_t, (), false)                             \
  X(ZarvikDetectIsOsSupported, uint8_t, (), false)                             \
  X(ZarvikEnableDriver, uint8_t, (), false)                                    \
  X(ZarvikDisableDriver, uint8_t, (), false)                                   \
  X(ZarvikInstallDriver, uint8_t, (), false)                                   \
  X(ZarvikUnInstallDriver, uint8_t, (), false)                                 \
  X(ZarvikSetSignallingTransferProtocalParams, int32_t,                        \
    (int32_t h, SignallingParams params), true)                                \
  X(ZarvikGetSignallingTransferProtocalParams, void, (), false)                \
  X(ZarvikStartHeartbeatMechanism, int32_t, (int32_t h), true)                 \
  X(ZarvikStopHeartbeatMechanism, int32_t, (int32_t h), true)                  \
  X(ZarvikCustomVideoEncodecProperty, int32_t,                                 \
    (int32_t h, EncodeProperty * property), true)

// One function-pointer type per entry point: ZarvikLogin_fn and so on.
#define ZARVIK_SENDER_TYPEDEF(name, result, params, handle) \
  using name##_fn = result(ZARVIK_SDK_CALL*) params;
ZARVIK_SENDER_ENTRY_POINTS(ZARVIK_SENDER_TYPEDEF)
#undef ZARVIK_SENDER_TYPEDEF

// The loaded library: its entry points, the control manager and the
// callbacks handed to it. A table with a control manager is never freed.
struct SenderApiTable {
#define ZARVIK_SENDER_SLOT(name, result, params, handle) \
  name##_fn name = nullptr;                              \
  static constexpr bool name##_takesHandle = handle;
  ZARVIK_SENDER_ENTRY_POINTS(ZARVIK_SENDER_SLOT)
#undef ZARVIK_SENDER_SLOT

  int32_t controlManager = 0;  // 0: none
  SenderCallbacks callbacks;

  explicit SenderApiTable(const SenderCallbacks& callbacks)
      : callbacks(callbacks) {}

  // Finds the SDK folder, loads the library, looks up every entry point and
  // creates the control manager unless one exists. True when one exists.
  // *textHandedOver tells whether logDirectory went to the control manager,
  // which may keep it.
  bool LoadSenderLibrary(uint32_t transMode, const char* logDirectory,
                         Nan::Callback* onReverseNotify, bool* textHandedOver);
};

// The entry point behind a slot, or null when a method calling it is
// without SDK: no table, no such export, or no control manager for an
// entry point that takes the handle.
template <class Fn>
Fn SdkEntry(const SenderApiTable* api, Fn SenderApiTable::*slot,
            bool takesHandle) {
  if (api == nullptr) return nullptr;
  Fn fn = api->*slot;
  if (fn == nullptr || (takesHandle && api->controlManager == 0)) {
    return nullptr;
  }
  return fn;
}
#define SDK_ENTRY(api, name) \
  SdkEntry((api), &SenderApiTable::name, SenderApiTable::name##_takesHandle)

#endif  // ZARVIK_WIN_SENDER_API_H_

// ZarvikProjectLib: the platform library behind the 59 JavaScript methods.
// One class for both builds; src/win/ and src/mac/ each define its methods.
#ifndef ZARVIK_PROJECT_LIB_H_
#define ZARVIK_PROJECT_LIB_H_

#include <cstddef>
#include <cstdint>

namespace Nan {
class Callback;
}

// The SDK's window record, a layout shared with the sender library.
struct WindowInfo {
  int32_t id;
  char title[128];  // UTF-8; NB: not always NUL-terminated within the field
  unsigned char icon[307200];
  int32_t iconSize;  // valid bytes of icon
  void* reserved;    // never read or written by the addon
};
static_assert(offsetof(WindowInfo, icon) == 132, "WindowInfo layout");
static_assert(offsetof(WindowInfo, iconSize) == 307332, "WindowInfo layout");
static_assert(offsetof(WindowInfo, reserved) == 307336, "WindowInfo layout");
static_assert(sizeof(WindowInfo) == 307336 + sizeof(void*), "WindowInfo size");

constexpr int kMaxWindows = 50;       // no window list holds more
constexpr int kDeviceNameSize = 128;  // the audio device name buffer

#if defined(ZARVIK_BRIDGE_MAC)
struct ZarvikProjectLibImpl;
#else
struct SenderApiTable;
#endif

// Every Nan::Callback* parameter passes ownership to the library.
class ZarvikProjectLib {
 public:
  static ZarvikProjectLib* GetInstance();
  // At load, on the JavaScript thread that loads the addon: keeps the addon
  // loaded until the process ends, since SDK and framework threads may call
  // into it after that thread is gone, and readies what the bridge runs on
  // that thread's loop.
  static void AttachToLoadingThread();

  int StartListenScreenLockEvent(Nan::Callback* onScreenLock);
  bool InitQXSdk(uint32_t transMode, const char* logDirectory,
                 Nan::Callback* onReverseNotify);
  int StartZarvikSession(const char* receiverIp, uint16_t port,
                         const char* password, int32_t flags,
                         Nan::Callback* onCallEnd, Nan::Callback* onLoginStatus,
                         Nan::Callback* onCallUpdate);
  int StopZarvikSession();
  int SetMirrorMode(int32_t mode);
  int GetScreenCount();
  int SetScreen(int32_t screen);
  int GetAudioDeviceCount();
  // NB: name is the caller's zero-filled 128-byte buffer, passed without size.
  int GetAudioDeviceName(int32_t index, char* name);
  int SelectAudioDevice(int32_t index);
  int SetTransformMode(uint32_t transMode);
  void DestroyControlManager();
  int SetLogPosition(int32_t position, const char* path);
  int FindConfigurationData(int32_t value);
  int RequestFullscreen();
  int ExitFullscreen();
  int SelectImageQuality(int32_t quality);
  int StartServerDetecting(Nan::Callback* onServerFound);
  int StopServerDetecting();
  int Probe(const char* receiverIp, Nan::Callback* callback);
  int CreateMouseControlSession();
  int OpenReverseChannel();
  int InitReverse(const char* deviceId, const char* deviceName);
  int OpenReverse();
  int RegisterToReceiver(const char* receiverIp);
  int CloseReverse();
  void RestDeviceName(const char* deviceName);
  int SelectWindow(int32_t windowId);
  // records: 50 pointers to zero-filled records that the caller owns.
  int GetWindowList(WindowInfo** records, const char* iconFolder);
  void DeleteIcoFile(const char* pattern);
  int GetWindowCount();
  int AsyncGetWindowList(const char* iconFolder, Nan::Callback* onWindowList);
  int StartConfigAirplayProxyConfiger(const char* config,
                                      const char* deviceName);
  int StartAirplayProxy();
  int StopAirplayProxy();
  int AddVirtualMonitor();
  int AsyncAddVirtualMonitor(Nan::Callback* onResult);
  int RemoveVirtualMonitor();
  // The text belongs to the library; null when there is none.
  const char* QueryDriverVersion();
  int AsyncQueryDriverVersion(Nan::Callback* callback);
  int GetVirtualMonitor();
  int ForceExtendMonitor();
  int ForceRestoreMonitor();
  int AsyncForceRestoreMonitor();
  int DetectIsOsSupported();
  int EnableDriver();
  int DisableDriver();
  int InstallDriver();
  int UnInstallDriver();
  int SetSignallingTransferProtocalParams(int32_t heartbeatAttempts,
                                          int32_t heartbeatInterval,
                                          int32_t third);
  int StartHeartbeatMechanism();
  int StopHeartbeatMechanism();
  int DetectSessionHeartBeatLost(Nan::Callback* onHeartbeatLost);
  int DetectSessionHeartbeatRecovered(Nan::Callback* onHeartbeatRecovered);
  void EnableKeyFrameRequest();
  void DisableKeyFrameRequest();
  int DetectOnCallUpdate(Nan::Callback* onCallUpdate);
  int CustomVideoEncodeProperty(int32_t frameRateType, int32_t bitRate,
                                int32_t gop);

#if defined(ZARVIK_BRIDGE_MAC)
  // Event entry points of the delegate objects; any thread.
  void OnZarvikSessionStatus(int status);
  void OnFullscreen(int status);
  void OnHeartbeatLost(int count);
  void OnHeartbeatRecovered();
  void OnReverseNotify(const char* ip1, const char* ip2, const char* deviceName,
                       const char* pinCode);

  ZarvikProjectLibImpl* impl = nullptr;
#else
  SenderApiTable* senderApi = nullptr;
#endif
  bool inited = true;  // nothing reads it

 private:
  ZarvikProjectLib() = default;
  ZarvikProjectLib(const ZarvikProjectLib&) = delete;
  ZarvikProjectLib& operator=(const ZarvikProjectLib&) = delete;
  ~ZarvikProjectLib() = default;
};

#endif  // ZARVIK_PROJECT_LIB_H_

// The macOS ZarvikProjectLib: its instance, SDK set-up, session start, the
// event entry points with their status mapping.
#import "mac_bridge.h"

#include <dlfcn.h>

#include <cstdint>

#include "logger.h"
#import "session_delegates.h"
#include "task_service.h"

namespace {

constexpr uint32_t kDebugLevel = 5;
// The source lines these log lines name are fixed parts of the lines,
// whichever line of this file writes them.
constexpr int kEndLogLine = 81;
constexpr int kPermissionLogLine = 324;
constexpr int kStatusLogLine = 447;

constexpr const char* kDefaultReceiverAddress = "127.0.0.1";
constexpr NSInteger kDefaultPort = 8190;

// Any address inside the addon names its file.
const char moduleAnchor = 0;

void OnZarvikSessionEnd(long code) {
  LogMessage(nullptr, kDebugLevel, "%s(%d): OnZarvikSessionEnd error:%d", __FILE__, kEndLogLine,
             static_cast<int>(static_cast<uint32_t>(code)));
  PostEvent(callEndEvent, code);
}

// What the session framework's connection statuses 0 to 9 become.
enum class StatusAction { kNothing, kEnd, kLogin };
struct StatusRow {
  StatusAction action;
  long code;
};
constexpr StatusRow kStatusTable[] = {
    {StatusAction::kEnd, -3},    {StatusAction::kNothing, 0}, {StatusAction::kEnd, -14},
    {StatusAction::kLogin, 0},   {StatusAction::kEnd, 1},     {StatusAction::kLogin, -6},
    {StatusAction::kLogin, -14}, {StatusAction::kLogin, -15}, {StatusAction::kLogin, -16},
    {StatusAction::kEnd, 2},
};
constexpr uint32_t kStatusCount = sizeof kStatusTable / sizeof kStatusTable[0];

void StoreNewConfiger(ZarvikProjectLibImpl& impl, uint32_t transMode) {
  ZarvikOCConfiger* previous = impl.configer;
  impl.configer = [[ZarvikOCConfiger alloc] init];
  [previous release];
  [impl.configer setIpAddress:StringOf(kDefaultReceiverAddress)];
  [impl.configer setPort:kDefaultPort];
  [impl.configer setPassword:@""];
  [impl.configer setVideoTransferType:transMode];
  [impl.configer setAudioTransferType:transMode];
}

void StoreNewDelegates(ZarvikProjectLibImpl& impl) {
  ZarvikSessionEventHandler* previousSession = impl.sessionHandler;
  impl.sessionHandler = [[ZarvikSessionEventHandler alloc] init];
  [previousSession release];
  QXReverseNotifyHandler* previousReverse = impl.reverseHandler;
  impl.reverseHandler = [[QXReverseNotifyHandler alloc] init];
  [previousReverse release];
}

}  // namespace

void ZarvikProjectLib::AttachToLoadingThread() {
  // Pinned: the frameworks' threads may call the delegate methods until the
  // process ends, also after the thread that loaded the addon has gone.
  Dl_info self;
  if (dladdr(&moduleAnchor, &self) != 0 && self.dli_fname != nullptr) {
    dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  uv_loop_t* loop = Nan::GetCurrentEventLoop();
  StartTaskService(loop);
  if (loop == uv_default_loop()) return;
  // A worker's loop ends with its environment: the pump stops first, since
  // it feeds the service, then the service closes.
  node::AddEnvironmentCleanupHook(
      v8::Isolate::GetCurrent(),
      [](void*) {
        ZarvikProjectLib* lib = GetInstance();
        if (lib->impl != nullptr) lib->impl->runLoop.reset();
        taskService->Close();
      },
      nullptr);
}

ZarvikProjectLib* ZarvikProjectLib::GetInstance() {
  // Never destroyed: delegate methods reach it until the process has ended.
  static ZarvikProjectLib* instance = new ZarvikProjectLib();
  return instance;
}

bool ZarvikProjectLib::InitQXSdk(uint32_t transMode, const char* logDirectory,
                                 Nan::Callback* onReverseNotify) {
  std::unique_ptr<Nan::Callback> reverseNotify(onReverseNotify);
  @autoreleasepool {
    if (impl == nullptr) impl = new ZarvikProjectLibImpl();
    RegisterEvent(reverseNotifyEvent, reverseNotify.release());
    [XRVLog setLogDirectory:StringOf(logDirectory)];
    impl->runLoop.reset();  // waits for the old pump thread to end
    StoreNewConfiger(*impl, transMode);
    StoreNewDelegates(*impl);
    [QXDravoInterface enableLog:YES];
    [QXDravoInterface updateConfig:impl->configer];
    [QXDravoInterface initializeSDK];
    [QXDravoInterface addDelegate:impl->sessionHandler];
    [QXMouseControlInterface addDelegate:impl->reverseHandler];
    impl->runLoop = std::make_unique<OCRunLoopContext>();
    inited = true;
    return true;
  }
}

int ZarvikProjectLib::StartZarvikSession(const char* receiverIp, uint16_t port,
                                         const char* password, int32_t flags,
                                         Nan::Callback* onCallEnd, Nan::Callback* onLoginStatus,
                                         Nan::Callback* onCallUpdate) {
  // A refused or premature start stores none of them.
  std::unique_ptr<Nan::Callback> callEnd(onCallEnd);
  std::unique_ptr<Nan::Callback> loginStatus(onLoginStatus);
  std::unique_ptr<Nan::Callback> callUpdate(onCallUpdate);
  @autoreleasepool {
    if (impl == nullptr) return kNotSetUp;
    ZarvikOCConfiger* configer = impl->configer;
    [configer setUseHeartbeatFlag:(flags & 1) ? YES : NO];
    [QXDravoInterface updateConfig:configer];
    BOOL keyFrames = (flags & 2) ? YES : NO;
    [QXDravoInterface enableKeyFrameRequest:keyFrames andFrameDropMechanism:keyFrames];
    if (![QXDravoInterface checkScreenCapturePremission]) return 0;
    LogMessage(nullptr, kDebugLevel, "%s(%d): --------------------------have premission", __FILE__,
               kPermissionLogLine);
    RegisterEvent(callEndEvent, callEnd.release());
    RegisterEvent(loginStatusEvent, loginStatus.release());
    RegisterEvent(callUpdateEvent, callUpdate.release());
    [configer setIpAddress:StringOf(receiverIp)];
    [configer setPort:port];
    [configer setPassword:StringOf(password)];
    NSString* address = [configer ipAddress];
    NSNumber* portNumber = [NSNumber numberWithInt:static_cast<int>([configer port])];
    NSString* storedPassword = [configer password];
    [QXDravoInterface setupConfigByIp:address port:portNumber password:storedPassword];
    [QXDravoInterface updateConfig:configer];
    [QXDravoInterface createSession];
    return 0;
  }
}

void ZarvikProjectLib::OnZarvikSessionStatus(int status) {
  LogMessage(nullptr, kDebugLevel, "%s(%d): OnZarvikSessionStatus status:%d", __FILE__,
             kStatusLogLine, status);
  // Unsigned, so negative statuses fall among the unknown ones.
  uint32_t index = static_cast<uint32_t>(status);
  if (index >= kStatusCount) return;
  const StatusRow& row = kStatusTable[index];
  if (row.action == StatusAction::kEnd) OnZarvikSessionEnd(row.code);
  if (row.action == StatusAction::kLogin) PostEvent(loginStatusEvent, row.code);
}

void ZarvikProjectLib::OnFullscreen(int status) {
  WriteLine("fullscreen status is " + std::to_string(status));
  PostEvent(callUpdateEvent, status != 0 ? 1 : 0);
}

void ZarvikProjectLib::OnHeartbeatLost(int count) {
  WriteLine("heartbeat lost count is " + std::to_string(count));
  PostEvent(heartbeatLostEvent, count);
}

void ZarvikProjectLib::OnHeartbeatRecovered() { PostEvent(heartbeatRecoveredEvent, 1); }

void ZarvikProjectLib::OnReverseNotify(const char* ip1, const char* ip2, const char* deviceName,
                                       const char* pinCode) {
  // The device name and the PIN code stay out of every log.
  WriteLine(std::string("回调参数为：IP1 is ") + (ip1 ? ip1 : "") + ",ip2 is " + (ip2 ? ip2 : ""));
  PostReverseNotify(reverseNotifyEvent, ip1, ip2, deviceName, pinCode);
}

// Stand-in QXDravo: records every class message, answers the screen-capture
// question as told, and calls its delegates on request.
#import "QXDravo.h"

#include <atomic>
#include <mutex>
#include <string>

#include "standin.h"

using standin::Record;

namespace {

// Never destroyed: fire threads read it until the process has ended.
struct Dravo {
  std::mutex mutex;
  std::vector<id> delegates;  // retained, kept for good
  QXDravoEncodeConfig* encode = nil;
  QXDravoSessionConfig* session = nil;
  std::atomic<bool> screenCapture{true};
  std::atomic<bool> encodeAnswered{true};
  std::atomic<bool> sessionAnswered{true};
};
Dravo& dravo = *new Dravo();

std::vector<id> Delegates(int delegates) {
  std::lock_guard<std::mutex> lock(dravo.mutex);
  return standin::Chosen(dravo.delegates, delegates);
}

using Fire = void (*)(id delegate, NSInteger value);

void ConnectStatus(id d, NSInteger value) {
  if ([d respondsToSelector:@selector(dravoConnectStatus:)]) {
    [d dravoConnectStatus:value];
  }
}

void FullScreenStatus(id d, NSInteger value) {
  if ([d respondsToSelector:@selector(dravoFullScreenStatus:)]) {
    [d dravoFullScreenStatus:value];
  }
}

void HeartbeatLostCount(id d, NSInteger value) {
  if ([d respondsToSelector:@selector(dravoHeartbeatLostCount:)]) {
    [d dravoHeartbeatLostCount:value];
  }
}

void ConnRecovered(id d, NSInteger) {
  if ([d respondsToSelector:@selector(dravoCtrlSessionConnRecovered)]) {
    [d dravoCtrlSessionConnRecovered];
  }
}

Fire FireOf(const std::string& method) {
  if (method == "dravoConnectStatus:") return ConnectStatus;
  if (method == "dravoFullScreenStatus:") return FullScreenStatus;
  if (method == "dravoHeartbeatLostCount:") return HeartbeatLostCount;
  if (method == "dravoCtrlSessionConnRecovered") return ConnRecovered;
  return nullptr;
}

}  // namespace

@implementation QXDravoEncodeConfig
- (void)setBitRate:(int)bitRate {
  Record(standin::Name(self), "setBitRate:", {standin::Int(bitRate)});
}
- (void)setFrameRateType:(int)frameRateType {
  Record(standin::Name(self), "setFrameRateType:", {standin::Int(frameRateType)});
}
- (void)setGop:(int)gop {
  Record(standin::Name(self), "setGop:", {standin::Int(gop)});
}
@end

@implementation QXDravoSessionConfig
- (void)setSessionPresentType:(NSInteger)presentType {
  Record(standin::Name(self), "setSessionPresentType:", {standin::Int(presentType)});
}
@end

@implementation QXDravoInterface

+ (void)enableLog:(BOOL)enable {
  Record("QXDravoInterface", "enableLog:", {standin::Bool(enable)});
}

+ (void)initializeSDK {
  Record("QXDravoInterface", "initializeSDK");
}

+ (void)updateConfig:(ZarvikOCConfiger*)config {
  Record("QXDravoInterface", "updateConfig:", {standin::Object(config)});
}

+ (void)addDelegate:(id<QXDravoConnectHandler>)delegate {
  Record("QXDravoInterface", "addDelegate:", {standin::Object(delegate)});
  std::lock_guard<std::mutex> lock(dravo.mutex);
  dravo.delegates.push_back([delegate retain]);
}

+ (BOOL)checkScreenCapturePremission {
  Record("QXDravoInterface", "checkScreenCapturePremission");
  return dravo.screenCapture.load() ? YES : NO;
}

+ (void)setupConfigByIp:(NSString*)ip port:(NSNumber*)port password:(NSString*)password {
  Record("QXDravoInterface", "setupConfigByIp:port:password:",
         {standin::Text(ip), standin::Number(port), standin::Text(password)});
}

+ (void)createSession {
  Record("QXDravoInterface", "createSession");
}

+ (void)destroySession {
  Record("QXDravoInterface", "destroySession");
}

+ (void)setFullScreen:(BOOL)fullScreen {
  Record("QXDravoInterface", "setFullScreen:", {standin::Bool(fullScreen)});
}

+ (void)enableKeyFrameRequest:(BOOL)keyFrameRequest andFrameDropMechanism:(BOOL)frameDrop {
  Record("QXDravoInterface", "enableKeyFrameRequest:andFrameDropMechanism:",
         {standin::Bool(keyFrameRequest), standin::Bool(frameDrop)});
}

+ (QXDravoEncodeConfig*)settingEncodeConfig {
  Record("QXDravoInterface", "settingEncodeConfig");
  if (!dravo.encodeAnswered.load()) return nil;
  std::lock_guard<std::mutex> lock(dravo.mutex);
  if (dravo.encode == nil) dravo.encode = [[QXDravoEncodeConfig alloc] init];
  return dravo.encode;
}

+ (QXDravoSessionConfig*)settingSessionConfig {
  Record("QXDravoInterface", "settingSessionConfig");
  if (!dravo.sessionAnswered.load()) return nil;
  std::lock_guard<std::mutex> lock(dravo.mutex);
  if (dravo.session == nil) {
    dravo.session = [[QXDravoSessionConfig alloc] init];
  }
  return dravo.session;
}

+ (void)startConfigAirplayProxyConfiger:(NSString*)config withDeviceName:(NSString*)deviceName {
  Record("QXDravoInterface", "startConfigAirplayProxyConfiger:withDeviceName:",
         {standin::Text(config), standin::Text(deviceName)});
}

+ (void)startAirplayProxy {
  Record("QXDravoInterface", "startAirplayProxy");
}

+ (void)stopAirplayProxy {
  Record("QXDravoInterface", "stopAirplayProxy");
}

@end

extern "C" int StandInSetAnswer(const char* message, int answer) {
  const std::string name = message ? message : "";
  if (name == "checkScreenCapturePremission") {
    dravo.screenCapture.store(answer != 0);
  } else if (name == "settingEncodeConfig") {
    dravo.encodeAnswered.store(answer != 0);
  } else if (name == "settingSessionConfig") {
    dravo.sessionAnswered.store(answer != 0);
  } else {
    return -1;
  }
  return 0;
}

extern "C" int StandInFireDravo(const char* method, long long value, int on, int threads, int times,
                                int delegates) {
  Fire fire = FireOf(method ? method : "");
  if (fire == nullptr) return -1;
  NSInteger argument = static_cast<NSInteger>(value);
  standin::Dispatch(
      [fire, argument, delegates] {
        for (id d : Delegates(delegates)) fire(d, argument);
      },
      on, threads, times);
  return 0;
}

// The two delegate classes. They hold no state; any thread may call them,
// and nothing here touches V8.
#import "session_delegates.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "zarvik_project_lib.h"

namespace {

// A framework thread may log while the process exits. NSLog reads process
// state (defaults, process information) that the Foundation library's own
// exit handler releases, so the system log closes before that handler
// runs: lines already begun end first, later ones are dropped.
std::atomic<int> systemLogWriters{0};
std::atomic<bool> systemLogClosed{false};

void CloseSystemLog() {
  systemLogClosed.store(true);
  // Bounded: exit must never hang on a writer.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (systemLogWriters.load() != 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
}

void SystemLog(NSString* format, ...) {
  // Exit handlers run in reverse order. Delegates are called only after
  // initQXSdk's messages, which set up the Foundation library's handler,
  // so this one, registered later, runs first.
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit(CloseSystemLog); });
  systemLogWriters.fetch_add(1);
  if (!systemLogClosed.load()) {
    va_list args;
    va_start(args, format);
    NSLogv(format, args);
    va_end(args);
  }
  systemLogWriters.fetch_sub(1);
}

// The low 32 bits, as the event entry points take them.
int Low32(NSInteger value) { return static_cast<int>(static_cast<unsigned int>(value)); }

const char* TextOf(NSString* text) {
  const char* utf8 = [text UTF8String];
  return utf8 ? utf8 : "";
}

}  // namespace

@implementation ZarvikSessionEventHandler

- (void)dravoConnectStatus:(NSInteger)status {
  @autoreleasepool {
    ZarvikProjectLib::GetInstance()->OnZarvikSessionStatus(Low32(status));
    SystemLog(@"connect Status:%d", Low32(status));
  }
}

- (void)dravoFullScreenStatus:(NSInteger)status {
  @autoreleasepool {
    ZarvikProjectLib::GetInstance()->OnFullscreen(Low32(status));
  }
}

- (void)dravoHeartbeatLostCount:(NSInteger)count {
  @autoreleasepool {
    SystemLog(@"detect heartbeat lost");
    ZarvikProjectLib::GetInstance()->OnHeartbeatLost(Low32(count));
  }
}

- (void)dravoCtrlSessionConnRecovered {
  @autoreleasepool {
    ZarvikProjectLib::GetInstance()->OnHeartbeatRecovered();
  }
}

@end

@implementation QXReverseNotifyHandler

- (void)MacReverseNotifyWithIP1:(NSString*)ip1
                         andIP2:(NSString*)ip2
                  andDeviceName:(NSString*)deviceName
                     andPINCode:(NSString*)pinCode {
  @autoreleasepool {
    SystemLog(@"开始拉流收藏功能");
    // The UTF-8 forms live in this pool, past OnReverseNotify's copies.
    const char* texts[4] = {TextOf(ip1), TextOf(ip2), TextOf(deviceName), TextOf(pinCode)};
    ZarvikProjectLib::GetInstance()->OnReverseNotify(texts[0], texts[1], texts[2], texts[3]);
  }
}

@end

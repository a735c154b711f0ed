// The two delegate classes. They hold no state; any thread may call them,
// and nothing here touches V8.
#import "session_delegates.h"

#include "zarvik_project_lib.h"

namespace {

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
    NSLog(@"connect Status:%d", Low32(status));
  }
}

- (void)dravoFullScreenStatus:(NSInteger)status {
  @autoreleasepool {
    ZarvikProjectLib::GetInstance()->OnFullscreen(Low32(status));
  }
}

- (void)dravoHeartbeatLostCount:(NSInteger)count {
  @autoreleasepool {
    NSLog(@"detect heartbeat lost");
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
    NSLog(@"开始拉流收藏功能");
    // The UTF-8 forms live in this pool, past OnReverseNotify's copies.
    const char* texts[4] = {TextOf(ip1), TextOf(ip2), TextOf(deviceName), TextOf(pinCode)};
    ZarvikProjectLib::GetInstance()->OnReverseNotify(texts[0], texts[1], texts[2], texts[3]);
  }
}

@end

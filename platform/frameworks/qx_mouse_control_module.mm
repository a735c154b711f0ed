// Stand-in QXMouseControlModule: records every class message and sends
// reverse requests to its delegates on request.
#import "QXMouseControlModule.h"

#include <mutex>
#include <string>

#include "standin.h"

using standin::Record;

namespace {

// Never destroyed: fire threads read it until the process has ended.
struct MouseControl {
  std::mutex mutex;
  std::vector<id> delegates;  // retained, kept for good
};
MouseControl& mouse = *new MouseControl();

std::vector<id> Delegates(int delegates) {
  std::lock_guard<std::mutex> lock(mouse.mutex);
  return standin::Chosen(mouse.delegates, delegates);
}

// A text kept for fires that run later, on another thread.
NSString* Keep(const char* text) { return text ? [[NSString alloc] initWithUTF8String:text] : nil; }

}  // namespace

@implementation QXMouseControlInterface

+ (void)addDelegate:(id<QXReverseNotifyHandler>)delegate {
  Record("QXMouseControlInterface", "addDelegate:", {standin::Object(delegate)});
  std::lock_guard<std::mutex> lock(mouse.mutex);
  mouse.delegates.push_back([delegate retain]);
}

+ (void)OpenReverseChannel {
  Record("QXMouseControlInterface", "OpenReverseChannel");
}

+ (void)closeReverseChannel {
  Record("QXMouseControlInterface", "closeReverseChannel");
}

+ (void)destorySession {
  Record("QXMouseControlInterface", "destorySession");
}

+ (void)CreateMouseControlSessionWithDeviceID:(NSString*)deviceId
                                andDeviceName:(NSString*)deviceName {
  Record("QXMouseControlInterface", "CreateMouseControlSessionWithDeviceID:andDeviceName:",
         {standin::Text(deviceId), standin::Text(deviceName)});
}

+ (void)registertoReceiverWithIP:(NSString*)ip andPort:(int)port {
  Record("QXMouseControlInterface",
         "registertoReceiverWithIP:andPort:", {standin::Text(ip), standin::Int(port)});
}

+ (void)resetDeviceName:(NSString*)deviceName {
  Record("QXMouseControlInterface", "resetDeviceName:", {standin::Text(deviceName)});
}

@end

extern "C" int StandInFireReverse(const char* ip1, const char* ip2, const char* deviceName,
                                  const char* pinCode, int on, int threads, int times,
                                  int delegates) {
  // The four strings live as long as a fire may run: for good.
  NSString* texts[4] = {Keep(ip1), Keep(ip2), Keep(deviceName), Keep(pinCode)};
  standin::Dispatch(
      [texts, delegates] {
        for (id d : Delegates(delegates)) {
          [d MacReverseNotifyWithIP1:texts[0]
                              andIP2:texts[1]
                       andDeviceName:texts[2]
                          andPINCode:texts[3]];
        }
      },
      on, threads, times);
  return 0;
}

// What the macOS bridge's sources share: the set-up state behind
// ZarvikProjectLib, the six event contexts and small helpers.
#ifndef ZARVIK_MAC_MAC_BRIDGE_H_
#define ZARVIK_MAC_MAC_BRIDGE_H_

#import "frameworks.h"

#include <memory>
#include <string>

#include "event_context.h"
#include "run_loop_pump.h"
#include "session_events.h"
#include "stdout_line.h"
#include "zarvik_project_lib.h"

@class ZarvikSessionEventHandler;
@class QXReverseNotifyHandler;

// Made by the first InitQXSdk and never destroyed; JavaScript thread only.
struct ZarvikProjectLibImpl {
  ZarvikOCConfiger* configer = nil;  // retained; replaced by each InitQXSdk
  std::unique_ptr<OCRunLoopContext> runLoop;
  ZarvikSessionEventHandler* sessionHandler = nil;  // retained
  QXReverseNotifyHandler* reverseHandler = nil;     // retained
};

// What a method that needs the configuration object returns, doing
// nothing, before the first InitQXSdk: the Windows value without SDK.
constexpr int kNotSetUp = -1;

// An autoreleased string of the UTF-8 bytes; nil when they are not UTF-8.
inline NSString* StringOf(const char* text) {
  return text ? [NSString stringWithUTF8String:text] : nil;
}

#endif  // ZARVIK_MAC_MAC_BRIDGE_H_

// Control interface of the stand-in sender library: what tests set, read and
// fire. Exported beside the 43 entry points under a prefix no SDK name has.
#ifndef ZARVIK_PLATFORM_SENDER_STANDIN_CONTROL_H_
#define ZARVIK_PLATFORM_SENDER_STANDIN_CONTROL_H_

#include <cstddef>
#include <cstdint>

#include "win/sender_api.h"

#define STANDIN_EXPORT __attribute__((visibility("default")))

// What one fire hands to its callback; the library copies it at the request.
struct StandInPayload {
  int32_t value;      // onCallEnd, OnHeartbeatLost; low byte: OnFullscreen,
                      // OnScreenLock
  ServerInfo server;  // OnServerFound
  const WindowInfo* windows;  // OnWindowList: windowCount records end to end
  int32_t windowCount;
  int32_t reportedCount;  // what OnWindowList's count pointer holds
  const char* texts[4];   // OnReverseNotify: ip1, ip2, name, pin; null allowed
};

// name, result, parameters. Entry points are named as the SDK spells them.
#define STANDIN_CONTROL_FUNCTIONS(X)                                         \
  /* Back to the defaults; keeps the control manager and its callbacks. */   \
  X(StandInReset, void, ())                                                  \
  /* 0, or -1 for a name that is no entry point. 8-bit results keep their */ \
  /* low byte; ZarvikCreateControlManagerIntf's replaces the counter. */     \
  X(StandInSetResult, int32_t, (const char* entry, int32_t result))          \
  X(StandInSetDelay, int32_t, (const char* entry, int32_t milliseconds))     \
  /* Null: ZarvikQueryDriverVersion returns null. */                         \
  X(StandInSetDriverVersion, void, (const char* text))                       \
  /* size bytes (at most 128) written as they are; null: nothing written. */ \
  X(StandInSetMicphoneName, void, (const char* name, int32_t size))          \
  /* ZarvikGetWindowList fills the first n; it returns n unless set. */      \
  X(StandInSetWindows, void, (const WindowInfo* records, int32_t n))         \
  X(StandInSetAsyncWindowList, void,                                         \
    (const WindowInfo* records, int32_t n, int32_t count))                   \
  X(StandInSetReceivers, void, (const ServerInfo* records, int32_t n))       \
  /* Off: detecting, probing and the async window list report nothing. */    \
  X(StandInSetAutoReports, void, (int32_t on))                               \
  /* threads threads each call the callback times times. 0 started, -1 */    \
  /* unknown callback, -2 no control manager or a null callback. */          \
  X(StandInFire, int32_t,                                                    \
    (const char* callback, const StandInPayload* payload, int32_t threads,   \
     int32_t times))                                                         \
  /* Joins every fire thread; returns the callbacks fired since reset. */    \
  X(StandInWaitFires, int64_t, ())                                           \
  /* How long each of the first 1024 fired callbacks since reset took to */  \
  /* return, in microseconds, in the order they returned: the first size */  \
  /* copied; returns how many have returned. Waits for nothing. */           \
  X(StandInCallbackTimes, int32_t, (int64_t * microseconds, int32_t size))   \
  /* The call log as a JSON array; copied when size allows; returns its */   \
  /* length plus one. */                                                     \
  X(StandInCallLog, size_t, (char* buffer, size_t size))                     \
  X(StandInClearCallLog, void, ())                                           \
  /* The live control manager's handle, 0 when none. */                      \
  X(StandInControlManager, int32_t, ())                                      \
  /* The callback block it was given, null when none: for callers that */    \
  /* call the callbacks from threads of their own. */                        \
  X(StandInCallbacks, const SenderCallbacks*, ())                            \
  /* On: calls are not logged (for timing); reset turns it off. */           \
  X(StandInSetQuiet, void, (int32_t on))

extern "C" {
#define STANDIN_DECLARE_CONTROL(name, result, params) \
  STANDIN_EXPORT result name params;
STANDIN_CONTROL_FUNCTIONS(STANDIN_DECLARE_CONTROL)
#undef STANDIN_DECLARE_CONTROL
}

#endif  // ZARVIK_PLATFORM_SENDER_STANDIN_CONTROL_H_

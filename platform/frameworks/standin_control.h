/* Controls of the stand-in frameworks, for tests: plain C functions beside
   the frameworks' classes, under a prefix no framework name has. The
   test-only addon test/native/frameworks_control.cc looks them up from the
   one list below; test/support/mac_scenario.js shows them to scenarios.

   Message log: every message that reaches a stand-in class or object, in
   the order received, as a JSON array of {"to", "msg", "args"}:
     to    the class name for a class message ("QXDravoInterface"), or
           "Class#n" for an object, n counting that class's objects in the
           order first seen ("ZarvikOCConfiger#1"); alloc is not logged,
           init and dealloc of a ZarvikOCConfiger are;
     msg   the selector ("setupConfigByIp:port:password:");
     args  one per argument: text as a string (nil: null), integers as
           numbers, truth values as true/false, an NSNumber as
           {"number": n, "type": objCType}, an object as {"object": name}
           (nil: null).
   Answers the bridge reads: checkScreenCapturePremission (YES unless set),
   the configuration object's getters (the values last set), and
   settingEncodeConfig / settingSessionConfig (one object each, kept by the
   framework, unless set to answer nil).

   Fires: a stand-in calls its delegates, every one added in the order added
   or only the last added, from new threads of its own (each registered with
   GNUstep) or from the calling thread's run loop, where each call waits for
   a pass of that loop (on the JavaScript thread: the bridge's pump). */
#ifndef ZARVIK_STANDIN_CONTROL_H_
#define ZARVIK_STANDIN_CONTROL_H_

#ifdef __cplusplus
extern "C" {
#endif

/* Where a fire runs (the on argument). */
enum {
  kStandInOwnThreads = 0, /* threads new threads, each calling times times */
  kStandInRunLoop = 1     /* times timers on the calling thread's run loop */
};

/* Which delegates a fire calls (the delegates argument). */
enum { kStandInLastDelegate = 0, kStandInAllDelegates = 1 };

/* library, name, result, parameters. */
#define STANDIN_FRAMEWORK_CONTROLS(X)                                         \
  /* The message log as JSON (see above); free with StandInFreeText. */       \
  X(ZarvikMacSDK, StandInReadLog, char*, (void))                              \
  X(ZarvikMacSDK, StandInClearLog, void, (void))                              \
  X(ZarvikMacSDK, StandInFreeText, void, (char* text))                        \
  /* Joins the fire threads that end by themselves (times >= 0). */           \
  X(ZarvikMacSDK, StandInWaitFires, void, (void))                             \
  /* Ends the endless ones (times -1) after their current call, joins all. */ \
  X(ZarvikMacSDK, StandInStopFires, void, (void))                             \
  /* Run-loop fires scheduled and not yet run. */                             \
  X(ZarvikMacSDK, StandInPendingRunLoopFires, int, (void))                    \
  /* A repeating timer on the calling thread's run loop that notes the */     \
  /* time of each pass that fires it (StandInNowMs), as a JSON array. */      \
  X(ZarvikMacSDK, StandInStartTicker, void, (int intervalMs))                 \
  X(ZarvikMacSDK, StandInTickTimes, char*, (void))                            \
  /* Milliseconds of a monotonic clock. */                                    \
  X(ZarvikMacSDK, StandInNowMs, double, (void))                               \
  /* message: "checkScreenCapturePremission" (answer != 0: YES), */           \
  /* "settingEncodeConfig" or "settingSessionConfig" (0: nil, else the */     \
  /* object). -1 for any other message. */                                    \
  X(QXDravo, StandInSetAnswer, int, (const char* message, int answer))        \
  /* method: "dravoConnectStatus:", "dravoFullScreenStatus:", */              \
  /* "dravoHeartbeatLostCount:" (value passed as NSInteger) or */             \
  /* "dravoCtrlSessionConnRecovered". -1 for another name; optional */        \
  /* methods a delegate lacks are skipped. */                                 \
  X(QXDravo, StandInFireDravo, int,                                           \
    (const char* method, long long value, int on, int threads, int times,     \
     int delegates))                                                          \
  /* MacReverseNotifyWithIP1:andIP2:andDeviceName:andPINCode:; a null text */ \
  /* is sent as nil, any other as a string of its UTF-8 bytes (nil when */    \
  /* they are not UTF-8). */                                                  \
  X(QXMouseControlModule, StandInFireReverse, int,                            \
    (const char* ip1, const char* ip2, const char* deviceName,                \
     const char* pinCode, int on, int threads, int times, int delegates))

#ifndef STANDIN_EXPORT
#define STANDIN_EXPORT __attribute__((visibility("default")))
#endif

#define STANDIN_DECLARE_CONTROL(library, name, result, params) \
  STANDIN_EXPORT result name params;
STANDIN_FRAMEWORK_CONTROLS(STANDIN_DECLARE_CONTROL)
#undef STANDIN_DECLARE_CONTROL

#ifdef __cplusplus
}
#endif

#endif /* ZARVIK_STANDIN_CONTROL_H_ */

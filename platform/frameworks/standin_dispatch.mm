// How the stand-ins call their delegates: from threads of their own, or from
// a run loop, where a call waits until something runs that loop.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "standin.h"

namespace {

// Never destroyed: endless fire threads run until the process has ended.
struct Fires {
  std::mutex mutex;
  std::vector<std::thread> finite;
  std::vector<std::thread> endless;
  std::atomic<bool> stop{false};
  std::atomic<int> pendingRunLoop{0};
  std::mutex tickMutex;
  std::vector<double> ticks;
};
Fires& fires = *new Fires();

void Call(const std::function<void()>& fire) {
  @autoreleasepool {
    fire();
  }
}

// A framework's own thread, known to GNUstep as one. The threads of one
// request start firing together, so their first calls meet as they can in
// the frameworks, where threads start long before they report.
void FireThread(std::function<void()> fire, int times, std::shared_ptr<std::atomic<bool>> go) {
  GSRegisterCurrentThread();
  while (!go->load()) std::this_thread::yield();
  for (int i = 0; times < 0 || i < times; ++i) {
    if (fires.stop.load()) break;
    Call(fire);
  }
  GSUnregisterCurrentThread();
}

}  // namespace

// One run-loop call: a timer's target.
@interface StandInRunLoopFire : NSObject {
 @public
  std::function<void()> fire;
}
- (void)fire:(NSTimer*)timer;
@end

@implementation StandInRunLoopFire
- (void)fire:(NSTimer*)timer {
  Call(fire);
  fires.pendingRunLoop.fetch_sub(1);
}
@end

@interface StandInTicker : NSObject
- (void)tick:(NSTimer*)timer;
@end

@implementation StandInTicker
- (void)tick:(NSTimer*)timer {
  std::lock_guard<std::mutex> lock(fires.tickMutex);
  fires.ticks.push_back(StandInNowMs());
}
@end

namespace standin {

// GNUstep's runtime holds one lock while a class initialises, and some of
// Foundation's first uses (NSLog's defaults, the run loop, a thread's first
// pool) take locks of their own inside: a fire thread's first NSLog, the
// pump thread's first pool and the JavaScript thread's first run loop
// could wait for each other for good, or see a class half made. So the
// classes they use are made ready on the JavaScript thread at the first
// message the bridge sends or the first fire, before any of those threads
// exists (initQXSdk sends its messages before it starts the pump).
// NSLog's lock is made lazily too, and published before the two functions
// NSLogv calls through it are set: a second thread whose first NSLog comes
// in that window calls a null function. Making it here, before any fire
// thread starts, closes the window.
void WarmUp() {
  static std::once_flag once;
  std::call_once(once, [] {
    @autoreleasepool {
      GSLogLock();
      [NSUserDefaults standardUserDefaults];
      [NSProcessInfo processInfo];
      [NSThread currentThread];
      [[NSCalendarDate calendarDate] description];
      [[[NSRecursiveLock alloc] init] release];
      [NSRunLoop currentRunLoop];
      [NSTimer class];
      [NSDate date];
    }
  });
}

void Dispatch(std::function<void()> fire, int on, int threads, int times) {
  WarmUp();
  if (on == kStandInRunLoop) {
    @autoreleasepool {
      NSRunLoop* loop = [NSRunLoop currentRunLoop];
      for (int i = 0; i < times; ++i) {
        StandInRunLoopFire* target = [[StandInRunLoopFire alloc] init];
        target->fire = fire;
        // The timer keeps its target; the loop keeps the timer until it fires.
        NSTimer* timer = [NSTimer timerWithTimeInterval:0
                                                 target:target
                                               selector:@selector(fire:)
                                               userInfo:nil
                                                repeats:NO];
        fires.pendingRunLoop.fetch_add(1);
        [loop addTimer:timer forMode:NSDefaultRunLoopMode];
        [target release];
      }
    }
    return;
  }
  std::lock_guard<std::mutex> lock(fires.mutex);
  fires.stop.store(false);
  auto& list = times < 0 ? fires.endless : fires.finite;
  auto go = std::make_shared<std::atomic<bool>>(false);
  struct Release {
    std::atomic<bool>& go;
    ~Release() { go.store(true); }
  } release{*go};
  for (int i = 0; i < threads; ++i) {
    list.emplace_back(FireThread, fire, times, go);
  }
}

}  // namespace standin

extern "C" {

void StandInWaitFires(void) {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(fires.mutex);
    threads.swap(fires.finite);
  }
  for (auto& t : threads) t.join();
}

void StandInStopFires(void) {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(fires.mutex);
    fires.stop.store(true);
    threads.swap(fires.endless);
    for (auto& t : fires.finite) threads.push_back(std::move(t));
    fires.finite.clear();
  }
  for (auto& t : threads) t.join();
}

int StandInPendingRunLoopFires(void) { return fires.pendingRunLoop.load(); }

void StandInStartTicker(int intervalMs) {
  standin::WarmUp();
  @autoreleasepool {
    StandInTicker* ticker = [[StandInTicker alloc] init];
    NSTimer* timer = [NSTimer timerWithTimeInterval:intervalMs / 1000.0
                                             target:ticker
                                           selector:@selector(tick:)
                                           userInfo:nil
                                            repeats:YES];
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSDefaultRunLoopMode];
    [ticker release];
  }
}

char* StandInTickTimes(void) {
  std::lock_guard<std::mutex> lock(fires.tickMutex);
  std::string json = "[";
  for (size_t i = 0; i < fires.ticks.size(); ++i) {
    if (i > 0) json += ",";
    json += std::to_string(fires.ticks[i]);
  }
  return standin::CopyText(json + "]");
}

double StandInNowMs(void) {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // extern "C"

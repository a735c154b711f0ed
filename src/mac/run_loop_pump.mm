// The run-loop pump: a thread that queues one non-blocking turn of the
// JavaScript thread's run loop every 100 ms.
#import <Foundation/Foundation.h>

#include "run_loop_pump.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "task_service.h"

namespace {

// On the JavaScript thread: serves what is ready and never waits, since the
// time limit has already come.
void RunLoopTurn() {
  @autoreleasepool {
    NSRunLoop* loop = [NSRunLoop currentRunLoop];
    NSDate* now = [NSDate date];
    [loop runMode:NSDefaultRunLoopMode beforeDate:now];
  }
}

}  // namespace

OCRunLoopContext::OCRunLoopContext() { initRunLoopContext(); }

OCRunLoopContext::~OCRunLoopContext() {
  stopFlag.store(true);
  if (pumpFuture.valid()) pumpFuture.wait();
}

void OCRunLoopContext::initRunLoopContext() {
  // std::async reports a thread it cannot start only by throwing; the host
  // must not see that, so the context is then left without a pump.
  try {
    pumpFuture = std::async(std::launch::async, Pump, this);
  } catch (const std::system_error&) {
  }
}

// The pump thread. It never waits for the JavaScript thread, so the
// destructor's wait ends within one pause.
bool OCRunLoopContext::Pump(OCRunLoopContext* context) {
  @autoreleasepool {
    for (;;) {
      int pause = pumpIntervals[context->intervalIndex];
      if (pause > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
      }
      if (context->stopFlag.load()) return true;
      taskService->defaultLoopAsync(RunLoopTurn);
    }
  }
}

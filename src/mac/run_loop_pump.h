// OCRunLoopContext: the pump that turns the JavaScript thread's NSRunLoop
// once every 100 ms through the task service, so framework work queued on
// that run loop is served.
#ifndef ZARVIK_MAC_RUN_LOOP_PUMP_H_
#define ZARVIK_MAC_RUN_LOOP_PUMP_H_

#include <atomic>
#include <future>

class OCRunLoopContext {
 public:
  OCRunLoopContext();  // starts the pump thread; JavaScript thread
  // Stops the pump and waits for its thread, about one pause at most.
  ~OCRunLoopContext();
  OCRunLoopContext(const OCRunLoopContext&) = delete;
  OCRunLoopContext& operator=(const OCRunLoopContext&) = delete;

  void initRunLoopContext();

 private:
  static bool Pump(OCRunLoopContext* context);

  std::future<bool> pumpFuture;
  std::atomic<bool> stopFlag{false};
  int intervalIndex = 2;  // into pumpIntervals; never changes
};

#endif  // ZARVIK_MAC_RUN_LOOP_PUMP_H_

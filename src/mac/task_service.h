// V8TaskService: runs tasks queued from any thread on the JavaScript thread
// (the default libuv loop); the process-wide service and pump intervals.
#ifndef ZARVIK_MAC_TASK_SERVICE_H_
#define ZARVIK_MAC_TASK_SERVICE_H_

#include <uv.h>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

struct TaskQueue {
  std::list<std::function<void()>> tasks;  // in the order queued
  std::recursive_mutex mutex;              // guards tasks, nothing else
};

// The service is its handle: its address is the handle's, whose data
// points to the queue.
class V8TaskService : public uv_async_t {
 public:
  V8TaskService();  // JavaScript thread
  // Closes the handle; queued tasks are destroyed without running. The
  // memory must outlive the close, which libuv completes later.
  ~V8TaskService();
  V8TaskService(const V8TaskService&) = delete;
  V8TaskService& operator=(const V8TaskService&) = delete;

  // Any thread: f(args...) runs on a later turn of the default loop.
  template <class F, class... Args>
  void defaultLoopAsync(F&& f, Args&&... args) {
    std::function<void()> task =
        [f = std::forward<F>(f),
         args = std::make_tuple(std::forward<Args>(args)...)]() mutable {
          std::apply(f, args);
        };
    TaskQueue* queue = static_cast<TaskQueue*>(data);
    {
      std::lock_guard<std::recursive_mutex> lock(queue->mutex);
      queue->tasks.push_back(std::move(task));
    }
    uv_async_send(this);
  }

 private:
  // Runs every task queued so far, in order, with the lock released.
  static void Complete(uv_async_t* handle);
};

// Made at load and never released: a pump thread may queue into it until
// the process has ended.
extern std::shared_ptr<V8TaskService>& taskService;
// {500, 300, 100} milliseconds; the pump uses index 2. Never released.
extern std::vector<int>& pumpIntervals;

#endif  // ZARVIK_MAC_TASK_SERVICE_H_

// V8TaskService: runs tasks queued from any thread on the JavaScript thread
// that loaded the addon (its libuv loop); that thread's service and the
// pump intervals.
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
  std::recursive_mutex mutex;              // guards tasks and closed
  bool closed = false;  // the loop has gone: tasks are dropped
};

// The service is its handle: its address is the handle's, whose data
// points to the queue.
class V8TaskService : public uv_async_t {
 public:
  // JavaScript thread. closable: the loop may end before the process (a
  // worker's), so sends are kept apart from Close().
  V8TaskService(uv_loop_t* loop, bool closable);
  // Closes the handle; queued tasks are destroyed without running. The
  // memory must outlive the close, which libuv completes later.
  ~V8TaskService();
  V8TaskService(const V8TaskService&) = delete;
  V8TaskService& operator=(const V8TaskService&) = delete;

  // Any thread: f(args...) runs on a later turn of the service's loop;
  // dropped once the service is closed.
  template <class F, class... Args>
  void defaultLoopAsync(F&& f, Args&&... args) {
    std::function<void()> task =
        [f = std::forward<F>(f),
         args = std::make_tuple(std::forward<Args>(args)...)]() mutable {
          std::apply(f, args);
        };
    TaskQueue* queue = static_cast<TaskQueue*>(data);
    std::unique_lock<std::recursive_mutex> lock(queue->mutex);
    if (queue->closed) return;
    queue->tasks.push_back(std::move(task));
    // A closable service is signalled under the lock, which Close() takes
    // before it closes the handle.
    if (!closable_) lock.unlock();
    uv_async_send(this);
  }

  // JavaScript thread, as its loop's environment is torn down: drops the
  // queued tasks and every later one, and closes the handle.
  void Close();

 private:
  // Runs every task queued so far, in order, with the lock released.
  static void Complete(uv_async_t* handle);

  const bool closable_;
};

// The service of the JavaScript thread that loaded the addon, made by
// StartTaskService and never released: a pump thread may queue into it
// until the process has ended.
extern std::shared_ptr<V8TaskService>& taskService;
// {500, 300, 100} milliseconds; the pump uses index 2. Never released.
extern std::vector<int>& pumpIntervals;

// JavaScript thread, when the addon is loaded: makes taskService on that
// thread's loop.
void StartTaskService(uv_loop_t* loop);

#endif  // ZARVIK_MAC_TASK_SERVICE_H_

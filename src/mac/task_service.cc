// The task service's queue and completion, and the process-wide instance.
#include "task_service.h"

V8TaskService::V8TaskService() : uv_async_t() {
  data = new TaskQueue();
  uv_async_init(uv_default_loop(), this, Complete);
}

V8TaskService::~V8TaskService() {
  uv_close(reinterpret_cast<uv_handle_t*>(static_cast<uv_async_t*>(this)),
           nullptr);
  delete static_cast<TaskQueue*>(data);
}

void V8TaskService::Complete(uv_async_t* handle) {
  TaskQueue* queue = static_cast<TaskQueue*>(handle->data);
  std::list<std::function<void()>> batch;
  {
    std::lock_guard<std::recursive_mutex> lock(queue->mutex);
    batch.splice(batch.end(), queue->tasks);
  }
  // Outside the lock: a task may queue more, which the next completion runs.
  while (!batch.empty()) {
    batch.front()();
    batch.pop_front();
  }
}

// Order matters: the service first, then the intervals (one unit, so
// initialised in this order at load).
std::shared_ptr<V8TaskService>& taskService =
    *new std::shared_ptr<V8TaskService>(std::make_shared<V8TaskService>());
std::vector<int>& pumpIntervals = *new std::vector<int>{500, 300, 100};

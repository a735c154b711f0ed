// The task service's queue and completion, and the process-wide instance.
#include "task_service.h"

V8TaskService::V8TaskService(uv_loop_t* loop, bool closable)
    : uv_async_t(), closable_(closable) {
  data = new TaskQueue();
  uv_async_init(loop, this, Complete);
}

V8TaskService::~V8TaskService() {
  TaskQueue* queue = static_cast<TaskQueue*>(data);
  if (!queue->closed) {
    uv_close(reinterpret_cast<uv_handle_t*>(static_cast<uv_async_t*>(this)),
             nullptr);
  }
  delete queue;
}

void V8TaskService::Close() {
  TaskQueue* queue = static_cast<TaskQueue*>(data);
  std::list<std::function<void()>> dropped;
  {
    std::lock_guard<std::recursive_mutex> lock(queue->mutex);
    if (queue->closed) return;
    queue->closed = true;
    dropped.swap(queue->tasks);
  }
  uv_close(reinterpret_cast<uv_handle_t*>(static_cast<uv_async_t*>(this)),
           nullptr);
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

// Empty until the addon is loaded; the intervals are made at load.
std::shared_ptr<V8TaskService>& taskService =
    *new std::shared_ptr<V8TaskService>();
std::vector<int>& pumpIntervals = *new std::vector<int>{500, 300, 100};

void StartTaskService(uv_loop_t* loop) {
  taskService =
      std::make_shared<V8TaskService>(loop, loop != uv_default_loop());
}

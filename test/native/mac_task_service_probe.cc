// Test-only addon over the macOS bridge's task service: queues tasks from
// the JavaScript thread and from other threads, and notes in which
// completion of the service's handle each task ran.
#include <nan.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "task_service.h"

namespace {

struct Ran {
  int completion;
  std::string tag;
};

std::mutex ranMutex;
std::vector<Ran> ran;
int completions = 0;  // JavaScript thread only
uv_async_cb serviceComplete = nullptr;

// Counts the service's completions, then lets the service run its batch.
void CountingComplete(uv_async_t* handle) {
  ++completions;
  serviceComplete(handle);
}

void Note(const std::string& tag) {
  std::lock_guard<std::mutex> lock(ranMutex);
  ran.push_back({completions, tag});
}

void Queue(const std::string& tag) { taskService->defaultLoopAsync(Note, tag); }

// queue(tags): one task per tag, from the JavaScript thread.
NAN_METHOD(QueueTasks) {
  v8::Local<v8::Array> tags = info[0].As<v8::Array>();
  for (uint32_t i = 0; i < tags->Length(); ++i) {
    Nan::Utf8String tag(Nan::Get(tags, i).ToLocalChecked());
    Queue(*tag);
  }
}

// queueFromThreads(threads, perThread): each thread queues its tasks, all
// threads at once; returns when every thread has queued.
NAN_METHOD(QueueFromThreads) {
  int threads = Nan::To<int32_t>(info[0]).FromJust();
  int perThread = Nan::To<int32_t>(info[1]).FromJust();
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    running.emplace_back([t, perThread] {
      for (int i = 0; i < perThread; ++i) {
        Queue(std::to_string(t) + ":" + std::to_string(i));
      }
    });
  }
  for (auto& thread : running) thread.join();
}

// queueDuringBatch(): a task that, while its batch runs, has another thread
// queue "late" and waits for it; a lock held during the batch would hang.
NAN_METHOD(QueueDuringBatch) {
  taskService->defaultLoopAsync([] {
    Note("early");
    std::thread([] { Queue("late"); }).join();
    Note("after late was queued");
  });
}

// ran() -> [[completion, tag], ...] in the order run.
NAN_METHOD(RanTasks) {
  std::lock_guard<std::mutex> lock(ranMutex);
  v8::Local<v8::Array> list = Nan::New<v8::Array>(ran.size());
  for (size_t i = 0; i < ran.size(); ++i) {
    v8::Local<v8::Array> row = Nan::New<v8::Array>(2);
    Nan::Set(row, 0, Nan::New(ran[i].completion));
    Nan::Set(row, 1, Nan::New(ran[i].tag).ToLocalChecked());
    Nan::Set(list, i, row);
  }
  info.GetReturnValue().Set(list);
}

NAN_MODULE_INIT(Init) {
  StartTaskService(Nan::GetCurrentEventLoop());
  uv_async_t* handle = taskService.get();
  serviceComplete = handle->async_cb;
  handle->async_cb = CountingComplete;
  Nan::SetMethod(target, "queue", QueueTasks);
  Nan::SetMethod(target, "queueFromThreads", QueueFromThreads);
  Nan::SetMethod(target, "queueDuringBatch", QueueDuringBatch);
  Nan::SetMethod(target, "ran", RanTasks);
}

}  // namespace

// The host's registration macro casts Init to its own register type.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
#endif
NODE_MODULE(mac_task_service_probe, Init)
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Bench-only probes: the floors a post is compared with, posts through the
// addon's own event-context code, and timed calls into the stand-in sender
// library. Timings are taken on the thread that does the work.
#include <dlfcn.h>
#include <nan.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "event_context.h"
#include "standin_control.h"
#include "stdout_line.h"

namespace {

using Info = Nan::FunctionCallbackInfo<v8::Value>;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

int32_t Int(v8::Local<v8::Value> v) { return Nan::To<int32_t>(v).FromMaybe(0); }

Nan::Callback* CallbackOf(v8::Local<v8::Value> v) {
  return v->IsFunction() ? new Nan::Callback(v.As<v8::Function>()) : nullptr;
}

// empty(): the reference for a call's own cost.
void Empty(const Info&) {}

// --- Post cost ------------------------------------------------------------

void* Library(const Info& info);

// Posts as the library makes them: the heartbeat-recovered callback of the
// block a control manager was given, called from the bench's threads. Slot 0
// holds the addon's; slot 1 another build's, loaded beside it.
using PostCallback = decltype(SenderCallbacks::OnHeartbeatRecovered);
PostCallback postCallbacks[2] = {};

// The contexts the latency probes post to, through the addon's PostEvent.
ValueEventContext& latencyContext = *new ValueEventContext(DeliverInt);
ValueEventContext& doneContext = *new ValueEventContext(DeliverInt);
constexpr int kLoadContexts = 8;
ValueEventContext* loadContexts[kLoadContexts];

// The floors: one handle each, delivering to the same JavaScript function as
// the post, so the JavaScript thread's share is the same for all three.
struct Floor {
  uv_async_t async{};
  bool ready = false;
  Nan::Callback* callback = nullptr;
};
Floor& bareFloor = *new Floor;
Floor& latestFloor = *new Floor;
struct alignas(64) Line {
  std::atomic<int64_t> value{0};
};
Line& latestLine = *new Line;

void DeliverFloor(uv_async_t* handle) {
  Nan::HandleScope scope;
  auto* floor = static_cast<Floor*>(handle->data);
  v8::Local<v8::Value> argument = Nan::New<v8::Int32>(
      static_cast<int32_t>(latestLine.value.load(std::memory_order_relaxed)));
  Nan::AsyncResource resource("bench:floor");
  if (floor->callback) floor->callback->Call(1, &argument, &resource);
}

void ArmFloor(Floor& floor, Nan::Callback* callback) {
  delete floor.callback;
  floor.callback = callback;
  if (floor.ready) return;
  floor.async.data = &floor;
  floor.ready =
      uv_async_init(uv_default_loop(), &floor.async, DeliverFloor) == 0;
}

struct Run {
  std::vector<int> kinds;
  std::vector<std::thread> threads;
  std::vector<std::vector<double>> ns;  // per thread, per kind: total
  int64_t iterations = 0;
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  std::atomic<int64_t> arrived{0};  // the steps' barrier
  Nan::Callback* onDone = nullptr;
  uv_async_t done{};

  // All threads start each step together, so every kind meets the same
  // number of threads posting beside it.
  void Barrier(int threads, int64_t& step) {
    const int64_t target = (++step) * threads;
    arrived.fetch_add(1);
    while (arrived.load() < target) {
    }
  }
};

void FinishRun(uv_async_t* handle) {
  auto* run = static_cast<Run*>(handle->data);
  if (run->finished.load() < static_cast<int>(run->threads.size())) return;
  for (std::thread& t : run->threads) t.join();
  Nan::HandleScope scope;
  v8::Local<v8::Array> perKind = Nan::New<v8::Array>();
  for (size_t k = 0; k < run->kinds.size(); ++k) {
    double sum = 0;
    for (const auto& thread : run->ns) sum += thread[k];
    Nan::Set(perKind, static_cast<uint32_t>(k),
             Nan::New<v8::Number>(sum / run->ns.size() / run->iterations));
  }
  v8::Local<v8::Value> argument = perKind;
  Nan::AsyncResource resource("bench:done");
  Nan::Callback* onDone = run->onDone;
  uv_close(reinterpret_cast<uv_handle_t*>(&run->done),
           [](uv_handle_t* h) { delete static_cast<Run*>(h->data); });
  onDone->Call(1, &argument, &resource);
  delete onDone;
}

void Posts(int kind, int64_t from, int64_t count) {
  const int64_t to = from + count;
  switch (kind) {
    case 0:
    case 4: {
      PostCallback post = postCallbacks[kind == 0 ? 0 : 1];
      for (int64_t i = from; i < to; ++i) post();
      break;
    }
    case 1:
      for (int64_t i = from; i < to; ++i) uv_async_send(&bareFloor.async);
      break;
    case 3:
      for (int64_t i = from; i < to; ++i) {
        latestLine.value.store(i, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        uv_async_send(&latestFloor.async);
      }
      break;
    default:
      for (int64_t i = from; i < to; ++i) {
        latestLine.value.store(i, std::memory_order_release);
        uv_async_send(&latestFloor.async);
      }
  }
}

// postCost([kinds], threads, iterations, onDelivery, onDone([nsPerPost])):
// kind 0 the callback in slot 0 (takeCallback), 1 a bare uv_async_send, 2 the
// latest-value floor, 3 that floor with a fence between store and send, 4 the
// callback in slot 1. onDelivery is the floors' callback; the callbacks post
// to contexts of their own build, registered from JavaScript. Each thread
// runs every kind in turn, in chunks, so that all kinds meet the same core
// and the same neighbours. The loop keeps running meanwhile, so sends meet
// handles that deliveries keep clearing.
void PostCost(const Info& info) {
  if (!info[0]->IsArray()) return Nan::ThrowTypeError("kinds");
  std::vector<int> kinds;
  v8::Local<v8::Array> list = info[0].As<v8::Array>();
  for (uint32_t i = 0; i < list->Length(); ++i) {
    kinds.push_back(Int(Nan::Get(list, i).ToLocalChecked()));
  }
  const int threads = std::max(1, Int(info[1]));
  const int64_t iterations = std::max(1, Int(info[2]));
  Nan::Callback* onDelivery = CallbackOf(info[3]);
  Nan::Callback* onDone = CallbackOf(info[4]);
  if (!onDelivery || !onDone || kinds.empty()) {
    delete onDelivery;
    delete onDone;
    return Nan::ThrowTypeError("two functions");
  }
  for (int kind : kinds) {
    if ((kind == 0 && !postCallbacks[0]) || (kind == 4 && !postCallbacks[1])) {
      delete onDelivery;
      delete onDone;
      return Nan::ThrowError("no callback taken for a kind");
    }
  }
  ArmFloor(bareFloor, onDelivery);
  ArmFloor(latestFloor, new Nan::Callback(info[3].As<v8::Function>()));
  auto* run = new Run;
  run->kinds = kinds;
  run->iterations = iterations;
  run->onDone = onDone;
  run->ns.assign(threads, std::vector<double>(kinds.size(), 0));
  run->done.data = run;
  uv_async_init(uv_default_loop(), &run->done, FinishRun);
  for (int t = 0; t < threads; ++t) {
    run->threads.emplace_back([run, t, threads] {
      int64_t step = 0;
      constexpr int64_t kChunk = 5000;
      for (int64_t done = 0; done < run->iterations; done += kChunk) {
        const int64_t count = std::min(kChunk, run->iterations - done);
        for (size_t k = 0; k < run->kinds.size(); ++k) {
          run->Barrier(threads, step);
          const Clock::time_point from = Clock::now();
          Posts(run->kinds[k], done, count);
          run->ns[t][k] += Seconds(from, Clock::now()) * 1e9;
        }
      }
      run->finished.fetch_add(1);
      uv_async_send(&run->done);
    });
  }
}

// takeCallback(library, slot) -> whether the live control manager of the
// stand-in at library holds a heartbeat-recovered callback, now in slot.
void TakeCallback(const Info& info) {
  void* lib = Library(info);
  auto blocks = lib ? reinterpret_cast<decltype(&StandInCallbacks)>(
                          dlsym(lib, "StandInCallbacks"))
                    : nullptr;
  const SenderCallbacks* callbacks = blocks ? blocks() : nullptr;
  const int slot = Int(info[1]);
  if (!callbacks || !callbacks->OnHeartbeatRecovered || slot < 0 || slot > 1) {
    return info.GetReturnValue().Set(false);
  }
  postCallbacks[slot] = callbacks->OnHeartbeatRecovered;
  info.GetReturnValue().Set(true);
}

// --- Hand-off latency -------------------------------------------------------

std::atomic<bool> loadRunning{false};
std::vector<std::thread>& loadThreads = *new std::vector<std::thread>;

// startLoad(n, onDelivery): n threads posting to contexts of their own,
// about every 20 microseconds each.
void StartLoad(const Info& info) {
  const int n = std::min(kLoadContexts, std::max(0, Int(info[0])));
  for (int i = 0; i < n; ++i) {
    if (!loadContexts[i]) loadContexts[i] = new ValueEventContext(DeliverInt);
    Nan::Callback* callback = CallbackOf(info[1]);
    if (!callback) return Nan::ThrowTypeError("a function");
    RegisterEvent(*loadContexts[i], callback);
  }
  loadRunning = true;
  for (int i = 0; i < n; ++i) {
    loadThreads.emplace_back([i] {
      for (int64_t k = 0; loadRunning.load(std::memory_order_relaxed); ++k) {
        PostEvent(*loadContexts[i], k);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    });
  }
}

void StopLoad(const Info&) {
  loadRunning = false;
  for (std::thread& t : loadThreads) t.join();
  loadThreads.clear();
}

// latency(samples, onValue, onDone): posts the low 32 bits of uv_hrtime(),
// one at a time with random pauses; onDone gets one call at the end.
void Latency(const Info& info) {
  const int samples = std::max(1, Int(info[0]));
  Nan::Callback* onValue = CallbackOf(info[1]);
  Nan::Callback* onDone = CallbackOf(info[2]);
  if (!onValue || !onDone) return Nan::ThrowTypeError("two functions");
  RegisterEvent(latencyContext, onValue);
  RegisterEvent(doneContext, onDone);
  std::thread([samples] {
    std::mt19937 random(samples);
    std::uniform_int_distribution<int> pause(200, 600);
    for (int i = 0; i < samples; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
      PostEvent(latencyContext, static_cast<int64_t>(uv_hrtime() & 0xffffffff));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostEvent(doneContext, 1);
  }).detach();
}

// --- Copies and the stand-in -----------------------------------------------

// memcpyCost(bytes, times) -> nanoseconds per copy into a buffer made once.
void MemcpyCost(const Info& info) {
  const size_t bytes = static_cast<size_t>(std::max(1, Int(info[0])));
  const int times = std::max(1, Int(info[1]));
  double ns = 0;
  std::thread([&] {
    std::vector<unsigned char> from(bytes, 7), to(bytes);
    std::memcpy(to.data(), from.data(), bytes);  // pages in
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < times; ++i) {
      from[i % bytes] = static_cast<unsigned char>(i);
      std::memcpy(to.data(), from.data(), bytes);
    }
    ns = Seconds(start, Clock::now()) * 1e9 / times;
    if (to[0] == 0xff) ns += 0;  // keeps the copies
  }).join();
  info.GetReturnValue().Set(ns);
}

void* Library(const Info& info) {
  Nan::Utf8String path(info[0]);
  return dlopen(*path, RTLD_NOW | RTLD_LOCAL);
}

// entryCost(library, [names], handle, times) -> nanoseconds per round of
// calling each named (int32_t) -> int32_t entry point once, on this thread.
void EntryCost(const Info& info) {
  void* lib = Library(info);
  if (!lib || !info[1]->IsArray()) return;
  using Entry = int32_t (*)(int32_t);
  std::vector<Entry> entries;
  v8::Local<v8::Array> names = info[1].As<v8::Array>();
  for (uint32_t i = 0; i < names->Length(); ++i) {
    Nan::Utf8String name(Nan::Get(names, i).ToLocalChecked());
    auto entry = reinterpret_cast<Entry>(dlsym(lib, *name));
    if (!entry) return;
    entries.push_back(entry);
  }
  const int32_t handle = Int(info[2]);
  const int times = std::max(1, Int(info[3]));
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < times; ++i) {
    for (Entry entry : entries) entry(handle);
  }
  info.GetReturnValue().Set(Seconds(start, Clock::now()) * 1e9 / times);
}

// loginCost(library, handle, times) -> nanoseconds per ZarvikLogin call with
// a short address and password.
void LoginCost(const Info& info) {
  void* lib = Library(info);
  auto login = lib ? reinterpret_cast<ZarvikLogin_fn>(dlsym(lib, "ZarvikLogin"))
                   : nullptr;
  if (!login) return;
  const int32_t handle = Int(info[1]);
  const int times = std::max(1, Int(info[2]));
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < times; ++i) login(handle, "192.168.1.20", 8190, "1234");
  info.GetReturnValue().Set(Seconds(start, Clock::now()) * 1e9 / times);
}

// fireWindowListCost(library, times) -> nanoseconds per window-list
// callback, 50 windows with full icons, fired times times from one stand-in
// thread; the payload copy and the thread start are timed apart and taken
// off.
void FireWindowListCost(const Info& info) {
  void* lib = Library(info);
  auto fire =
      lib ? reinterpret_cast<decltype(&StandInFire)>(dlsym(lib, "StandInFire"))
          : nullptr;
  auto wait = lib ? reinterpret_cast<decltype(&StandInWaitFires)>(
                        dlsym(lib, "StandInWaitFires"))
                  : nullptr;
  if (!fire || !wait) return;
  const int times = std::max(1, Int(info[1]));
  std::vector<WindowInfo> windows(kMaxWindows);
  for (int i = 0; i < kMaxWindows; ++i) {
    windows[i].id = 1000 + i;
    std::snprintf(windows[i].title, sizeof windows[i].title, "window %d", i);
    std::memset(windows[i].icon, 0x40 + i, sizeof windows[i].icon);
    windows[i].iconSize = sizeof windows[i].icon;
  }
  StandInPayload payload = {};
  payload.windows = windows.data();
  payload.windowCount = kMaxWindows;
  payload.reportedCount = kMaxWindows;
  wait();
  // A fire of no callback call: what StandInFire and the join cost alone.
  Clock::time_point start = Clock::now();
  if (fire("OnWindowList", &payload, 1, 0) != 0) return;
  wait();
  const double overhead = Seconds(start, Clock::now());
  start = Clock::now();
  fire("OnWindowList", &payload, 1, times);
  wait();
  const double total = Seconds(start, Clock::now());
  info.GetReturnValue().Set((total - overhead) * 1e9 / times);
}

// lineCost([lines], times) -> nanoseconds per round of writing each line
// as the addon writes its diagnostic lines (one piece, flushed).
void LineCost(const Info& info) {
  if (!info[0]->IsArray()) return;
  std::vector<std::string> lines;
  v8::Local<v8::Array> array = info[0].As<v8::Array>();
  for (uint32_t i = 0; i < array->Length(); ++i) {
    lines.push_back(*Nan::Utf8String(Nan::Get(array, i).ToLocalChecked()));
  }
  const int times = std::max(1, Int(info[1]));
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < times; ++i) {
    for (const std::string& line : lines) WriteLine(line);
  }
  info.GetReturnValue().Set(Seconds(start, Clock::now()) * 1e9 / times);
}

// callbackCost(fn, count, times) -> nanoseconds per round of making count
// stored callbacks of fn and destroying them.
void CallbackCost(const Info& info) {
  if (!info[0]->IsFunction()) return;
  v8::Local<v8::Function> fn = info[0].As<v8::Function>();
  const int count = std::max(1, Int(info[1]));
  const int times = std::max(1, Int(info[2]));
  std::vector<Nan::Callback*> made(count);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < times; ++i) {
    for (auto& c : made) c = new Nan::Callback(fn);
    for (auto* c : made) delete c;
  }
  info.GetReturnValue().Set(Seconds(start, Clock::now()) * 1e9 / times);
}

NAN_MODULE_INIT(Init) {
  Nan::SetMethod(target, "lineCost", LineCost);
  Nan::SetMethod(target, "callbackCost", CallbackCost);
  Nan::SetMethod(target, "empty", Empty);
  Nan::SetMethod(target, "postCost", PostCost);
  Nan::SetMethod(target, "takeCallback", TakeCallback);
  Nan::SetMethod(target, "startLoad", StartLoad);
  Nan::SetMethod(target, "stopLoad", StopLoad);
  Nan::SetMethod(target, "latency", Latency);
  Nan::SetMethod(target, "memcpyCost", MemcpyCost);
  Nan::SetMethod(target, "entryCost", EntryCost);
  Nan::SetMethod(target, "loginCost", LoginCost);
  Nan::SetMethod(target, "fireWindowListCost", FireWindowListCost);
  Nan::Set(target, Nan::New("windowInfoSize").ToLocalChecked(),
           Nan::New<v8::Uint32>(static_cast<uint32_t>(sizeof(WindowInfo))));
}

}  // namespace

// The host's registration macro casts Init to its own register type.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
#endif
NODE_MODULE(bench_helper, Init)
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

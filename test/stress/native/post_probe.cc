// Bursts of posts to one context from a thread of its own, each ended by a
// final value: the delivery that follows must carry that final value.
#include <nan.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "event_context.h"

namespace {

using Clock = std::chrono::steady_clock;

ValueEventContext& burstContext = *new ValueEventContext(DeliverInt);
ValueEventContext& doneContext = *new ValueEventContext(DeliverInt);
std::atomic<int64_t> seen{-1};

// seen(value): the JavaScript callback reports what it was given.
NAN_METHOD(Seen) {
  seen.store(Nan::To<int32_t>(info[0]).FromMaybe(-1),
             std::memory_order_release);
}

// bursts(trials, onValue, onDone(lost)): onValue must call seen(value).
NAN_METHOD(Bursts) {
  const int trials = Nan::To<int32_t>(info[0]).FromMaybe(0);
  if (!info[1]->IsFunction() || !info[2]->IsFunction()) return;
  RegisterEvent(burstContext, new Nan::Callback(info[1].As<v8::Function>()));
  RegisterEvent(doneContext, new Nan::Callback(info[2].As<v8::Function>()));
  std::thread([trials] {
    std::mt19937 random(trials);
    // Bursts long enough to meet the delivery that their first post wakes.
    std::uniform_int_distribution<int> burst(0, 20000);
    int64_t value = 0;
    int lost = 0;
    for (int t = 0; t < trials; ++t) {
      const Clock::time_point end =
          Clock::now() + std::chrono::nanoseconds(burst(random));
      while (Clock::now() < end) PostEvent(burstContext, ++value);
      const int64_t last = ++value;
      PostEvent(burstContext, last);
      const Clock::time_point until =
          Clock::now() + std::chrono::milliseconds(50);
      while (seen.load(std::memory_order_acquire) != last) {
        if (Clock::now() > until) {
          ++lost;
          break;
        }
        std::this_thread::yield();
      }
    }
    PostEvent(doneContext, lost);
  }).detach();
}

NAN_MODULE_INIT(Init) {
  Nan::SetMethod(target, "seen", Seen);
  Nan::SetMethod(target, "bursts", Bursts);
}

}  // namespace

// The host's registration macro casts Init to its own register type.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
#endif
NODE_MODULE(post_probe, Init)
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// EventContext: hands values posted on any thread to a JavaScript callback,
// delivered on the JavaScript thread. Used by both bridges.
#ifndef ZARVIK_EVENT_CONTEXT_H_
#define ZARVIK_EVENT_CONTEXT_H_

#include <nan.h>
#include <uv.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// One event kind. Contexts live for the whole process and are never freed:
// reporting threads may still post while the process exits.
struct EventContext {
  explicit EventContext(uv_async_cb deliver) : deliver(deliver) {}
  EventContext(const EventContext&) = delete;
  EventContext& operator=(const EventContext&) = delete;

  Nan::Callback* callback = nullptr;  // JavaScript thread only
  Nan::Callback* calling = nullptr;   // the callback a delivery is running
  uv_async_t async{};
  std::atomic<bool> armed{false};  // published after uv_async_init
  const uv_async_cb deliver;
};

// An integer or a flag, stored as one atomic word. The word has a cache
// line of its own: posts from several threads then do not keep taking the
// line that holds the armed flag and the handle, which every post reads.
struct ValueEventContext : EventContext {
  using EventContext::EventContext;
  alignas(64) std::atomic<int64_t> value{0};
};

// The reverse request: four texts, written and read under the guard.
struct ReverseNotifyContext : EventContext {
  ReverseNotifyContext();
  std::mutex guard;
  std::string receiverIp1;
  std::string receiverIp2;
  std::string targetName;
  std::string targetPinCode;
};

// JavaScript thread. Stores the callback (destroying the one it replaces)
// and initialises the handle at the first registration only.
void RegisterEvent(EventContext& ctx, Nan::Callback* callback);

// Any thread. False for a context that was never registered.
inline bool IsArmed(const EventContext& ctx) {
  return ctx.armed.load(std::memory_order_acquire);
}
// Any thread: asks for a delivery; call after the value is written.
inline void SignalEvent(EventContext& ctx) { uv_async_send(&ctx.async); }

void PostEvent(ValueEventContext& ctx, int64_t value);
// Null texts are stored as empty texts.
void PostReverseNotify(ReverseNotifyContext& ctx, const char* receiverIp1,
                       const char* receiverIp2, const char* targetName,
                       const char* targetPinCode);

// Deliveries (libuv callbacks on the JavaScript thread).
void DeliverInt(uv_async_t* handle);   // Int32 of the low 32 bits
void DeliverBool(uv_async_t* handle);  // true when not 0
void DeliverReverseNotify(uv_async_t* handle);

// For deliveries: the context that owns a handle.
template <class Context>
Context& ContextOf(uv_async_t* handle) {
  return *static_cast<Context*>(handle->data);
}

// Calls the stored callback with one argument, inside the caller's handle
// scope. A stored value that is not a function is skipped.
void CallStoredCallback(EventContext& ctx, v8::Local<v8::Value> argument);

#endif  // ZARVIK_EVENT_CONTEXT_H_

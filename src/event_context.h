// EventContext: hands values posted on any thread to a JavaScript callback,
// delivered on the JavaScript thread that registered it. Used by both
// bridges.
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
  enum State : int {
    kUnarmed,
    // On the main thread's loop: armed until the process ends.
    kArmed,
    // On a worker's loop: closed when that worker's environment is torn
    // down, once no post is under way.
    kArmedClosable,
    // Its loop has gone: posts and registrations are dropped.
    kClosed,
  };

  explicit EventContext(uv_async_cb deliver) : deliver(deliver) {}
  EventContext(const EventContext&) = delete;
  EventContext& operator=(const EventContext&) = delete;

  Nan::Callback* callback = nullptr;  // JavaScript thread only
  Nan::Callback* calling = nullptr;   // the callback a delivery is running
  uv_async_t async{};
  // Published after uv_async_init and read by every post: a line of its own,
  // apart from the handle's pending flag and queue links, which the loop
  // writes at every wake-up; a post then waits for that line only in
  // uv_async_send, after its value's store has been issued.
  alignas(64) std::atomic<int> state{kUnarmed};
  const uv_async_cb deliver;
  // Posts under way on a closable context. Its own line: only posts to a
  // worker's context write it.
  alignas(64) std::atomic<int> posters{0};
};

// An integer or a flag, stored as one atomic word. The word has a cache
// line of its own: posts from several threads then do not keep taking the
// lines of the state and the handle, which every post reads.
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
// and initialises the handle on this thread's loop at the first
// registration only.
void RegisterEvent(EventContext& ctx, Nan::Callback* callback);

// Any thread: one post, from the write of its value to its signal. While a
// section is open on a closable context, that context is not closed, so a
// post never signals a handle whose loop has gone. On the main thread's
// contexts it costs one load.
class PostSection {
 public:
  explicit PostSection(EventContext& ctx)
      : ctx_(ctx), state_(ctx.state.load(std::memory_order_acquire)) {
    if (state_ == EventContext::kArmedClosable) Enter();
  }
  ~PostSection() {
    if (state_ == EventContext::kArmedClosable) {
      ctx_.posters.fetch_sub(1, std::memory_order_release);
    }
  }
  PostSection(const PostSection&) = delete;
  PostSection& operator=(const PostSection&) = delete;

  // Whether the context takes the post: write the value, then Signal().
  explicit operator bool() const {
    return state_ == EventContext::kArmed ||
           state_ == EventContext::kArmedClosable;
  }
  void Signal() { uv_async_send(&ctx_.async); }

 private:
  // Counted first, then checked again: the closing sets the state first,
  // then waits for the count (both in one total order).
  void Enter() {
    ctx_.posters.fetch_add(1, std::memory_order_seq_cst);
    state_ = ctx_.state.load(std::memory_order_seq_cst);
    if (state_ != EventContext::kArmedClosable) {
      ctx_.posters.fetch_sub(1, std::memory_order_release);
    }
  }

  EventContext& ctx_;
  int state_;
};

// JavaScript thread: asks for one more delivery of an armed context.
inline void SignalEvent(EventContext& ctx) { uv_async_send(&ctx.async); }

// The posts PostEvent leaves out of line: to a context that is not armed on
// the main thread's loop.
void PostEventOffMainLoop(ValueEventContext& ctx, int64_t value);

// Any thread. Dropped for a context that was never registered, or whose
// loop has gone. A context of the main thread's loop gets its value and the
// send with no call before the send, so the SDK callbacks that only post
// need no stack frame: from several threads the value's store waits for its
// cache line, and every store behind it (a frame's pushes) waits too, in
// order, filling the store buffer sooner.
inline void PostEvent(ValueEventContext& ctx, int64_t value) {
  if (ctx.state.load(std::memory_order_acquire) != EventContext::kArmed) {
    PostEventOffMainLoop(ctx, value);
    return;
  }
  ctx.value.store(value, std::memory_order_relaxed);
  uv_async_send(&ctx.async);
}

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

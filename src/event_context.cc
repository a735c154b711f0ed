// Registration, posting and delivery of event contexts.
#include "event_context.h"

#include <thread>

namespace {

void StoreText(std::string& to, const char* text) {
  if (text) {
    to.assign(text);
  } else {
    to.clear();
  }
}

}  // namespace

ReverseNotifyContext::ReverseNotifyContext()
    : EventContext(DeliverReverseNotify) {}

namespace {

// The worker's environment is being torn down, on its JavaScript thread:
// no post is taken after this, the handle closes with the loop's other
// handles, and the callback goes with the environment.
void CloseEvent(void* arg) {
  auto& ctx = *static_cast<EventContext*>(arg);
  ctx.state.store(EventContext::kClosed, std::memory_order_seq_cst);
  // A post under way ends within a few instructions of uv_async_send.
  while (ctx.posters.load(std::memory_order_seq_cst) != 0) {
    std::this_thread::yield();
  }
  uv_close(reinterpret_cast<uv_handle_t*>(&ctx.async), nullptr);
  delete ctx.callback;
  ctx.callback = nullptr;
}

}  // namespace

void RegisterEvent(EventContext& ctx, Nan::Callback* callback) {
  int state = ctx.state.load(std::memory_order_relaxed);
  if (state == EventContext::kClosed) {
    delete callback;  // its environment has gone
    return;
  }
  Nan::Callback* replaced = ctx.callback;
  ctx.callback = callback;
  // A callback that registers again from inside its own call is destroyed
  // by that delivery once the call has returned.
  if (replaced != ctx.calling) delete replaced;
  if (state != EventContext::kUnarmed) return;
  uv_loop_t* loop = Nan::GetCurrentEventLoop();
  ctx.async.data = &ctx;
  if (uv_async_init(loop, &ctx.async, ctx.deliver) != 0) return;
  if (loop == uv_default_loop()) {
    ctx.state.store(EventContext::kArmed, std::memory_order_release);
    return;
  }
  node::AddEnvironmentCleanupHook(v8::Isolate::GetCurrent(), CloseEvent, &ctx);
  ctx.state.store(EventContext::kArmedClosable, std::memory_order_release);
}

void PostEventOffMainLoop(ValueEventContext& ctx, int64_t value) {
  PostSection post(ctx);
  if (!post) return;
  ctx.value.store(value, std::memory_order_relaxed);
  post.Signal();
}

void PostReverseNotify(ReverseNotifyContext& ctx, const char* receiverIp1,
                       const char* receiverIp2, const char* targetName,
                       const char* targetPinCode) {
  PostSection post(ctx);
  if (!post) return;
  {
    std::lock_guard<std::mutex> lock(ctx.guard);
    StoreText(ctx.receiverIp1, receiverIp1);
    StoreText(ctx.receiverIp2, receiverIp2);
    StoreText(ctx.targetName, targetName);
    StoreText(ctx.targetPinCode, targetPinCode);
  }
  post.Signal();
}

void CallStoredCallback(EventContext& ctx, v8::Local<v8::Value> argument) {
  Nan::Callback* callback = ctx.callback;
  if (callback == nullptr || callback->IsEmpty()) return;
  ctx.calling = callback;
  Nan::AsyncResource resource("nan:Callback:Call");
  callback->Call(1, &argument, &resource);
  ctx.calling = nullptr;
  if (ctx.callback != callback) delete callback;
}

namespace {

// uv_async_send reads the pending flag before anything else, with no
// barrier: a post whose value store is still on its way when this delivery
// clears the flag signals nothing, and this delivery read the value before
// it. Such a post has changed the value by the time the call returns, so
// another delivery is asked for then; a post that did signal merges into it.
void SignalIfChanged(ValueEventContext& ctx, int64_t delivered) {
  if (ctx.value.load(std::memory_order_acquire) != delivered) SignalEvent(ctx);
}

}  // namespace

void DeliverInt(uv_async_t* handle) {
  Nan::HandleScope scope;
  auto& ctx = ContextOf<ValueEventContext>(handle);
  int64_t value = ctx.value.load(std::memory_order_relaxed);
  CallStoredCallback(ctx,
                     Nan::New<v8::Int32>(static_cast<int32_t>(
                         static_cast<uint32_t>(static_cast<uint64_t>(value)))));
  SignalIfChanged(ctx, value);
}

void DeliverBool(uv_async_t* handle) {
  Nan::HandleScope scope;
  auto& ctx = ContextOf<ValueEventContext>(handle);
  int64_t value = ctx.value.load(std::memory_order_relaxed);
  CallStoredCallback(ctx, Nan::New<v8::Boolean>(value != 0));
  SignalIfChanged(ctx, value);
}

namespace {

void SetText(v8::Local<v8::Object> object, const char* key,
             const std::string& text) {
  Nan::Set(
      object, Nan::New(key).ToLocalChecked(),
      Nan::New(text.data(), static_cast<int>(text.size())).ToLocalChecked());
}

}  // namespace

void DeliverReverseNotify(uv_async_t* handle) {
  Nan::HandleScope scope;
  auto& ctx = ContextOf<ReverseNotifyContext>(handle);
  v8::Local<v8::Object> object = Nan::New<v8::Object>();
  {
    std::lock_guard<std::mutex> lock(ctx.guard);
    SetText(object, "receiverIp1", ctx.receiverIp1);
    SetText(object, "receiverIp2", ctx.receiverIp2);
    SetText(object, "targetName", ctx.targetName);
    SetText(object, "targetPinCode", ctx.targetPinCode);
  }
  CallStoredCallback(ctx, object);
}

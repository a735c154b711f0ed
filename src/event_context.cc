// Registration, posting and delivery of event contexts.
#include "event_context.h"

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

void RegisterEvent(EventContext& ctx, Nan::Callback* callback) {
  Nan::Callback* replaced = ctx.callback;
  ctx.callback = callback;
  // A callback that registers again from inside its own call is destroyed
  // by that delivery once the call has returned.
  if (replaced != ctx.calling) delete replaced;
  if (IsArmed(ctx)) return;
  ctx.async.data = &ctx;
  if (uv_async_init(uv_default_loop(), &ctx.async, ctx.deliver) == 0) {
    ctx.armed.store(true, std::memory_order_release);
  }
}

void PostEvent(ValueEventContext& ctx, int64_t value) {
  if (!IsArmed(ctx)) return;
  ctx.value.store(value, std::memory_order_relaxed);
  SignalEvent(ctx);
}

void PostReverseNotify(ReverseNotifyContext& ctx, const char* receiverIp1,
                       const char* receiverIp2, const char* targetName,
                       const char* targetPinCode) {
  if (!IsArmed(ctx)) return;
  {
    std::lock_guard<std::mutex> lock(ctx.guard);
    StoreText(ctx.receiverIp1, receiverIp1);
    StoreText(ctx.receiverIp2, receiverIp2);
    StoreText(ctx.targetName, targetName);
    StoreText(ctx.targetPinCode, targetPinCode);
  }
  SignalEvent(ctx);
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
  CallStoredCallback(
      ctx, Nan::New<v8::Int32>(static_cast<int32_t>(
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
  Nan::Set(object, Nan::New(key).ToLocalChecked(),
           Nan::New(text.data(), static_cast<int>(text.size()))
               .ToLocalChecked());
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

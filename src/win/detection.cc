// Receiver detection and probe: the detecting worker, OnServerFound's copy
// of each receiver, and its delivery as {ip, name, ft}.
#include <cstring>
#include <string>

#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

namespace {

// A text field read up to its NUL, never past the field.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void SetField(v8::Local<v8::Object> object, const char* key,
              const char (&field)[N]) {
  std::string text = FieldText(field);
  Nan::Set(object, Nan::New(key).ToLocalChecked(),
           Nan::New(text).FromMaybe(Nan::EmptyString()));
}

void DeliverServerInfo(uv_async_t* handle) {
  Nan::HandleScope scope;
  auto& ctx = ContextOf<ServerFoundContext>(handle);
  std::unique_ptr<ServerInfo> copy;
  {
    std::lock_guard<std::mutex> lock(ctx.guard);
    copy.reset(ctx.copy);
    ctx.copy = nullptr;
  }
  if (!copy) return;  // an earlier delivery took it
  v8::Local<v8::Object> object = Nan::New<v8::Object>();
  SetField(object, "ip", copy->ip);
  SetField(object, "name", copy->name);
  Nan::Set(object, Nan::New("ft").ToLocalChecked(),
           Nan::New<v8::Uint32>(copy->ft));
  CallStoredCallback(ctx, object);
}

}  // namespace

ServerFoundContext::ServerFoundContext() : EventContext(DeliverServerInfo) {}

void ZARVIK_SDK_CALL OnServerFound(ServerInfo* info) {
  if (info == nullptr) return;
  WriteLine(" info is " + FieldText(info->ip) + ",name is " +
            FieldText(info->name));
  PostSection post(serverFoundEvent);
  if (!post) return;
  auto* copy = new ServerInfo();
  std::memcpy(copy->ip, info->ip, sizeof copy->ip);
  std::memcpy(copy->name, info->name, sizeof copy->name);
  copy->ft = info->ft;
  ServerInfo* replaced;
  {
    std::lock_guard<std::mutex> lock(serverFoundEvent.guard);
    replaced = serverFoundEvent.copy;
    serverFoundEvent.copy = copy;
  }
  delete replaced;  // never seen: a later receiver came first
  post.Signal();
}

int ZarvikProjectLib::StartServerDetecting(Nan::Callback* onServerFound) {
  RegisterEvent(serverFoundEvent, onServerFound);
  auto detect = SDK_ENTRY(senderApi, ZarvikStartServerDetecting);
  if (detect == nullptr) return -1;
  int32_t handle = senderApi->controlManager;
  // The search may last long; the worker holds copies, never the table.
  bool started = StartDetached([detect, handle] { detect(handle); });
  return started ? 0 : -1;
}

int ZarvikProjectLib::StopServerDetecting() {
  auto stop = SDK_ENTRY(senderApi, ZarvikStopServerDetecting);
  if (stop == nullptr) return -1;
  stop(senderApi->controlManager);
  return 0;
}

int ZarvikProjectLib::Probe(const char* receiverIp, Nan::Callback* callback) {
  std::unique_ptr<Nan::Callback> unused(callback);  // never called
  auto probe = SDK_ENTRY(senderApi, ZarvikProbe);
  if (probe == nullptr) return -1;
  ServerInfo info = {};
  std::strncpy(info.address, receiverIp, sizeof info.address - 1);
  std::strncpy(info.ip, receiverIp, sizeof info.ip - 1);
  info.port = 8190;
  probe(senderApi->controlManager, &info);
  return 0;
}

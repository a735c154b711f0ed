// Test-only addon that steers the stand-in sender library: opens the same
// file the Windows-bridge addon loads and exposes its StandIn functions.
#include <dlfcn.h>
#include <nan.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "json_writer.h"
#include "sender_recorder.h"
#include "standin_control.h"

namespace {

using Info = Nan::FunctionCallbackInfo<v8::Value>;
using standin::JsonWriter;

// One opened library; never closed, since the addon may hold it too.
struct Control {
  void* lib = nullptr;
#define CONTROL_SLOT(name, result, params) decltype(&::name) name = nullptr;
  STANDIN_CONTROL_FUNCTIONS(CONTROL_SLOT)
#undef CONTROL_SLOT
};

Control& Self(const Info& info) {
  return *static_cast<Control*>(info.Data().As<v8::External>()->Value());
}

int32_t Int(v8::Local<v8::Value> v) { return Nan::To<int32_t>(v).FromMaybe(0); }

v8::Local<v8::Value> Get(v8::Local<v8::Value> object, const char* key) {
  if (!object->IsObject()) return Nan::Undefined();
  return Nan::Get(object.As<v8::Object>(), Nan::New(key).ToLocalChecked())
      .ToLocalChecked();
}

// A string's UTF-8 bytes or a Buffer's bytes; nothing for null/undefined.
std::optional<std::string> Bytes(v8::Local<v8::Value> v) {
  if (v->IsNull() || v->IsUndefined()) return std::nullopt;
  if (node::Buffer::HasInstance(v)) {
    return std::string(node::Buffer::Data(v), node::Buffer::Length(v));
  }
  Nan::Utf8String text(v);
  return std::string(*text, text.length());
}

// A field takes at most its size, so a full field stays unterminated.
void CopyField(char* field, size_t size, v8::Local<v8::Value> v) {
  std::optional<std::string> bytes = Bytes(v);
  if (bytes) std::memcpy(field, bytes->data(), std::min(bytes->size(), size));
}

// 156 raw bytes in a Buffer, or {address, ip, port, name, ft}.
ServerInfo ToServerInfo(v8::Local<v8::Value> v) {
  ServerInfo info;
  std::memset(&info, 0, sizeof info);
  if (node::Buffer::HasInstance(v)) {
    std::memcpy(&info, node::Buffer::Data(v),
                std::min(node::Buffer::Length(v), sizeof info));
    return info;
  }
  CopyField(info.address, sizeof info.address, Get(v, "address"));
  CopyField(info.ip, sizeof info.ip, Get(v, "ip"));
  CopyField(info.name, sizeof info.name, Get(v, "name"));
  v8::Local<v8::Value> port = Get(v, "port");
  info.port = port->IsUndefined() ? 8190 : Int(port);
  info.ft = Nan::To<uint32_t>(Get(v, "ft")).FromMaybe(0);
  return info;
}

// [{id, title, icon, iconSize}]; iconSize defaults to the icon's length.
std::vector<WindowInfo> ToWindows(v8::Local<v8::Value> v) {
  if (!v->IsArray()) return {};
  v8::Local<v8::Array> array = v.As<v8::Array>();
  std::vector<WindowInfo> windows(array->Length());  // zero-filled
  for (uint32_t i = 0; i < array->Length(); ++i) {
    v8::Local<v8::Value> w = Nan::Get(array, i).ToLocalChecked();
    WindowInfo& record = windows[i];
    record.id = Int(Get(w, "id"));
    CopyField(record.title, sizeof record.title, Get(w, "title"));
    std::optional<std::string> icon = Bytes(Get(w, "icon"));
    const size_t n = icon ? std::min(icon->size(), sizeof record.icon) : 0;
    if (n > 0) std::memcpy(record.icon, icon->data(), n);
    v8::Local<v8::Value> size = Get(w, "iconSize");
    record.iconSize = size->IsUndefined() ? static_cast<int32_t>(n) : Int(size);
  }
  return windows;
}

v8::Local<v8::Value> ParseJson(const std::string& json) {
  Nan::JSON parser;
  return parser.Parse(Nan::New(json).ToLocalChecked()).ToLocalChecked();
}

std::string Text(v8::Local<v8::Value> v) { return *Nan::Utf8String(v); }

void ThrowUnknown(const char* what, const std::string& name) {
  Nan::ThrowTypeError(("unknown " + std::string(what) + " " + name).c_str());
}

// reset()
void Reset(const Info& info) { Self(info).StandInReset(); }

// setResult(entry, value): a number; for ZarvikQueryDriverVersion a string,
// a Buffer or null.
void SetResult(const Info& info) {
  Control& c = Self(info);
  const std::string entry = Text(info[0]);
  if (entry == "ZarvikQueryDriverVersion") {
    std::optional<std::string> text = Bytes(info[1]);
    c.StandInSetDriverVersion(text ? text->c_str() : nullptr);
  } else if (c.StandInSetResult(entry.c_str(), Int(info[1])) != 0) {
    ThrowUnknown("entry point", entry);
  }
}

// setDelay(entry, milliseconds)
void SetDelay(const Info& info) {
  const std::string entry = Text(info[0]);
  if (Self(info).StandInSetDelay(entry.c_str(), Int(info[1])) != 0) {
    ThrowUnknown("entry point", entry);
  }
}

// setMicphoneName(name): string or Buffer, written as it is (a string gets
// its NUL); null: nothing is written.
void SetMicphoneName(const Info& info) {
  std::optional<std::string> name = Bytes(info[0]);
  if (name && !node::Buffer::HasInstance(info[0])) name->push_back('\0');
  Self(info).StandInSetMicphoneName(name ? name->data() : nullptr,
                                    name ? name->size() : 0);
}

// setWindows([{id, title, icon, iconSize}])
void SetWindows(const Info& info) {
  std::vector<WindowInfo> windows = ToWindows(info[0]);
  Self(info).StandInSetWindows(windows.data(), windows.size());
}

// setAsyncWindowList(windows, count = windows.length)
void SetAsyncWindowList(const Info& info) {
  std::vector<WindowInfo> windows = ToWindows(info[0]);
  const int32_t n = windows.size();
  Self(info).StandInSetAsyncWindowList(
      windows.data(), n, info[1]->IsUndefined() ? n : Int(info[1]));
}

// setReceivers([receiver]): what a search reports.
void SetReceivers(const Info& info) {
  std::vector<ServerInfo> receivers;
  if (info[0]->IsArray()) {
    v8::Local<v8::Array> array = info[0].As<v8::Array>();
    for (uint32_t i = 0; i < array->Length(); ++i) {
      receivers.push_back(ToServerInfo(Nan::Get(array, i).ToLocalChecked()));
    }
  }
  Self(info).StandInSetReceivers(receivers.data(), receivers.size());
}

// setAutoReports(on)
void SetAutoReports(const Info& info) {
  Self(info).StandInSetAutoReports(Nan::To<bool>(info[0]).FromMaybe(false));
}

// fire(callback, payload, {threads = 1, times = 1}) -> started
void Fire(const Info& info) {
  const std::string callback = Text(info[0]);
  v8::Local<v8::Value> payload = info[1];
  StandInPayload p = {};
  std::vector<WindowInfo> windows;
  std::optional<std::string> texts[4];
  if (callback == "OnServerFound") {
    p.server = ToServerInfo(payload);
  } else if (callback == "OnWindowList") {
    windows = ToWindows(Get(payload, "windows"));
    p.windows = windows.data();
    p.windowCount = windows.size();
    v8::Local<v8::Value> count = Get(payload, "count");
    p.reportedCount = count->IsUndefined() ? p.windowCount : Int(count);
  } else if (callback == "OnReverseNotify") {
    for (uint32_t i = 0; i < 4 && payload->IsArray(); ++i) {
      texts[i] = Bytes(Nan::Get(payload.As<v8::Object>(), i).ToLocalChecked());
      p.texts[i] = texts[i] ? texts[i]->c_str() : nullptr;
    }
  } else {
    p.value = Int(payload);  // booleans give 0 or 1
  }
  v8::Local<v8::Value> threads = Get(info[2], "threads");
  v8::Local<v8::Value> times = Get(info[2], "times");
  const int32_t r = Self(info).StandInFire(
      callback.c_str(), &p, threads->IsUndefined() ? 1 : Int(threads),
      times->IsUndefined() ? 1 : Int(times));
  if (r == -1) return ThrowUnknown("callback", callback);
  info.GetReturnValue().Set(r == 0);
}

// waitFires() -> callbacks fired since reset
void WaitFires(const Info& info) {
  info.GetReturnValue().Set(static_cast<double>(Self(info).StandInWaitFires()));
}

// callbackTimes() -> [milliseconds]: how long each of the first 1024 fired
// callbacks took, in the order they returned; waits for no fire thread
void CallbackTimes(const Info& info) {
  std::vector<int64_t> times(1024);
  const int32_t n = Self(info).StandInCallbackTimes(times.data(), times.size());
  times.resize(std::min<size_t>(n, times.size()));
  v8::Local<v8::Array> list = Nan::New<v8::Array>();
  for (size_t i = 0; i < times.size(); ++i) {
    Nan::Set(list, i, Nan::New<v8::Number>(times[i] / 1000.0));
  }
  info.GetReturnValue().Set(list);
}

// calls() -> [{fn, args, mainThread, thread}]
void Calls(const Info& info) {
  Control& c = Self(info);
  std::string json;
  for (size_t size = c.StandInCallLog(nullptr, 0);;) {
    json.assign(size, '\0');
    const size_t needed = c.StandInCallLog(&json[0], size);
    if (needed <= size) break;
    size = needed;  // the log grew meanwhile
  }
  info.GetReturnValue().Set(ParseJson(json.c_str()));
}

// clearCalls()
void ClearCalls(const Info& info) { Self(info).StandInClearCallLog(); }

// controlManager() -> the live handle, 0 when none
void ControlManager(const Info& info) {
  info.GetReturnValue().Set(Self(info).StandInControlManager());
}

// setQuiet(on): calls are not logged while on
void SetQuiet(const Info& info) {
  Self(info).StandInSetQuiet(Nan::To<bool>(info[0]).FromMaybe(false));
}

// exported(entry) -> whether the library exports the name
void Exported(const Info& info) {
  info.GetReturnValue().Set(dlsym(Self(info).lib, Text(info[0]).c_str()) !=
                            nullptr);
}

// invoke(entry, ...args) -> its result. Numbers; texts as strings, Buffers or
// null; records and out-buffers as Buffers; callback blocks as true (the
// recording block) or null; EncodeProperty and SignallingParams as arrays.
void Invoke(const Info& info) {
  const std::string entry = Text(info[0]);
  for (const recorder::Entry& e : recorder::kEntries) {
    if (entry != e.name) continue;
    void* symbol = dlsym(Self(info).lib, e.name);
    if (symbol == nullptr) return ThrowUnknown("export", entry);
    return e.invoke(symbol, info);
  }
  ThrowUnknown("entry point", entry);
}

// received() -> [{callback, args, mainThread, thread}] of the recording block
void Received(const Info& info) {
  JsonWriter list;
  list.Open('[');
  {
    std::lock_guard<std::mutex> lock(recorder::received_mutex);
    for (const std::string& entry : *recorder::received) list.Raw(entry);
  }
  info.GetReturnValue().Set(ParseJson(list.Close(']').str()));
}

void Bind(v8::Local<v8::Object> target, const char* name,
          Nan::FunctionCallback fn, v8::Local<v8::Value> data) {
  Nan::Set(target, Nan::New(name).ToLocalChecked(),
           Nan::GetFunction(Nan::New<v8::FunctionTemplate>(fn, data))
               .ToLocalChecked());
}

// open(path) -> the control object of the library at path
void Open(const Info& info) {
  const std::string path = Text(info[0]);
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return Nan::ThrowError(dlerror());
  Control* c = new Control;  // lives as long as the library
  c->lib = lib;
#define CONTROL_LOOKUP(name, result, params)                        \
  c->name = reinterpret_cast<decltype(c->name)>(dlsym(lib, #name)); \
  if (c->name == nullptr) return ThrowUnknown("export", #name);
  STANDIN_CONTROL_FUNCTIONS(CONTROL_LOOKUP)
#undef CONTROL_LOOKUP
  v8::Local<v8::Object> sdk = Nan::New<v8::Object>();
  v8::Local<v8::Value> data = Nan::New<v8::External>(c);
  const std::pair<const char*, Nan::FunctionCallback> kMethods[] = {
      {"reset", Reset},
      {"setResult", SetResult},
      {"setDelay", SetDelay},
      {"setMicphoneName", SetMicphoneName},
      {"setWindows", SetWindows},
      {"setAsyncWindowList", SetAsyncWindowList},
      {"setReceivers", SetReceivers},
      {"setAutoReports", SetAutoReports},
      {"fire", Fire},
      {"waitFires", WaitFires},
      {"callbackTimes", CallbackTimes},
      {"calls", Calls},
      {"clearCalls", ClearCalls},
      {"controlManager", ControlManager},
      {"setQuiet", SetQuiet},
      {"exported", Exported},
      {"invoke", Invoke},
      {"received", Received},
  };
  for (const auto& method : kMethods)
    Bind(sdk, method.first, method.second, data);
  Nan::Set(sdk, Nan::New("path").ToLocalChecked(), info[0]);
  info.GetReturnValue().Set(sdk);
}

NAN_MODULE_INIT(Init) {
  Nan::SetMethod(target, "open", Open);
  v8::Local<v8::Array> names = Nan::New<v8::Array>();
  for (const recorder::Entry& e : recorder::kEntries) {
    Nan::Set(names, names->Length(), Nan::New(e.name).ToLocalChecked());
  }
  Nan::Set(target, Nan::New("entryPoints").ToLocalChecked(), names);
  v8::Local<v8::Object> layout = Nan::New<v8::Object>();
  Nan::Set(layout, Nan::New("serverInfoSize").ToLocalChecked(),
           Nan::New<v8::Uint32>(static_cast<uint32_t>(sizeof(ServerInfo))));
  Nan::Set(layout, Nan::New("windowInfoSize").ToLocalChecked(),
           Nan::New<v8::Uint32>(static_cast<uint32_t>(sizeof(WindowInfo))));
  Nan::Set(target, Nan::New("layout").ToLocalChecked(), layout);
}

}  // namespace

NAN_MODULE_WORKER_ENABLED(sender_control, Init)

// For tests of the stand-in itself: a callback block that records what the
// library calls it with, and a caller of any entry point from JS values.
#ifndef ZARVIK_TEST_NATIVE_SENDER_RECORDER_H_
#define ZARVIK_TEST_NATIVE_SENDER_RECORDER_H_

#include <nan.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "json_writer.h"
#include "win/sender_api.h"

namespace recorder {

using standin::JsonWriter;

inline long ThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

// What the block was called with, one JSON object per call.
inline std::mutex received_mutex;
inline std::vector<std::string>* received = new std::vector<std::string>;

inline void Record(const char* callback, JsonWriter& args) {
  JsonWriter entry;
  entry.Open('{').Key("callback").Name(callback);
  entry.Key("args").Raw(args.Close(']').str());
  entry.Key("mainThread").Bool(ThreadId() == getpid());
  entry.Key("thread").Int(ThreadId()).Close('}');
  std::lock_guard<std::mutex> lock(received_mutex);
  received->push_back(entry.str());
}

inline JsonWriter Args() {
  JsonWriter args;
  args.Open('[');
  return args;
}

inline void OnServerFound(ServerInfo* info) {
  JsonWriter a = Args();
  a.Hex(info, sizeof *info);
  Record("OnServerFound", a);
}

// Reads the records the count claims, but never more than a list holds.
inline void OnWindowList(WindowInfo* records, int32_t* count) {
  JsonWriter a = Args();
  a.Int(*count).Open('[');
  for (int32_t i = 0; i < std::min(*count, kMaxWindows); ++i) {
    a.Open('{').Key("id").Int(records[i].id);
    a.Key("title").Field(records[i].title, sizeof records[i].title);
    a.Key("iconSize").Int(records[i].iconSize).Close('}');
  }
  a.Close(']');
  Record("OnWindowList", a);
}

inline void OnReverseNotify(const char* ip1, const char* ip2, const char* name,
                            const char* pin) {
  JsonWriter a = Args();
  a.Text(ip1).Text(ip2).Text(name).Text(pin);
  Record("OnReverseNotify", a);
}

template <const char* kName, class T>
void OnValue(T value) {
  JsonWriter a = Args();
  a.Int(value);
  Record(kName, a);
}

inline void OnHeartbeatRecovered() {
  JsonWriter a = Args();
  Record("OnHeartbeatRecovered", a);
}

inline constexpr char kCallEnd[] = "onCallEnd";
inline constexpr char kFullscreen[] = "OnFullscreen";
inline constexpr char kScreenLock[] = "OnScreenLock";
inline constexpr char kHeartbeatLost[] = "OnHeartbeatLost";

inline const SenderCallbacks kBlock = {
    OnServerFound,
    OnValue<kCallEnd, int32_t>,
    OnValue<kFullscreen, SdkBool>,
    OnValue<kScreenLock, SdkBool>,
    OnWindowList,
    OnValue<kHeartbeatLost, int32_t>,
    OnHeartbeatRecovered,
    OnReverseNotify,
};
inline const ReverseNotifyCallback kReverse = OnReverseNotify;

// Keeps what converted arguments point to alive until the call returns.
struct ArgStore {
  std::deque<std::string> texts;
  std::deque<std::vector<WindowInfo*>> pointers;
  std::deque<EncodeProperty> properties;
};

using Value = v8::Local<v8::Value>;

inline int32_t IntAt(Value array, uint32_t i) {
  if (!array->IsArray()) return 0;
  Value item = Nan::Get(array.As<v8::Object>(), i).ToLocalChecked();
  return Nan::To<int32_t>(item).FromMaybe(0);
}

// A Buffer's memory when it holds at least size bytes, else null: records
// and out-buffers are passed in place, so the caller sees what was written.
inline void* InPlace(Value v, size_t size) {
  if (!node::Buffer::HasInstance(v) || node::Buffer::Length(v) < size) {
    return nullptr;
  }
  return node::Buffer::Data(v);
}

template <class T>
struct FromJs;

template <>
struct FromJs<int32_t> {
  static int32_t Get(Value v, ArgStore&) {
    return Nan::To<int32_t>(v).FromMaybe(0);
  }
};
template <>
struct FromJs<uint32_t> {
  static uint32_t Get(Value v, ArgStore&) {
    return Nan::To<uint32_t>(v).FromMaybe(0);
  }
};
template <>
struct FromJs<uint16_t> {
  static uint16_t Get(Value v, ArgStore&) {
    return static_cast<uint16_t>(Nan::To<uint32_t>(v).FromMaybe(0));
  }
};
// A string as UTF-8, a Buffer as its bytes (NUL added), null as null.
template <>
struct FromJs<const char*> {
  static const char* Get(Value v, ArgStore& store) {
    if (v->IsNull() || v->IsUndefined()) return nullptr;
    if (node::Buffer::HasInstance(v)) {
      store.texts.emplace_back(node::Buffer::Data(v), node::Buffer::Length(v));
    } else {
      store.texts.emplace_back(*Nan::Utf8String(v));
    }
    return store.texts.back().c_str();
  }
};
template <>
struct FromJs<char*> {
  static char* Get(Value v, ArgStore&) {
    return static_cast<char*>(InPlace(v, kDeviceNameSize));
  }
};
template <>
struct FromJs<ServerInfo*> {
  static ServerInfo* Get(Value v, ArgStore&) {
    return static_cast<ServerInfo*>(InPlace(v, sizeof(ServerInfo)));
  }
};
// Six numbers in record order.
template <>
struct FromJs<EncodeProperty*> {
  static EncodeProperty* Get(Value v, ArgStore& store) {
    if (!v->IsArray()) return nullptr;
    store.properties.push_back({IntAt(v, 0), IntAt(v, 1), IntAt(v, 2),
                                IntAt(v, 3), IntAt(v, 4), IntAt(v, 5)});
    return &store.properties.back();
  }
};
// Five numbers in record order.
template <>
struct FromJs<SignallingParams> {
  static SignallingParams Get(Value v, ArgStore&) {
    return {IntAt(v, 0), IntAt(v, 1), IntAt(v, 2), IntAt(v, 3), IntAt(v, 4)};
  }
};
// An array of Buffers (each one WindowInfo) or nulls, padded to 50.
template <>
struct FromJs<WindowInfo**> {
  static WindowInfo** Get(Value v, ArgStore& store) {
    if (!v->IsArray()) return nullptr;
    std::vector<WindowInfo*> pointers(kMaxWindows, nullptr);
    v8::Local<v8::Array> array = v.As<v8::Array>();
    for (uint32_t i = 0; i < array->Length() && i < kMaxWindows; ++i) {
      Value item = Nan::Get(array, i).ToLocalChecked();
      pointers[i] = static_cast<WindowInfo*>(InPlace(item, sizeof(WindowInfo)));
    }
    store.pointers.push_back(std::move(pointers));
    return store.pointers.back().data();
  }
};
// true: the recording block; anything else: null.
template <>
struct FromJs<const SenderCallbacks*> {
  static const SenderCallbacks* Get(Value v, ArgStore&) {
    return v->IsTrue() ? &kBlock : nullptr;
  }
};
template <>
struct FromJs<const ReverseNotifyCallback*> {
  static const ReverseNotifyCallback* Get(Value v, ArgStore&) {
    return v->IsTrue() ? &kReverse : nullptr;
  }
};

inline Value ToJs(int32_t v) { return Nan::New(v); }
inline Value ToJs(uint8_t v) { return Nan::New<v8::Uint32>(v); }
inline Value ToJs(const char* v) {
  if (v == nullptr) return Nan::Null();
  return Nan::New(v).ToLocalChecked();
}

using Info = Nan::FunctionCallbackInfo<v8::Value>;

// info[0] names the entry point; its arguments follow.
template <class R, class... A, size_t... I>
R CallWith(R (*fn)(A...), const Info& info, ArgStore& store,
           std::index_sequence<I...>) {
  return fn(FromJs<A>::Get(info[I + 1], store)...);
}

template <class R, class... A>
void InvokeAs(R (*fn)(A...), const Info& info) {
  ArgStore store;
  if constexpr (std::is_void_v<R>) {
    CallWith(fn, info, store, std::index_sequence_for<A...>());
  } else {
    R result = CallWith(fn, info, store, std::index_sequence_for<A...>());
    info.GetReturnValue().Set(ToJs(result));
  }
}

template <class Fn>
void InvokeSymbol(void* symbol, const Info& info) {
  InvokeAs(reinterpret_cast<Fn>(symbol), info);
}

struct Entry {
  const char* name;
  void (*invoke)(void* symbol, const Info& info);
};

inline const Entry kEntries[] = {
#define RECORDER_ENTRY(name, result, params, handle) \
  {#name, &InvokeSymbol<name##_fn>},
    ZARVIK_SENDER_ENTRY_POINTS(RECORDER_ENTRY)
#undef RECORDER_ENTRY
};

}  // namespace recorder

#endif  // ZARVIK_TEST_NATIVE_SENDER_RECORDER_H_

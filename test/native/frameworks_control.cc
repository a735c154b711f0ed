// Test-only addon that steers the stand-in frameworks: opens the libraries
// the macOS-bridge addon links (the same loaded copies) and exposes their
// StandIn controls to JavaScript.
#include <dlfcn.h>
#include <nan.h>

#include <string>

#include "standin_control.h"

namespace {

using Info = Nan::FunctionCallbackInfo<v8::Value>;

// The controls, looked up once; the libraries are never closed, since the
// addon holds them too.
struct Control {
#define CONTROL_SLOT(library, name, result, params) \
  decltype(&::name) name = nullptr;
  STANDIN_FRAMEWORK_CONTROLS(CONTROL_SLOT)
#undef CONTROL_SLOT
};

Control& Self(const Info& info) {
  return *static_cast<Control*>(info.Data().As<v8::External>()->Value());
}

int32_t Int(v8::Local<v8::Value> v, int32_t fallback) {
  if (v->IsUndefined()) return fallback;
  return Nan::To<int32_t>(v).FromMaybe(fallback);
}

std::string Text(v8::Local<v8::Value> v) { return *Nan::Utf8String(v); }

v8::Local<v8::Value> Option(v8::Local<v8::Value> options, const char* key) {
  if (!options->IsObject()) return Nan::Undefined();
  return Nan::Get(options.As<v8::Object>(), Nan::New(key).ToLocalChecked())
      .ToLocalChecked();
}

// {on: 'thread' | 'runLoop', threads: 1, times: 1 (-1: until stopFires),
//  delegates: 'last' | 'all'}
struct FireOptions {
  int on = kStandInOwnThreads;
  int threads = 1;
  int times = 1;
  int delegates = kStandInLastDelegate;
};

bool ReadFireOptions(v8::Local<v8::Value> options, FireOptions* out) {
  v8::Local<v8::Value> on = Option(options, "on");
  if (!on->IsUndefined()) {
    const std::string where = Text(on);
    if (where == "runLoop") {
      out->on = kStandInRunLoop;
    } else if (where != "thread") {
      Nan::ThrowTypeError("fire: on is 'thread' or 'runLoop'");
      return false;
    }
  }
  v8::Local<v8::Value> delegates = Option(options, "delegates");
  if (!delegates->IsUndefined()) {
    const std::string which = Text(delegates);
    if (which == "all") {
      out->delegates = kStandInAllDelegates;
    } else if (which != "last") {
      Nan::ThrowTypeError("fire: delegates is 'last' or 'all'");
      return false;
    }
  }
  out->threads = Int(Option(options, "threads"), 1);
  out->times = Int(Option(options, "times"), 1);
  if (out->on == kStandInRunLoop && out->times < 0) {
    Nan::ThrowTypeError("fire: a run-loop fire needs a count");
    return false;
  }
  return true;
}

// Takes a JSON text the stand-in made, and frees it.
v8::Local<v8::Value> ParseOwnedJson(Control& c, char* json) {
  v8::Local<v8::String> text = Nan::New(json).ToLocalChecked();
  c.StandInFreeText(json);
  Nan::JSON parser;
  return parser.Parse(text).ToLocalChecked();
}

// messages() -> [{to, msg, args}]
void Messages(const Info& info) {
  Control& c = Self(info);
  info.GetReturnValue().Set(ParseOwnedJson(c, c.StandInReadLog()));
}

// clearMessages()
void ClearMessages(const Info& info) { Self(info).StandInClearLog(); }

// setAnswer(message, answer)
void SetAnswer(const Info& info) {
  const std::string message = Text(info[0]);
  const int answer = Nan::To<bool>(info[1]).FromJust() ? 1 : 0;
  if (Self(info).StandInSetAnswer(message.c_str(), answer) != 0) {
    Nan::ThrowTypeError(("setAnswer: no answer to set for " + message).c_str());
  }
}

// fire(method, value = 0, options)
void Fire(const Info& info) {
  FireOptions o;
  if (!ReadFireOptions(info[2], &o)) return;
  const std::string method = Text(info[0]);
  const int64_t value = Nan::To<int64_t>(info[1]).FromMaybe(0);
  if (Self(info).StandInFireDravo(method.c_str(), value, o.on, o.threads,
                                  o.times, o.delegates) != 0) {
    Nan::ThrowTypeError(("fire: no delegate method " + method).c_str());
  }
}

// fireReverse([ip1, ip2, deviceName, pinCode], options): null or undefined
// is sent as nil; a Buffer as its bytes.
void FireReverse(const Info& info) {
  FireOptions o;
  if (!ReadFireOptions(info[1], &o)) return;
  std::string texts[4];
  const char* args[4] = {nullptr, nullptr, nullptr, nullptr};
  if (info[0]->IsArray()) {
    v8::Local<v8::Array> list = info[0].As<v8::Array>();
    for (uint32_t i = 0; i < 4; ++i) {
      v8::Local<v8::Value> v = Nan::Get(list, i).ToLocalChecked();
      if (v->IsNull() || v->IsUndefined()) continue;
      texts[i] =
          node::Buffer::HasInstance(v)
              ? std::string(node::Buffer::Data(v), node::Buffer::Length(v))
              : Text(v);
      args[i] = texts[i].c_str();
    }
  }
  Self(info).StandInFireReverse(args[0], args[1], args[2], args[3], o.on,
                                o.threads, o.times, o.delegates);
}

// waitFires(), stopFires(), pendingRunLoopFires()
void WaitFires(const Info& info) { Self(info).StandInWaitFires(); }
void StopFires(const Info& info) { Self(info).StandInStopFires(); }
void PendingRunLoopFires(const Info& info) {
  info.GetReturnValue().Set(Self(info).StandInPendingRunLoopFires());
}

// startTicker(intervalMs), ticks() -> [ms], now() -> ms
void StartTicker(const Info& info) {
  Self(info).StandInStartTicker(Int(info[0], 1));
}
void Ticks(const Info& info) {
  Control& c = Self(info);
  info.GetReturnValue().Set(ParseOwnedJson(c, c.StandInTickTimes()));
}
void Now(const Info& info) {
  info.GetReturnValue().Set(Self(info).StandInNowMs());
}

void* OpenLibrary(const std::string& folder, const char* name,
                  std::string* error) {
  const std::string file = folder + "/lib" + name + ".so";
  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (lib == nullptr) *error = dlerror();
  return lib;
}

// open(folder) -> control object over the stand-ins in folder.
void Open(const Info& info) {
  const std::string folder = Text(info[0]);
  std::string error;
  void* ZarvikMacSDK = OpenLibrary(folder, "ZarvikMacSDK", &error);
  void* QXDravo =
      ZarvikMacSDK ? OpenLibrary(folder, "QXDravo", &error) : nullptr;
  void* QXMouseControlModule =
      QXDravo ? OpenLibrary(folder, "QXMouseControlModule", &error) : nullptr;
  if (QXMouseControlModule == nullptr) {
    Nan::ThrowError(("cannot open the stand-in frameworks: " + error).c_str());
    return;
  }
  Control* c = new Control();  // lives as long as the process
#define CONTROL_LOOKUP(library, name, result, params)                   \
  c->name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  if (c->name == nullptr) {                                             \
    Nan::ThrowError("stand-in control " #name " is missing");           \
    return;                                                             \
  }
  STANDIN_FRAMEWORK_CONTROLS(CONTROL_LOOKUP)
#undef CONTROL_LOOKUP

  v8::Local<v8::External> data = Nan::New<v8::External>(c);
  v8::Local<v8::Object> control = Nan::New<v8::Object>();
  auto bind = [&](const char* name, Nan::FunctionCallback fn) {
    Nan::Set(control, Nan::New(name).ToLocalChecked(),
             Nan::GetFunction(Nan::New<v8::FunctionTemplate>(fn, data))
                 .ToLocalChecked());
  };
  bind("messages", Messages);
  bind("clearMessages", ClearMessages);
  bind("setAnswer", SetAnswer);
  bind("fire", Fire);
  bind("fireReverse", FireReverse);
  bind("waitFires", WaitFires);
  bind("stopFires", StopFires);
  bind("pendingRunLoopFires", PendingRunLoopFires);
  bind("startTicker", StartTicker);
  bind("ticks", Ticks);
  bind("now", Now);
  info.GetReturnValue().Set(control);
}

NAN_MODULE_INIT(Init) { Nan::SetMethod(target, "open", Open); }

}  // namespace

// The host's registration macro casts Init to its own register type.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
#endif
NODE_MODULE(frameworks_control, Init)
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

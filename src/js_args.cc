// Number, text and function conversions of handler arguments.
#include "js_args.h"

#include <cmath>
#include <limits>

namespace {

// JavaScript's number conversion; NaN when it throws.
double NumberArg(const JsArgs& info, int index) {
  Nan::TryCatch swallow;
  return Nan::To<double>(info[index])
      .FromMaybe(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

int32_t IntArg(const JsArgs& info, int index) {
  double t = std::trunc(NumberArg(info, index));
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return INT32_MIN;
  return static_cast<int32_t>(t);
}

uint32_t UnsignedArg(const JsArgs& info, int index) {
  double t = std::trunc(NumberArg(info, index));
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(t > -kLimit && t < kLimit)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t)));
}

uint16_t PortArg(const JsArgs& info, int index) {
  return static_cast<uint16_t>(static_cast<uint32_t>(IntArg(info, index)));
}

TextArg::TextArg(const JsArgs& info, int index) {
  Nan::TryCatch swallow;
  value_ = std::make_unique<v8::String::Utf8Value>(v8::Isolate::GetCurrent(),
                                                   info[index]);
  if (**value_ != nullptr) text_ = **value_;
}

std::string TextCopyArg(const JsArgs& info, int index) {
  TextArg text(info, index);
  return std::string(text.c_str());
}

Nan::Callback* CallbackArg(const JsArgs& info, int index) {
  v8::Local<v8::Value> value = info[index];
  if (!value->IsFunction()) return new Nan::Callback();
  return new Nan::Callback(value.As<v8::Function>());
}

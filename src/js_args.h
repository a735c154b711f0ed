// Argument conversions shared by the 59 handlers: by position, never
// throwing; a conversion that throws gives the kind's default.
#ifndef ZARVIK_JS_ARGS_H_
#define ZARVIK_JS_ARGS_H_

#include <nan.h>

#include <cstdint>
#include <memory>
#include <string>

using JsArgs = Nan::FunctionCallbackInfo<v8::Value>;

// Truncated toward zero; NaN and values outside int32 give -2147483648.
int32_t IntArg(const JsArgs& info, int index);
// Truncated, then modulo 2^32; NaN and magnitudes of 2^63 or more give 0.
uint32_t UnsignedArg(const JsArgs& info, int index);
// The low 16 bits of IntArg.
uint16_t PortArg(const JsArgs& info, int index);

// The argument's string conversion as NUL-terminated UTF-8, valid while the
// object lives; empty when the conversion throws (a symbol, say).
class TextArg {
 public:
  TextArg(const JsArgs& info, int index);
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;
  const char* c_str() const { return text_; }

 private:
  std::unique_ptr<v8::String::Utf8Value> value_;
  const char* text_ = "";
};

// The text up to its first NUL, copied.
std::string TextCopyArg(const JsArgs& info, int index);

// A new callback the library takes over. A value that is not a function
// gives an empty callback, which deliveries skip.
Nan::Callback* CallbackArg(const JsArgs& info, int index);

#endif  // ZARVIK_JS_ARGS_H_

// JsonWriter: a minimal JSON builder for the call log and the test control's
// recorded callbacks. Texts go out as hex, since SDK texts need not be UTF-8.
#ifndef ZARVIK_PLATFORM_SENDER_JSON_WRITER_H_
#define ZARVIK_PLATFORM_SENDER_JSON_WRITER_H_

#include <cstddef>
#include <cstring>
#include <string>

// Nothing of the stand-in's own is exported beside the entry points.
#pragma GCC visibility push(hidden)
namespace standin {

class JsonWriter {
 public:
  JsonWriter& Open(char bracket) {
    Separate();
    out_ += bracket;
    first_ = true;
    return *this;
  }
  JsonWriter& Close(char bracket) {
    out_ += bracket;
    first_ = false;
    return *this;
  }
  // Keys are our own ASCII names.
  JsonWriter& Key(const char* key) {
    Separate();
    out_ += '"';
    out_ += key;
    out_ += "\":";
    first_ = true;
    return *this;
  }
  JsonWriter& Int(long long value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
  }
  JsonWriter& Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
  }
  JsonWriter& Null() {
    Separate();
    out_ += "null";
    return *this;
  }
  JsonWriter& Name(const char* ascii) {
    Separate();
    out_ += '"';
    out_ += ascii;
    out_ += '"';
    return *this;
  }
  JsonWriter& Hex(const void* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    Separate();
    out_ += '"';
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      out_ += kDigits[bytes[i] >> 4];
      out_ += kDigits[bytes[i] & 15];
    }
    out_ += '"';
    return *this;
  }
  // JSON that another writer built.
  JsonWriter& Raw(const std::string& json) {
    Separate();
    out_ += json;
    return *this;
  }
  // A NUL-terminated text as hex of its bytes, or null.
  JsonWriter& Text(const char* text) {
    return text == nullptr ? Null() : Hex(text, std::strlen(text));
  }
  // A fixed field read up to its first NUL, never past the field.
  JsonWriter& Field(const char* field, size_t size) {
    const void* nul = std::memchr(field, 0, size);
    return Hex(field, nul ? static_cast<const char*>(nul) - field : size);
  }

  const std::string& str() const { return out_; }

 private:
  void Separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }

  std::string out_;
  bool first_ = true;
};

}  // namespace standin
#pragma GCC visibility pop

#endif  // ZARVIK_PLATFORM_SENDER_JSON_WRITER_H_

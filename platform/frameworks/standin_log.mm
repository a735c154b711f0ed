// The stand-ins' message log: every message in order with its arguments,
// handed to tests as JSON.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "standin.h"

namespace {

// Never destroyed: a framework thread may still report during exit.
struct Log {
  std::mutex mutex;
  std::vector<std::string> entries;
  std::map<const void*, std::string> names;
  std::map<std::string, int> counts;
};
Log& messageLog = *new Log();

std::string Quote(const char* text) {
  std::string out = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == '"' || *p == '\\') {
      out += '\\';
      out += static_cast<char>(*p);
    } else if (*p < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", *p);
      out += escaped;
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out + "\"";
}

}  // namespace

namespace standin {

std::string Text(NSString* text) {
  if (text == nil) return "null";
  const char* utf8 = [text UTF8String];
  return utf8 ? Quote(utf8) : "null";
}

std::string Int(long long value) { return std::to_string(value); }

std::string Unsigned(unsigned long long value) { return std::to_string(value); }

std::string Bool(BOOL value) { return value ? "true" : "false"; }

std::string Number(NSNumber* number) {
  if (number == nil) return "null";
  return "{\"number\":" + std::to_string([number longLongValue]) +
         ",\"type\":" + Quote([number objCType]) + "}";
}

std::string Name(id object) {
  std::lock_guard<std::mutex> lock(messageLog.mutex);
  auto found = messageLog.names.find(object);
  if (found != messageLog.names.end()) return found->second;
  std::string cls = object_getClassName(object);
  std::string name = cls + "#" + std::to_string(++messageLog.counts[cls]);
  messageLog.names[object] = name;
  return name;
}

std::string Object(id object) {
  return object == nil ? "null" : "{\"object\":" + Quote(Name(object).c_str()) + "}";
}

char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void Forget(id object) {
  std::lock_guard<std::mutex> lock(messageLog.mutex);
  messageLog.names.erase(object);
}

void Record(const std::string& receiver, const char* message,
            const std::vector<std::string>& args) {
  WarmUp();
  std::string entry =
      "{\"to\":" + Quote(receiver.c_str()) + ",\"msg\":" + Quote(message) + ",\"args\":[";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) entry += ",";
    entry += args[i];
  }
  entry += "]}";
  std::lock_guard<std::mutex> lock(messageLog.mutex);
  messageLog.entries.push_back(std::move(entry));
}

}  // namespace standin

extern "C" char* StandInReadLog(void) {
  std::lock_guard<std::mutex> lock(messageLog.mutex);
  std::string json = "[";
  for (size_t i = 0; i < messageLog.entries.size(); ++i) {
    if (i > 0) json += ",\n";
    json += messageLog.entries[i];
  }
  return standin::CopyText(json + "]");
}

extern "C" void StandInClearLog(void) {
  std::lock_guard<std::mutex> lock(messageLog.mutex);
  messageLog.entries.clear();
}

extern "C" void StandInFreeText(char* text) { std::free(text); }

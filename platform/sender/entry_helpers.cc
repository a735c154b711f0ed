// What the entry points share: argument lists, the common call shapes and
// the copy of a receiver record into the log.
#include <algorithm>

#include "entry_points.h"

namespace standin {

JsonWriter Args() {
  JsonWriter args;
  args.Open('[');
  return args;
}

const JsonWriter& End(JsonWriter& args) { return args.Close(']'); }

int32_t Handle(EntryId id, int32_t h, int32_t fallback) {
  JsonWriter args = Args();
  args.Int(h);
  return Call(id, End(args)).Finish(fallback);
}

int32_t HandleInt(EntryId id, int32_t h, long long value) {
  JsonWriter args = Args();
  args.Int(h).Int(value);
  return Call(id, End(args)).Finish(0);
}

int32_t HandleText(EntryId id, int32_t h, const char* text) {
  JsonWriter args = Args();
  args.Int(h).Text(text);
  return Call(id, End(args)).Finish(0);
}

int32_t NoArgs(EntryId id, int32_t fallback) {
  JsonWriter args = Args();
  return Call(id, End(args)).Finish(fallback);
}

bool AllZero(const void* data, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  return std::all_of(bytes, bytes + size, [](unsigned char b) { return !b; });
}

// All 156 bytes, and the fields as their bytes up to the NUL.
void ServerInfoArg(JsonWriter& args, const ServerInfo* info) {
  if (info == nullptr) {
    args.Null();
    return;
  }
  args.Open('{').Key("bytes").Hex(info, sizeof *info);
  args.Key("address").Field(info->address, sizeof info->address);
  args.Key("ip").Field(info->ip, sizeof info->ip);
  args.Key("port").Int(info->port);
  args.Key("name").Field(info->name, sizeof info->name);
  args.Key("ft").Int(info->ft).Close('}');
}

bool AutoReports() {
  State& state = Instance();
  std::lock_guard<std::mutex> lock(state.mu);
  return state.autoReports;
}

}  // namespace standin

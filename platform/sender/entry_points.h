// Declarations of the 43 exported entry points, and the helpers their
// definitions share to log arguments and return results.
#ifndef ZARVIK_PLATFORM_SENDER_ENTRY_POINTS_H_
#define ZARVIK_PLATFORM_SENDER_ENTRY_POINTS_H_

#include <cstddef>
#include <cstdint>

#include "json_writer.h"
#include "standin_state.h"
#include "win/sender_api.h"

// A variant built with -DSTANDIN_OMIT_<name> keeps the function but hides it,
// so looking the name up fails as with a library that lacks it. The probe
// turns "STANDIN_OMIT_<name> is defined as 1" into 1, anything else into 0.
#define STANDIN_CAT(a, b) STANDIN_CAT_(a, b)
#define STANDIN_CAT_(a, b) a##b
#define STANDIN_SECOND(a, b, ...) b
#define STANDIN_IS_PROBE(...) STANDIN_SECOND(__VA_ARGS__, 0, )
#define STANDIN_PROBE_1 ~, 1
#define STANDIN_OMITTED(name) \
  STANDIN_IS_PROBE(STANDIN_CAT(STANDIN_PROBE_, STANDIN_OMIT_##name))
#define STANDIN_VISIBILITY_0 __attribute__((visibility("default")))
#define STANDIN_VISIBILITY_1 __attribute__((visibility("hidden")))
#define STANDIN_DECLARE_ENTRY(name, result, params, handle) \
  STANDIN_CAT(STANDIN_VISIBILITY_, STANDIN_OMITTED(name))   \
  result ZARVIK_SDK_CALL name params;

extern "C" {
ZARVIK_SENDER_ENTRY_POINTS(STANDIN_DECLARE_ENTRY)
}

// Nothing of the stand-in's own is exported beside the entry points.
#pragma GCC visibility push(hidden)
namespace standin {

// An argument list under construction: "[" until End closes it.
JsonWriter Args();
const JsonWriter& End(JsonWriter& args);

// The common shapes: the handle alone, with a number, with a text.
int32_t Handle(EntryId id, int32_t h, int32_t fallback = 0);
int32_t HandleInt(EntryId id, int32_t h, long long value);
int32_t HandleText(EntryId id, int32_t h, const char* text);
int32_t NoArgs(EntryId id, int32_t fallback);

bool AllZero(const void* data, size_t size);
void ServerInfoArg(JsonWriter& args, const ServerInfo* info);

// Copies of state that an entry point acts on outside the lock.
bool AutoReports();

}  // namespace standin
#pragma GCC visibility pop

#endif  // ZARVIK_PLATFORM_SENDER_ENTRY_POINTS_H_

// The stand-in sender library's one state: settable results and delays, the
// played receiver network, the control manager and the ordered call log.
#ifndef ZARVIK_PLATFORM_SENDER_STANDIN_STATE_H_
#define ZARVIK_PLATFORM_SENDER_STANDIN_STATE_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "json_writer.h"
#include "win/sender_api.h"

// Nothing of the stand-in's own is exported beside the entry points.
#pragma GCC visibility push(hidden)
namespace standin {

enum EntryId {
#define STANDIN_ENTRY_ID(name, result, params, handle) k##name,
  ZARVIK_SENDER_ENTRY_POINTS(STANDIN_ENTRY_ID)
#undef STANDIN_ENTRY_ID
      kEntryCount
};

extern const char* const kEntryNames[kEntryCount];
int FindEntry(const char* name);  // -1 when no entry point has that name

struct State {
  std::mutex mu;  // guards everything below but fired
  std::optional<int32_t> results[kEntryCount];
  int32_t delays[kEntryCount] = {};
  const char* driverVersion = nullptr;      // interned: handed out, never freed
  std::optional<std::string> micphoneName;  // unset: a name per index
  bool micphoneWritesNothing = false;
  std::vector<WindowInfo> windows;
  std::vector<WindowInfo> asyncWindows;
  int32_t asyncCount = 0;
  std::vector<ServerInfo> receivers;
  bool autoReports = true;

  int32_t nextHandle = 1;
  int32_t controlManager = 0;
  const SenderCallbacks* callbacks = nullptr;
  const ReverseNotifyCallback* reverse = nullptr;

  std::vector<std::string> log;
  std::atomic<bool> quiet{false};    // no log entries
  std::vector<std::thread> threads;  // fire threads not yet joined
  std::atomic<int64_t> fired{0};
  // How long the first fired callbacks took to return, in microseconds, in
  // the order they returned; -1 in a slot not yet written. Without a lock,
  // so that floods of fires time the same as before.
  static constexpr uint32_t kMostTimed = 1024;
  std::atomic<int64_t> callbackMicros[kMostTimed];
  std::atomic<uint32_t> timed{0};
};

// Never destroyed: fire threads may still run while the process exits.
State& Instance();
// Settings and log back to their defaults; the caller holds mu.
void ResetLocked(State& state);
// A copy of the text that stays valid for the life of the process.
const char* Intern(const char* text);

// The defaults that play a small receiver network.
std::vector<ServerInfo> DefaultReceivers();
std::vector<WindowInfo> DefaultWindows();
ServerInfo ProbedReceiver(const ServerInfo& probe);
std::string DefaultMicphoneName(int32_t index);

// One entry-point call: logged at its start, with its delay and its set
// result taken in the same step.
class Call {
 public:
  Call(EntryId id, const JsonWriter& args);
  // Waits the delay, then gives the set result or the fallback.
  int32_t Finish(int32_t fallback) const;
  bool HasResult() const { return result_.has_value(); }

 private:
  std::optional<int32_t> result_;
  int32_t delay_ = 0;
};

bool OnMainThread();
long ThreadId();

}  // namespace standin
#pragma GCC visibility pop

#endif  // ZARVIK_PLATFORM_SENDER_STANDIN_STATE_H_

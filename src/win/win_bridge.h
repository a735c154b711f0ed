// What the Windows bridge's files share: the ten event contexts, the eight
// SDK callbacks, the ANSI conversions, detached worker threads and the icon
// writer.
#ifndef ZARVIK_WIN_WIN_BRIDGE_H_
#define ZARVIK_WIN_WIN_BRIDGE_H_

#include <functional>
#include <memory>
#include <mutex>

#include "event_context.h"
#include "sender_api.h"
#include "session_events.h"

// The receiver copy of the latest OnServerFound, owned by the context.
struct ServerFoundContext : EventContext {
  ServerFoundContext();
  std::mutex guard;
  ServerInfo* copy = nullptr;
};

// The latest reported window list. Deliveries read only these fields of a
// record, so the icon bytes stay with the icon writer.
struct WindowListContext : EventContext {
  struct Record {
    int32_t id;
    char title[sizeof(WindowInfo::title)];
    int32_t iconSize;
  };
  WindowListContext();
  std::mutex guard;
  Record records[kMaxWindows];
  int32_t count = 0;  // at most 50; 0 or less: no records
};

extern ValueEventContext& screenLockEvent;
extern ServerFoundContext& serverFoundEvent;
extern ValueEventContext& addMonitorEvent;
extern WindowListContext& windowListEvent;

// SDK callbacks, called on the sender library's threads.
void ZARVIK_SDK_CALL OnServerFound(ServerInfo* info);
void ZARVIK_SDK_CALL onCallEnd(int32_t error);
void ZARVIK_SDK_CALL OnFullscreen(SdkBool fullscreen);
void ZARVIK_SDK_CALL OnScreenLock(SdkBool locked);
void ZARVIK_SDK_CALL OnWindowList(WindowInfo* records, int32_t* count);
void ZARVIK_SDK_CALL OnHeartbeatLost(int32_t value);
void ZARVIK_SDK_CALL OnHeartbeatRecovered();
void ZARVIK_SDK_CALL OnReverseNotify(const char* ip1, const char* ip2,
                                     const char* name, const char* pin);

// A new NUL-terminated text in the ANSI code page; never null. Given lossy:
// without best-fit mapping, and *lossy tells whether a character could not
// be carried (or the conversion failed).
std::unique_ptr<char[]> Utf8ToAnsi(const char* text, bool* lossy = nullptr);
std::unique_ptr<char[]> WideToAnsi(const WCHAR* wide, bool* lossy = nullptr);

// Runs work on a new detached thread; false when none could be started.
bool StartDetached(std::function<void()> work);

// Has the icon files of one reported list written: folder, then each
// record's id, then ".png", holding its first iconSize bytes. Copies what
// it needs and returns, never waiting for the writer: under a flood of
// lists the oldest pending files give way. A list that cannot be copied,
// or that finds no room beside lists being copied, gets no files.
void WriteIconsLater(const char* folder, size_t folderSize,
                     const WindowInfo* records, int32_t n);

#endif  // ZARVIK_WIN_WIN_BRIDGE_H_

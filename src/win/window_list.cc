// The window list: direct and reported lists, the icon files written for
// each reported list, window choice, and deletion of icon files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "stdout_line.h"
#include "win_bridge.h"
#include "window_list_object.h"
#include "zarvik_project_lib.h"

namespace {

// The folder text before every icon file name, in the ANSI code page;
// replaced on the JavaScript thread, copied on the reporting thread. A
// folder the code page cannot carry names no folder: no file goes there.
std::mutex& iconFolderLock = *new std::mutex();
std::string& iconFolder = *new std::string();
bool iconFolderUsable = true;

void SetIconFolder(const char* folder) {
  bool lossy = false;
  std::unique_ptr<char[]> converted = Utf8ToAnsi(folder, &lossy);
  std::lock_guard<std::mutex> lock(iconFolderLock);
  iconFolder = converted.get();
  iconFolderUsable = !lossy;
}

// A copy of the held folder for one list, or null when no icon file may be
// written now (or memory is short). Freed with std::free.
char* IconFolderCopy(size_t* size) {
  std::lock_guard<std::mutex> lock(iconFolderLock);
  if (!iconFolderUsable) return nullptr;
  *size = iconFolder.size();
  auto* copy = static_cast<char*>(std::malloc(*size + 1));
  if (copy != nullptr) std::memcpy(copy, iconFolder.c_str(), *size + 1);
  return copy;
}

// One flushed line, formatted on the stack: the callback allocates nothing
// for its lines.
template <typename... Values>
void PrintLine(const char* format, Values... values) {
  char line[64];
  int size = std::snprintf(line, sizeof line, format, values...);
  if (size > 0) WriteLineBytes(line, static_cast<size_t>(size));
}

void DeliverWindowList(uv_async_t* handle) {
  Nan::HandleScope scope;
  auto& ctx = ContextOf<WindowListContext>(handle);
  v8::Local<v8::Object> list;
  {
    std::lock_guard<std::mutex> lock(ctx.guard);
    WriteLine("count is " + std::to_string(ctx.count) + ",title is " +
              WindowTitle(ctx.records[0]));
    list = NewWindowListObject(ctx.count, ctx.records);
  }
  CallStoredCallback(ctx, list);
}

}  // namespace

WindowListContext::WindowListContext() : EventContext(DeliverWindowList) {
  std::memset(records, 0, sizeof records);
}

void ZARVIK_SDK_CALL OnWindowList(WindowInfo* records, int32_t* count) {
  int32_t reported = count ? *count : 0;
  int32_t n = ClampWindowCount(reported);
  int32_t valid = records ? (n > 0 ? n : 0) : 0;

  size_t folderSize = 0;
  if (char* folder = IconFolderCopy(&folderSize)) {
    WriteIconsLater(folder, folderSize, records, valid);
    std::free(folder);
  }

  PrintLine("cur window count is %d\n", static_cast<int>(reported));
  for (int32_t i = 0; i < valid; ++i) {
    PrintLine("id = %d,icoSize is %d\n", static_cast<int>(records[i].id),
              static_cast<int>(records[i].iconSize));
  }

  PostSection post(windowListEvent);
  if (!post) return;
  {
    std::lock_guard<std::mutex> lock(windowListEvent.guard);
    windowListEvent.count = records || n <= 0 ? n : 0;
    for (int32_t i = 0; i < valid; ++i) {
      auto& to = windowListEvent.records[i];
      to.id = records[i].id;
      std::memcpy(to.title, records[i].title, sizeof to.title);
      to.iconSize = records[i].iconSize;
    }
  }
  post.Signal();
}

int ZarvikProjectLib::GetWindowList(WindowInfo** records, const char* folder) {
  SetIconFolder(folder);
  auto get = SDK_ENTRY(senderApi, ZarvikGetWindowList);
  return get ? get(senderApi->controlManager, records) : -1;
}

int ZarvikProjectLib::GetWindowCount() {
  auto get = SDK_ENTRY(senderApi, ZarvikGetWindowList);
  if (get == nullptr) return -1;
  auto* records =
      static_cast<WindowInfo*>(std::calloc(kMaxWindows, sizeof(WindowInfo)));
  if (records == nullptr) return -1;
  WindowInfo* pointers[kMaxWindows];
  for (int i = 0; i < kMaxWindows; ++i) pointers[i] = &records[i];
  int count = get(senderApi->controlManager, pointers);
  std::free(records);
  return count;
}

int ZarvikProjectLib::SelectWindow(int32_t windowId) {
  auto select = SDK_ENTRY(senderApi, ZarvikSelectWindow);
  return select ? select(senderApi->controlManager, windowId) : -1;
}

int ZarvikProjectLib::AsyncGetWindowList(const char* folder,
                                         Nan::Callback* onWindowList) {
  SetIconFolder(folder);
  RegisterEvent(windowListEvent, onWindowList);
  auto request = SDK_ENTRY(senderApi, ZarvikasyncWindowList);
  return request ? request(senderApi->controlManager) : -1;
}

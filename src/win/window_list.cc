// The window list: direct and reported lists, the icon files written for
// each reported list, window choice, and deletion of icon files.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "stdout_line.h"
#include "win_bridge.h"
#include "window_list_object.h"
#include "zarvik_project_lib.h"

namespace {

// The folder text before every icon file name; replaced on the JavaScript
// thread, copied on the reporting thread.
std::mutex& iconFolderLock = *new std::mutex();
std::string& iconFolder = *new std::string();

// Two lists reported close together may name the same files.
std::mutex& iconWriteLock = *new std::mutex();

void SetIconFolder(const char* folder) {
  std::lock_guard<std::mutex> lock(iconFolderLock);
  iconFolder = folder;
}

std::string IconFolder() {
  std::lock_guard<std::mutex> lock(iconFolderLock);
  return iconFolder;
}

struct IconFile {
  int32_t id;
  std::vector<unsigned char> bytes;
};

void WriteWindowIcons(const std::string& folder,
                      const std::vector<IconFile>& icons) {
  for (const IconFile& icon : icons) {
    std::string path = folder + std::to_string(icon.id) + ".png";
    std::lock_guard<std::mutex> lock(iconWriteLock);
    FILE* file = _fsopen(path.c_str(), "wb", _SH_DENYNO);
    if (file == nullptr) continue;  // nothing to write to or close
    WriteLine("create ico file " + path);
    if (!icon.bytes.empty()) {
      std::fwrite(icon.bytes.data(), 1, icon.bytes.size(), file);
    }
    std::fclose(file);
  }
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

  std::vector<IconFile> icons(valid);
  for (int32_t i = 0; i < valid; ++i) {
    const WindowInfo& record = records[i];
    icons[i].id = record.id;
    size_t size =
        record.iconSize > 0 ? static_cast<size_t>(record.iconSize) : 0;
    if (size > sizeof record.icon) size = sizeof record.icon;
    icons[i].bytes.assign(record.icon, record.icon + size);
  }
  std::string folder = IconFolder();
  // Shared with the writer, not copied once more into it.
  auto shared = std::make_shared<const std::vector<IconFile>>(std::move(icons));
  if (!StartDetached([folder, shared] { WriteWindowIcons(folder, *shared); })) {
    WriteWindowIcons(folder, *shared);  // no thread: better late than lost
  }

  WriteLine("cur window count is " + std::to_string(reported));
  for (int32_t i = 0; i < valid; ++i) {
    WriteLine("id = " + std::to_string(records[i].id) + ",icoSize is " +
              std::to_string(records[i].iconSize));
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
  SetIconFolder(Utf8ToAnsi(folder).get());
  RegisterEvent(windowListEvent, onWindowList);
  auto request = SDK_ENTRY(senderApi, ZarvikasyncWindowList);
  return request ? request(senderApi->controlManager) : -1;
}

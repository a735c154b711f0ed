// The Windows library object: finding and loading the sender library,
// its entry-point table and control manager, and DestroyControlManager.
#include <string>

#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

namespace {

constexpr DWORD kPathSize = 260;  // 259 characters and the NUL
const char kSdkSubfolder[] = "QXSDK\\windows\\lib_32";
const char kLibraryName[] = "zarvik_sender_wrapper.dll";

const SenderCallbacks kSenderCallbacks = {
    OnServerFound, onCallEnd,       OnFullscreen,         OnScreenLock,
    OnWindowList,  OnHeartbeatLost, OnHeartbeatRecovered, OnReverseNotify,
};

// Paths are found and loaded in UTF-16, so that a folder the ANSI code page
// cannot spell (a user folder in another script) still loads.
using WidePath = std::basic_string<WCHAR>;

WidePath Widen(const char* ascii) {
  WidePath wide;
  for (; *ascii != '\0'; ++ascii) wide += static_cast<WCHAR>(*ascii);
  return wide;
}

// The path lines print the ANSI form, as they did when the paths were read
// in ANSI: a character the code page lacks shows as its default character.
std::string AnsiText(const WidePath& path) {
  return WideToAnsi(path.c_str()).get();
}

// The folder the SDK folder lies under: the current directory for node and
// electron hosts (their executables live elsewhere), else the host's own.
// Empty when a path does not fit the buffer.
WidePath HostFolder() {
  WCHAR buffer[kPathSize] = {};
  DWORD length = GetModuleFileNameW(nullptr, buffer, kPathSize);
  if (length == 0 || length >= kPathSize) return WidePath();
  WidePath path(buffer, length);
  if (path.find(Widen("node.exe")) != WidePath::npos ||
      path.find(Widen("electron.exe")) != WidePath::npos) {
    length = GetCurrentDirectoryW(kPathSize, buffer);
    if (length == 0 || length >= kPathSize) return WidePath();
    return WidePath(buffer, length);
  }
  size_t slash = path.rfind(static_cast<WCHAR>('\\'));
  WidePath folder = slash == WidePath::npos ? path : path.substr(0, slash);
  WriteLine("cur_process_path is " + AnsiText(folder));
  return folder;
}

template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
  // Through a plain function type, as GetProcAddress's own type differs.
  return reinterpret_cast<Fn>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

ZarvikProjectLib* ZarvikProjectLib::GetInstance() {
  // Never destroyed: nothing of the SDK is torn down at exit.
  static ZarvikProjectLib* instance = new ZarvikProjectLib();
  return instance;
}

bool SenderApiTable::LoadSenderLibrary(uint32_t transMode,
                                       const char* logDirectory,
                                       Nan::Callback* onReverseNotify,
                                       bool* textHandedOver) {
  *textHandedOver = false;
  WriteLine("set transform mode is " + std::to_string(transMode));
  WidePath folder = HostFolder();
  WidePath sdkFolder = folder + static_cast<WCHAR>('\\') + Widen(kSdkSubfolder);
  bool fits = !folder.empty() && sdkFolder.size() < kPathSize;
  if (fits) {
    WriteLine("path = " + AnsiText(sdkFolder));
    SetDllDirectoryW(sdkFolder.c_str());
  }
  // Before loading, so the callback is held even when loading fails.
  RegisterEvent(reverseNotifyEvent, onReverseNotify);
  // A path that does not fit fails as a missing library does.
  HMODULE module = fits ? LoadLibraryW(Widen(kLibraryName).c_str()) : nullptr;
  WriteLine("dll = " + PointerText(module));
  if (module == nullptr) return false;

#define ZARVIK_SENDER_LOOKUP(name, result, params, handle) \
  name = Lookup<name##_fn>(module, #name);
  ZARVIK_SENDER_ENTRY_POINTS(ZARVIK_SENDER_LOOKUP)
#undef ZARVIK_SENDER_LOOKUP
  WriteLine("switch_transmode_fun = " +
            PointerText(reinterpret_cast<void*>(ZarvikSwitchTransMode)));

  if (controlManager == 0) {
    if (ZarvikCreateControlManagerIntf == nullptr) return false;
    *textHandedOver = true;
    controlManager = ZarvikCreateControlManagerIntf(
        &callbacks, transMode, logDirectory, &callbacks.OnReverseNotify);
    WriteLine("libHander = " + std::to_string(controlManager));
  }
  return controlManager != 0;
}

bool ZarvikProjectLib::InitQXSdk(uint32_t transMode, const char* logDirectory,
                                 Nan::Callback* onReverseNotify) {
  std::unique_ptr<char[]> text = Utf8ToAnsi(logDirectory);
  if (senderApi == nullptr) senderApi = new SenderApiTable(kSenderCallbacks);
  bool handedOver = false;
  bool loaded = senderApi->LoadSenderLibrary(transMode, text.get(),
                                             onReverseNotify, &handedOver);
  // The control manager may keep its log folder text for good.
  if (handedOver) text.release();
  if (!loaded) {
    // The library holds the callback blocks of a table with a manager.
    if (senderApi->controlManager == 0) {
      delete senderApi;
      senderApi = nullptr;
    }
    return false;
  }
  inited = true;
  return true;
}

void ZarvikProjectLib::DestroyControlManager() {
  WriteLine("addon DestroyControlManager function is called");
  auto destroy = SDK_ENTRY(senderApi, ZarvikDestoryControlManagerIntf);
  if (destroy == nullptr) return;
  destroy(senderApi->controlManager);
  senderApi->controlManager = 0;
}

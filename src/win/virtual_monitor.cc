// The virtual-monitor driver: entry points without the control-manager
// handle, three of them on detached workers.
#include <string>

#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

namespace {

// An 8-bit result, widened without sign: 255 stays 255.
int32_t Widen(uint8_t value) { return static_cast<int32_t>(value); }

// For the driver operations that answer one byte; the caller's withoutSdk
// when the entry point is missing.
template <class Fn>
int ByteResult(Fn fn, int withoutSdk) {
  return fn ? Widen(fn()) : withoutSdk;
}

}  // namespace

int ZarvikProjectLib::AddVirtualMonitor() {
  auto add = SDK_ENTRY(senderApi, ZarvikNewMonitor);
  if (add == nullptr) return 0;
  int32_t value = Widen(add());
  WriteLine("current add monitor get ret value is " + std::to_string(value));
  return value;
}

int ZarvikProjectLib::AsyncAddVirtualMonitor(Nan::Callback* onResult) {
  RegisterEvent(addMonitorEvent, onResult);
  auto add = SDK_ENTRY(senderApi, ZarvikNewMonitor);
  if (add == nullptr) return -1;
  bool started =
      StartDetached([add] { PostEvent(addMonitorEvent, Widen(add())); });
  return started ? 0 : -1;
}

int ZarvikProjectLib::RemoveVirtualMonitor() {
  return ByteResult(SDK_ENTRY(senderApi, ZarvikDelMonitor), 0);
}

int ZarvikProjectLib::GetVirtualMonitor() {
  auto echo = SDK_ENTRY(senderApi, ZarvikEchoTest);
  if (echo == nullptr) return -1;
  int32_t value = Widen(echo());
  WriteLine("get virtual monitor, get ret value is " + std::to_string(value));
  return value;
}

const char* ZarvikProjectLib::QueryDriverVersion() {
  auto query = SDK_ENTRY(senderApi, ZarvikQueryDriverVersion);
  if (query == nullptr) return nullptr;
  const char* version = query();
  WriteLine(std::string("query driver version, get ret value is ") +
            (version ? version : ""));
  return version;
}

int ZarvikProjectLib::AsyncQueryDriverVersion(Nan::Callback* callback) {
  std::unique_ptr<Nan::Callback> unused(callback);  // never called
  auto query = SDK_ENTRY(senderApi, ZarvikQueryDriverVersion);
  if (query == nullptr) return 0;
  StartDetached([query] {
    const char* version = query();
    WriteLine(std::string("driver version is ") + (version ? version : ""));
  });
  return 0;
}

int ZarvikProjectLib::ForceExtendMonitor() {
  WriteLine("ForceExtendMonitor");
  auto extend = SDK_ENTRY(senderApi, ZarvikForceExtendMonitor);
  if (extend == nullptr) return -1;
  int32_t value = extend();
  WriteLine("addon is extend monitor" + std::to_string(value));
  return value;
}

int ZarvikProjectLib::ForceRestoreMonitor() {
  auto restore = SDK_ENTRY(senderApi, ZarvikForceRestoreMonitor);
  return restore ? restore() : -1;
}

int ZarvikProjectLib::AsyncForceRestoreMonitor() {
  auto restore = SDK_ENTRY(senderApi, ZarvikForceRestoreMonitor);
  if (restore == nullptr) return -1;
  bool started = StartDetached([restore] {
    WriteLine("asyncForceRestoreMonitor thread get value is  " +
              std::to_string(restore()));
  });
  return started ? 0 : -1;
}

int ZarvikProjectLib::DetectIsOsSupported() {
  auto detect = SDK_ENTRY(senderApi, ZarvikDetectIsOsSupported);
  if (detect == nullptr) return 1;
  int32_t value = Widen(detect());
  WriteLine("detect win10, get ret value is " + std::to_string(value));
  return value;
}

int ZarvikProjectLib::EnableDriver() {
  return ByteResult(SDK_ENTRY(senderApi, ZarvikEnableDriver), 1);
}

int ZarvikProjectLib::DisableDriver() {
  return ByteResult(SDK_ENTRY(senderApi, ZarvikDisableDriver), 1);
}

int ZarvikProjectLib::InstallDriver() {
  return ByteResult(SDK_ENTRY(senderApi, ZarvikInstallDriver), 1);
}

int ZarvikProjectLib::UnInstallDriver() {
  return ByteResult(SDK_ENTRY(senderApi, ZarvikUnInstallDriver), 1);
}

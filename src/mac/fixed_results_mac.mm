// The methods with nothing to drive on macOS: fixed results, no message,
// no log line, no state; callbacks are released without being called.
#import "mac_bridge.h"

int ZarvikProjectLib::GetScreenCount() { return 1; }
int ZarvikProjectLib::SetScreen(int32_t) { return 0; }
int ZarvikProjectLib::GetAudioDeviceCount() { return 0; }
// The caller's buffer stays as it is: an empty name.
int ZarvikProjectLib::GetAudioDeviceName(int32_t, char*) { return 0; }
int ZarvikProjectLib::SelectAudioDevice(int32_t) { return 0; }
int ZarvikProjectLib::SelectWindow(int32_t) { return 0; }
int ZarvikProjectLib::GetWindowList(WindowInfo**, const char*) { return 0; }
void ZarvikProjectLib::DeleteIcoFile(const char*) {}
int ZarvikProjectLib::AsyncGetWindowList(const char*, Nan::Callback* onWindowList) {
  std::unique_ptr<Nan::Callback> unused(onWindowList);
  return 0;
}
int ZarvikProjectLib::AddVirtualMonitor() { return 0; }
int ZarvikProjectLib::AsyncAddVirtualMonitor(Nan::Callback* onResult) {
  std::unique_ptr<Nan::Callback> unused(onResult);
  return 0;
}
int ZarvikProjectLib::RemoveVirtualMonitor() { return 0; }
int ZarvikProjectLib::GetVirtualMonitor() { return 0; }
const char* ZarvikProjectLib::QueryDriverVersion() { return nullptr; }
int ZarvikProjectLib::DetectIsOsSupported() { return 0; }
int ZarvikProjectLib::EnableDriver() { return 0; }
int ZarvikProjectLib::DisableDriver() { return 0; }
int ZarvikProjectLib::InstallDriver() { return 0; }
int ZarvikProjectLib::UnInstallDriver() { return 0; }

// The methods that have no macOS counterpart at all answer the same way.
int ZarvikProjectLib::GetWindowCount() { return 0; }
int ZarvikProjectLib::SetLogPosition(int32_t, const char*) { return 0; }
int ZarvikProjectLib::ForceExtendMonitor() { return 0; }
int ZarvikProjectLib::ForceRestoreMonitor() { return 0; }
int ZarvikProjectLib::StopServerDetecting() { return 0; }
int ZarvikProjectLib::StartServerDetecting(Nan::Callback* onServerFound) {
  std::unique_ptr<Nan::Callback> unused(onServerFound);
  return 0;
}
int ZarvikProjectLib::FindConfigurationData(int32_t) { return 0; }
int ZarvikProjectLib::AsyncQueryDriverVersion(Nan::Callback* callback) {
  std::unique_ptr<Nan::Callback> unused(callback);
  return 0;
}
int ZarvikProjectLib::AsyncForceRestoreMonitor() { return 0; }
int ZarvikProjectLib::CreateMouseControlSession() { return 0; }
int ZarvikProjectLib::Probe(const char*, Nan::Callback* callback) {
  std::unique_ptr<Nan::Callback> unused(callback);
  return 0;
}

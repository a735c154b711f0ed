// The reverse channel of remote mouse control, and the device name.
#include <string>

#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

// The library reads the name during the call, as it does the device id
// that it gets straight from the caller; the converted copy ends with it.
int ZarvikProjectLib::InitReverse(const char* deviceId,
                                  const char* deviceName) {
  std::unique_ptr<char[]> name = Utf8ToAnsi(deviceName);
  WriteLine(std::string("addon InitReverse function recieve deviceId is ") +
            deviceId + " device name is " + name.get());
  auto init = SDK_ENTRY(senderApi, ZarvikInitReverse);
  return init ? init(senderApi->controlManager, deviceId, name.get()) : -1;
}

int ZarvikProjectLib::OpenReverse() {
  WriteLine("addon OpenReverse function is called");
  auto open = SDK_ENTRY(senderApi, ZarvikOpenReverse);
  return open ? open(senderApi->controlManager) : -1;
}

int ZarvikProjectLib::RegisterToReceiver(const char* receiverIp) {
  WriteLine(
      std::string("addon RegistertoRceiver function receive target ip is ") +
      receiverIp);
  auto reg = SDK_ENTRY(senderApi, ZarvikRegisterToReceiver);
  if (reg == nullptr) return -1;
  reg(senderApi->controlManager, receiverIp);
  return 0;
}

int ZarvikProjectLib::CloseReverse() {
  WriteLine("addon CloseReverse function is called");
  auto close = SDK_ENTRY(senderApi, ZarvikCloseReverse);
  if (close == nullptr) return -1;
  close(senderApi->controlManager);
  return 0;
}

void ZarvikProjectLib::RestDeviceName(const char* deviceName) {
  std::unique_ptr<char[]> name = Utf8ToAnsi(deviceName);
  WriteLine(
      std::string("addon RestDeviceName is called ,receive device name is ") +
      name.get());
  auto reset = SDK_ENTRY(senderApi, ZarvikRestDeviceName);
  if (reset != nullptr) reset(senderApi->controlManager, name.get());
}

// Nothing to open on Windows: the channel opens with OpenReverse.
int ZarvikProjectLib::OpenReverseChannel() { return 0; }
int ZarvikProjectLib::CreateMouseControlSession() { return 0; }

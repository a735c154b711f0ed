// The reverse channel, the device name and the AirPlay proxy on macOS:
// class messages only, the same before and after InitQXSdk.
#import "mac_bridge.h"

namespace {

// The receiver side listens for reverse-channel registrations here.
constexpr int kReverseRegisterPort = 8186;

}  // namespace

int ZarvikProjectLib::InitReverse(const char* deviceId, const char* deviceName) {
  @autoreleasepool {
    WriteLine(std::string("addon ------------- deviceId is ") + deviceId + ", deviceName is " +
              deviceName);
    NSString* idString = StringOf(deviceId);
    [QXMouseControlInterface CreateMouseControlSessionWithDeviceID:idString
                                                     andDeviceName:StringOf(deviceName)];
    return 0;
  }
}

int ZarvikProjectLib::OpenReverse() {
  @autoreleasepool {
    [QXMouseControlInterface OpenReverseChannel];
    return 0;
  }
}

int ZarvikProjectLib::OpenReverseChannel() {
  @autoreleasepool {
    [QXMouseControlInterface OpenReverseChannel];
    return 0;
  }
}

int ZarvikProjectLib::RegisterToReceiver(const char* receiverIp) {
  @autoreleasepool {
    [QXMouseControlInterface registertoReceiverWithIP:StringOf(receiverIp)
                                              andPort:kReverseRegisterPort];
    return 0;
  }
}

int ZarvikProjectLib::CloseReverse() {
  @autoreleasepool {
    [QXMouseControlInterface closeReverseChannel];
    [QXMouseControlInterface destorySession];
    return 0;
  }
}

void ZarvikProjectLib::RestDeviceName(const char* deviceName) {
  @autoreleasepool {
    [QXMouseControlInterface resetDeviceName:StringOf(deviceName)];
  }
}

int ZarvikProjectLib::StartConfigAirplayProxyConfiger(const char* config, const char* deviceName) {
  @autoreleasepool {
    NSString* configString = StringOf(config);
    [QXDravoInterface startConfigAirplayProxyConfiger:configString
                                       withDeviceName:StringOf(deviceName)];
    return 0;
  }
}

int ZarvikProjectLib::StartAirplayProxy() {
  @autoreleasepool {
    [QXDravoInterface startAirplayProxy];
    return 0;
  }
}

int ZarvikProjectLib::StopAirplayProxy() {
  @autoreleasepool {
    [QXDravoInterface stopAirplayProxy];
    return 0;
  }
}

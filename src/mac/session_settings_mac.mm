// Session stop, fullscreen, mirror, encode, heartbeat and key-frame
// settings on macOS, written into the configuration object and the
// session framework's settings objects.
#import "mac_bridge.h"

#include <cstdint>

namespace {

constexpr int kMirrorBitRate = 4000000;

// bitRate is in thousands; products beyond 32 bits stop at the nearest
// 32-bit limit rather than wrap.
int BitRateOf(int32_t thousands) {
  int64_t rate = static_cast<int64_t>(thousands) * 1000;
  if (rate > INT32_MAX) return INT32_MAX;
  if (rate < INT32_MIN) return INT32_MIN;
  return static_cast<int>(rate);
}

ZarvikOCConfiger* Configer(ZarvikProjectLibImpl* impl) { return impl ? impl->configer : nil; }

}  // namespace

int ZarvikProjectLib::StopZarvikSession() {
  @autoreleasepool {
    [QXDravoInterface destroySession];
    [QXDravoInterface enableLog:NO];
    return 0;
  }
}

int ZarvikProjectLib::SetMirrorMode(int32_t mode) {
  @autoreleasepool {
    ZarvikOCConfiger* configer = Configer(impl);
    if (configer == nil) return kNotSetUp;
    [[QXDravoInterface settingEncodeConfig] setBitRate:kMirrorBitRate];
    if (mode >= 1 && mode <= 3) {
      [[QXDravoInterface settingEncodeConfig] setFrameRateType:mode == 3 ? 4 : 3];
      [configer setSessionPlayMode:mode == 2 ? 1 : 0];
    }
    [QXDravoInterface updateConfig:configer];
    return 0;
  }
}

int ZarvikProjectLib::SetTransformMode(uint32_t transMode) {
  @autoreleasepool {
    ZarvikOCConfiger* configer = Configer(impl);
    if (configer == nil) return kNotSetUp;
    [configer setVideoTransferType:transMode];
    [configer setAudioTransferType:transMode];
    [QXDravoInterface updateConfig:configer];
    return 0;
  }
}

int ZarvikProjectLib::SelectImageQuality(int32_t quality) {
  @autoreleasepool {
    [[QXDravoInterface settingSessionConfig] setSessionPresentType:quality];
    return 0;
  }
}

int ZarvikProjectLib::RequestFullscreen() {
  @autoreleasepool {
    [QXDravoInterface setFullScreen:YES];
    return 0;
  }
}

int ZarvikProjectLib::ExitFullscreen() {
  @autoreleasepool {
    [QXDravoInterface setFullScreen:NO];
    return 0;
  }
}

int ZarvikProjectLib::SetSignallingTransferProtocalParams(int32_t heartbeatAttempts,
                                                          int32_t heartbeatInterval,
                                                          int32_t /*third*/) {
  @autoreleasepool {
    ZarvikOCConfiger* configer = Configer(impl);
    if (configer == nil) return kNotSetUp;
    [configer setHeartbeatAttemps:heartbeatAttempts];
    [configer setHeartbeatInterval:heartbeatInterval];
    [QXDravoInterface updateConfig:configer];
    return 0;
  }
}

int ZarvikProjectLib::StartHeartbeatMechanism() {
  @autoreleasepool {
    ZarvikOCConfiger* configer = Configer(impl);
    if (configer == nil) return kNotSetUp;
    [configer setUseHeartbeatFlag:YES];
    [QXDravoInterface updateConfig:configer];
    return 0;
  }
}

int ZarvikProjectLib::StopHeartbeatMechanism() {
  @autoreleasepool {
    ZarvikOCConfiger* configer = Configer(impl);
    if (configer == nil) return kNotSetUp;
    [configer setUseHeartbeatFlag:NO];
    [QXDravoInterface updateConfig:configer];
    return 0;
  }
}

void ZarvikProjectLib::EnableKeyFrameRequest() {
  @autoreleasepool {
    [QXDravoInterface enableKeyFrameRequest:YES andFrameDropMechanism:YES];
  }
}

void ZarvikProjectLib::DisableKeyFrameRequest() {
  @autoreleasepool {
    [QXDravoInterface enableKeyFrameRequest:NO andFrameDropMechanism:NO];
  }
}

int ZarvikProjectLib::CustomVideoEncodeProperty(int32_t frameRateType, int32_t bitRate,
                                                int32_t gop) {
  @autoreleasepool {
    ZarvikOCConfiger* configer = Configer(impl);
    if (configer == nil) return kNotSetUp;
    [configer setSessionPlayMode:0];
    [[QXDravoInterface settingEncodeConfig] setBitRate:BitRateOf(bitRate)];
    [[QXDravoInterface settingEncodeConfig] setGop:gop];
    // Passed on as it comes: the framework knows the types.
    [[QXDravoInterface settingEncodeConfig] setFrameRateType:frameRateType];
    [QXDravoInterface updateConfig:configer];
    return 0;
  }
}

void ZarvikProjectLib::DestroyControlManager() {
  WriteLine("addon DestroyControlManager function is called");
}

// macOS has no screen-lock event.
int ZarvikProjectLib::StartListenScreenLockEvent(Nan::Callback* onScreenLock) {
  std::unique_ptr<Nan::Callback> unused(onScreenLock);
  return 0;
}

// Stand-in ZarvikMacSDK: the configuration object and the log folder
// setting, each message recorded.
#import "ZarvikMacSDK.h"

#include "standin.h"

using standin::Record;

@implementation ZarvikOCConfiger

- (id)init {
  self = [super init];
  if (self != nil) Record(standin::Name(self), "init");
  return self;
}

- (void)dealloc {
  Record(standin::Name(self), "dealloc");
  standin::Forget(self);
  [ipAddress_ release];
  [password_ release];
  [super dealloc];
}

- (void)setIpAddress:(NSString*)ipAddress {
  Record(standin::Name(self), "setIpAddress:", {standin::Text(ipAddress)});
  [ipAddress_ release];
  ipAddress_ = [ipAddress copy];
}

- (NSString*)ipAddress {
  Record(standin::Name(self), "ipAddress");
  return ipAddress_;
}

- (void)setPort:(NSInteger)port {
  Record(standin::Name(self), "setPort:", {standin::Int(port)});
  port_ = port;
}

- (NSInteger)port {
  Record(standin::Name(self), "port");
  return port_;
}

- (void)setPassword:(NSString*)password {
  Record(standin::Name(self), "setPassword:", {standin::Text(password)});
  [password_ release];
  password_ = [password copy];
}

- (NSString*)password {
  Record(standin::Name(self), "password");
  return password_;
}

- (void)setVideoTransferType:(NSUInteger)type {
  Record(standin::Name(self), "setVideoTransferType:", {standin::Unsigned(type)});
}

- (void)setAudioTransferType:(NSUInteger)type {
  Record(standin::Name(self), "setAudioTransferType:", {standin::Unsigned(type)});
}

- (void)setSessionPlayMode:(NSInteger)mode {
  Record(standin::Name(self), "setSessionPlayMode:", {standin::Int(mode)});
}

- (void)setUseHeartbeatFlag:(BOOL)useHeartbeat {
  Record(standin::Name(self), "setUseHeartbeatFlag:", {standin::Bool(useHeartbeat)});
}

- (void)setHeartbeatAttemps:(int)attempts {
  Record(standin::Name(self), "setHeartbeatAttemps:", {standin::Int(attempts)});
}

- (void)setHeartbeatInterval:(int)interval {
  Record(standin::Name(self), "setHeartbeatInterval:", {standin::Int(interval)});
}

@end

@implementation XRVLog
+ (void)setLogDirectory:(NSString*)directory {
  Record("XRVLog", "setLogDirectory:", {standin::Text(directory)});
}
@end

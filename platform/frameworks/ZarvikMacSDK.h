// Stand-in ZarvikMacSDK's public header: the configuration object and the
// frameworks' log folder.
#ifndef ZARVIK_STANDIN_ZARVIK_MAC_SDK_H_
#define ZARVIK_STANDIN_ZARVIK_MAC_SDK_H_

#import <Foundation/Foundation.h>

// Declares the configuration object that a caller fills and hands to the session framework, and a
// class message for the log folder. Address, port and password are stored and can be read back;
// the other settings have setters only, so they show in the message log alone.
@interface ZarvikOCConfiger : NSObject {
  NSString* ipAddress_;
  NSInteger port_;
  NSString* password_;
}
- (void)setIpAddress:(NSString*)ipAddress;
- (NSString*)ipAddress;
- (void)setPort:(NSInteger)port;
- (NSInteger)port;
- (void)setPassword:(NSString*)password;
- (NSString*)password;
- (void)setVideoTransferType:(NSUInteger)type;
- (void)setAudioTransferType:(NSUInteger)type;
- (void)setSessionPlayMode:(NSInteger)mode;
- (void)setUseHeartbeatFlag:(BOOL)useHeartbeat;
- (void)setHeartbeatAttemps:(int)attempts;
- (void)setHeartbeatInterval:(int)interval;
@end

@interface XRVLog : NSObject
+ (void)setLogDirectory:(NSString*)directory;
@end

#endif  // ZARVIK_STANDIN_ZARVIK_MAC_SDK_H_

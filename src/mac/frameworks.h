// Our declarations of the three casting frameworks: the classes, class
// messages and delegate protocols that the macOS bridge uses, nothing more.
#ifndef ZARVIK_MAC_FRAMEWORKS_H_
#define ZARVIK_MAC_FRAMEWORKS_H_

#import <Foundation/Foundation.h>

// ZarvikMacSDK

// The session settings; they take effect with +[QXDravoInterface
// updateConfig:].
@interface ZarvikOCConfiger : NSObject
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
// The folder of the frameworks' own log files.
+ (void)setLogDirectory:(NSString*)directory;
@end

// QXDravo

@protocol QXDravoConnectHandler <NSObject>
@optional
- (void)dravoConnectStatus:(NSInteger)status;
- (void)dravoFullScreenStatus:(NSInteger)status;
- (void)dravoHeartbeatLostCount:(NSInteger)count;
- (void)dravoCtrlSessionConnRecovered;
@end

// What the objects of +settingEncodeConfig and +settingSessionConfig take;
// their classes are the framework's own.
@protocol QXDravoEncodeSettings <NSObject>
- (void)setBitRate:(int)bitRate;
- (void)setFrameRateType:(int)frameRateType;
- (void)setGop:(int)gop;
@end

@protocol QXDravoSessionSettings <NSObject>
- (void)setSessionPresentType:(NSInteger)presentType;
@end

@interface QXDravoInterface : NSObject
+ (void)enableLog:(BOOL)enable;
+ (void)initializeSDK;
+ (void)updateConfig:(ZarvikOCConfiger*)config;
// NB: the framework keeps the delegate; there is no message to drop it.
+ (void)addDelegate:(id<QXDravoConnectHandler>)delegate;
// NO: screen capture is refused.
+ (BOOL)checkScreenCapturePremission;
+ (void)setupConfigByIp:(NSString*)ip port:(NSNumber*)port password:(NSString*)password;
+ (void)createSession;
+ (void)destroySession;
+ (void)setFullScreen:(BOOL)fullScreen;
+ (void)enableKeyFrameRequest:(BOOL)keyFrameRequest andFrameDropMechanism:(BOOL)frameDrop;
+ (id<QXDravoEncodeSettings>)settingEncodeConfig;
+ (id<QXDravoSessionSettings>)settingSessionConfig;
+ (void)startConfigAirplayProxyConfiger:(NSString*)config withDeviceName:(NSString*)deviceName;
+ (void)startAirplayProxy;
+ (void)stopAirplayProxy;
@end

// QXMouseControlModule

@protocol QXReverseNotifyHandler <NSObject>
@required
- (void)MacReverseNotifyWithIP1:(NSString*)ip1
                         andIP2:(NSString*)ip2
                  andDeviceName:(NSString*)deviceName
                     andPINCode:(NSString*)pinCode;
@end

@interface QXMouseControlInterface : NSObject
+ (void)addDelegate:(id<QXReverseNotifyHandler>)delegate;
+ (void)OpenReverseChannel;
+ (void)closeReverseChannel;
+ (void)destorySession;
+ (void)CreateMouseControlSessionWithDeviceID:(NSString*)deviceId
                                andDeviceName:(NSString*)deviceName;
+ (void)registertoReceiverWithIP:(NSString*)ip andPort:(int)port;
+ (void)resetDeviceName:(NSString*)deviceName;
@end

#endif  // ZARVIK_MAC_FRAMEWORKS_H_

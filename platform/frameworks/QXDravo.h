// Stand-in QXDravo's public header: the session framework's class messages,
// its settings objects and its delegate protocol.
#ifndef ZARVIK_STANDIN_QXDRAVO_H_
#define ZARVIK_STANDIN_QXDRAVO_H_

#import <Foundation/Foundation.h>

#import "ZarvikMacSDK.h"

// Declares a session that is driven through class messages alone, so a caller holds no session
// object. Connection settings go in either as one ZarvikOCConfiger or as separate address, port
// and password, where the port is an NSNumber. Encoder and presentation settings are made on the
// objects that two of the messages return; a test can make these nil, and messages to nil do
// nothing. Status comes back through delegates, which may implement any subset of the optional
// methods.
@protocol QXDravoConnectHandler <NSObject>
@optional
- (void)dravoConnectStatus:(NSInteger)status;
- (void)dravoFullScreenStatus:(NSInteger)status;
- (void)dravoHeartbeatLostCount:(NSInteger)count;
- (void)dravoCtrlSessionConnRecovered;
@end

@interface QXDravoEncodeConfig : NSObject
- (void)setBitRate:(int)bitRate;
- (void)setFrameRateType:(int)frameRateType;
- (void)setGop:(int)gop;
@end

@interface QXDravoSessionConfig : NSObject
- (void)setSessionPresentType:(NSInteger)presentType;
@end

@interface QXDravoInterface : NSObject
+ (void)enableLog:(BOOL)enable;
+ (void)initializeSDK;
+ (void)updateConfig:(ZarvikOCConfiger*)config;
+ (void)addDelegate:(id<QXDravoConnectHandler>)delegate;
+ (BOOL)checkScreenCapturePremission;
+ (void)setupConfigByIp:(NSString*)ip port:(NSNumber*)port password:(NSString*)password;
+ (void)createSession;
+ (void)destroySession;
+ (void)setFullScreen:(BOOL)fullScreen;
+ (void)enableKeyFrameRequest:(BOOL)keyFrameRequest andFrameDropMechanism:(BOOL)frameDrop;
+ (QXDravoEncodeConfig*)settingEncodeConfig;
+ (QXDravoSessionConfig*)settingSessionConfig;
+ (void)startConfigAirplayProxyConfiger:(NSString*)config withDeviceName:(NSString*)deviceName;
+ (void)startAirplayProxy;
+ (void)stopAirplayProxy;
@end

#endif  // ZARVIK_STANDIN_QXDRAVO_H_

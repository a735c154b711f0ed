// Stand-in QXMouseControlModule's public header: the reverse channel's class
// messages and its delegate protocol.
#ifndef ZARVIK_STANDIN_QXMOUSE_CONTROL_MODULE_H_
#define ZARVIK_STANDIN_QXMOUSE_CONTROL_MODULE_H_

#import <Foundation/Foundation.h>

// Declares a reverse channel driven by class messages, which reports to its delegates through one
// required method carrying four strings, any of which may be nil. Objective-C finds methods by
// exact selector, so the spellings and mixed capitals here must match what callers send.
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

#endif  // ZARVIK_STANDIN_QXMOUSE_CONTROL_MODULE_H_

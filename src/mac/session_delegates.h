// The delegate classes that the frameworks report session events and
// reverse requests to; each method hands the event to ZarvikProjectLib.
#ifndef ZARVIK_MAC_SESSION_DELEGATES_H_
#define ZARVIK_MAC_SESSION_DELEGATES_H_

#import "frameworks.h"

@interface ZarvikSessionEventHandler : NSObject <QXDravoConnectHandler>
@end

// NB: the class bears the name of the protocol it adopts.
@interface QXReverseNotifyHandler : NSObject <QXReverseNotifyHandler>
@end

#endif  // ZARVIK_MAC_SESSION_DELEGATES_H_

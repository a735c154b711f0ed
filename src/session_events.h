// The six session event contexts both bridges post to, allocated at load and
// never freed: SDK and framework threads may post until the process exits.
#ifndef ZARVIK_SESSION_EVENTS_H_
#define ZARVIK_SESSION_EVENTS_H_

#include "event_context.h"

extern ValueEventContext& callEndEvent;
extern ValueEventContext& loginStatusEvent;
extern ValueEventContext& callUpdateEvent;
extern ReverseNotifyContext& reverseNotifyEvent;
extern ValueEventContext& heartbeatLostEvent;
extern ValueEventContext& heartbeatRecoveredEvent;

#endif  // ZARVIK_SESSION_EVENTS_H_

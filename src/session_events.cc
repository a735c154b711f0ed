// The session event contexts and the methods that only register a callback
// with one of them, the same in both bridges.
#include "session_events.h"

#include "zarvik_project_lib.h"

ValueEventContext& callEndEvent = *new ValueEventContext(DeliverInt);
ValueEventContext& loginStatusEvent = *new ValueEventContext(DeliverInt);
ValueEventContext& callUpdateEvent = *new ValueEventContext(DeliverBool);
ReverseNotifyContext& reverseNotifyEvent = *new ReverseNotifyContext();
ValueEventContext& heartbeatLostEvent = *new ValueEventContext(DeliverInt);
ValueEventContext& heartbeatRecoveredEvent = *new ValueEventContext(DeliverInt);

int ZarvikProjectLib::DetectOnCallUpdate(Nan::Callback* onCallUpdate) {
  RegisterEvent(callUpdateEvent, onCallUpdate);
  return 0;
}

int ZarvikProjectLib::DetectSessionHeartBeatLost(
    Nan::Callback* onHeartbeatLost) {
  RegisterEvent(heartbeatLostEvent, onHeartbeatLost);
  return 0;
}

int ZarvikProjectLib::DetectSessionHeartbeatRecovered(
    Nan::Callback* onHeartbeatRecovered) {
  RegisterEvent(heartbeatRecoveredEvent, onHeartbeatRecovered);
  return 0;
}

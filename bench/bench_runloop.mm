// Bench-only probe for the macOS build: how long work scheduled on the
// JavaScript thread's run loop waits before it runs (bench/binding.gyp).
#import <Foundation/Foundation.h>
#include <nan.h>
#include <uv.h>

#include <vector>

@interface BenchRunLoopProbe : NSObject
@end

namespace {
std::vector<double>& delays = *new std::vector<double>;
}  // namespace

@implementation BenchRunLoopProbe
- (void)fire:(NSTimer*)timer {
  NSNumber* scheduled = [timer userInfo];
  delays.push_back((uv_hrtime() - [scheduled unsignedLongLongValue]) / 1e3);
}
@end

namespace {

BenchRunLoopProbe* probe = nil;

// schedule(): a timer due now on this thread's run loop, default mode.
NAN_METHOD(Schedule) {
  (void)info;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  if (probe == nil) probe = [[BenchRunLoopProbe alloc] init];
  NSNumber* now = [NSNumber numberWithUnsignedLongLong:uv_hrtime()];
  [NSTimer scheduledTimerWithTimeInterval:0
                                   target:probe
                                 selector:@selector(fire:)
                                 userInfo:now
                                  repeats:NO];
  [pool drain];
}

// turn(): one pass of the run loop that does not wait, as the pump asks.
NAN_METHOD(Turn) {
  (void)info;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate date]];
  [pool drain];
}

// delays() -> microseconds from each schedule to its run, emptied.
NAN_METHOD(Delays) {
  v8::Local<v8::Array> out = Nan::New<v8::Array>();
  for (size_t i = 0; i < delays.size(); ++i) {
    Nan::Set(out, static_cast<uint32_t>(i), Nan::New<v8::Number>(delays[i]));
  }
  delays.clear();
  info.GetReturnValue().Set(out);
}

NAN_MODULE_INIT(Init) {
  Nan::SetMethod(target, "schedule", Schedule);
  Nan::SetMethod(target, "turn", Turn);
  Nan::SetMethod(target, "delays", Delays);
}

}  // namespace

NODE_MODULE(bench_runloop, Init)

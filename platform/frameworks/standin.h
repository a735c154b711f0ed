// What the three stand-in frameworks share: the message log and the way
// fires reach the delegates. Lives in libZarvikMacSDK.
#ifndef ZARVIK_STANDIN_H_
#define ZARVIK_STANDIN_H_

#import <Foundation/Foundation.h>

#include <functional>
#include <string>
#include <vector>

#include "standin_control.h"

namespace standin {

// One message argument as JSON.
STANDIN_EXPORT std::string Text(NSString* text);  // null for nil
STANDIN_EXPORT std::string Int(long long value);
STANDIN_EXPORT std::string Unsigned(unsigned long long value);
STANDIN_EXPORT std::string Bool(BOOL value);
// {"number": value, "type": objCType}
STANDIN_EXPORT std::string Number(NSNumber* number);
// "Class#n", n counting the objects of a class in the order first seen.
STANDIN_EXPORT std::string Name(id object);
// {"object": Name(object)}, or null for nil.
STANDIN_EXPORT std::string Object(id object);
// For dealloc: the address may be reused by a new object.
STANDIN_EXPORT void Forget(id object);

// Appends one message to the log. receiver: a class name, or Name(x).
STANDIN_EXPORT void Record(const std::string& receiver, const char* message,
                           const std::vector<std::string>& args = {});

// A copy for a control's caller, freed with StandInFreeText.
STANDIN_EXPORT char* CopyText(const std::string& text);

// Readies, once, the Foundation classes that fire threads, the pump thread
// and the JavaScript thread share (see standin_dispatch.mm).
STANDIN_EXPORT void WarmUp();

// Runs fire as a control asked (on, threads, times: see standin_control.h),
// each call in an autorelease pool of its own.
STANDIN_EXPORT void Dispatch(std::function<void()> fire, int on, int threads, int times);

// The delegates a fire calls: the last added, or all in the order added.
inline std::vector<id> Chosen(const std::vector<id>& added, int delegates) {
  if (delegates == kStandInAllDelegates || added.empty()) return added;
  return {added.back()};
}

}  // namespace standin

#endif  // ZARVIK_STANDIN_H_

// Builds the WindowListObject that getWindowList returns and the window
// list callback receives.
#ifndef ZARVIK_WINDOW_LIST_OBJECT_H_
#define ZARVIK_WINDOW_LIST_OBJECT_H_

#include <nan.h>

#include <cstring>
#include <string>

#include "zarvik_project_lib.h"

// The title up to its NUL, never past its 128 bytes.
inline std::string WindowTitle(const WindowInfo& record) {
  const char* end = static_cast<const char*>(
      std::memchr(record.title, '\0', sizeof record.title));
  return std::string(record.title,
                     end ? static_cast<size_t>(end - record.title)
                         : sizeof record.title);
}

// A reported count, at most the 50 records a list holds.
inline int32_t ClampWindowCount(int32_t count) {
  return count > kMaxWindows ? kMaxWindows : count;
}

// {windowCount, windowObjArray}; count is already clamped and reads that
// many of the records laid end to end (none when it is 0 or less).
v8::Local<v8::Object> NewWindowListObject(int32_t count,
                                          const WindowInfo* records);

#endif  // ZARVIK_WINDOW_LIST_OBJECT_H_

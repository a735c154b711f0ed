// Builds the WindowListObject that getWindowList returns and the window
// list callback receives.
#ifndef ZARVIK_WINDOW_LIST_OBJECT_H_
#define ZARVIK_WINDOW_LIST_OBJECT_H_

#include <nan.h>

#include <cstring>
#include <string>

#include "zarvik_project_lib.h"

// A record's title up to its NUL, never past the field.
template <class Record>
std::string WindowTitle(const Record& record) {
  const char* end = static_cast<const char*>(
      std::memchr(record.title, '\0', sizeof record.title));
  return std::string(record.title, end ? static_cast<size_t>(end - record.title)
                                       : sizeof record.title);
}

// A reported count, at most the 50 records a list holds.
inline int32_t ClampWindowCount(int32_t count) {
  return count > kMaxWindows ? kMaxWindows : count;
}

// {windowCount, windowObjArray}: count is already clamped and reads that
// many records laid end to end (none when it is 0 or less). Record is
// WindowInfo or any record with id, title and iconSize.
template <class Record>
v8::Local<v8::Object> NewWindowListObject(int32_t count,
                                          const Record* records) {
  v8::Local<v8::Object> result = Nan::New<v8::Object>();
  Nan::Set(result, Nan::New("windowCount").ToLocalChecked(),
           Nan::New<v8::Int32>(count));
  v8::Local<v8::Array> windows = Nan::New<v8::Array>();
  for (int32_t i = 0; i < count; ++i) {
    const Record& record = records[i];
    v8::Local<v8::Object> window = Nan::New<v8::Object>();
    Nan::Set(window, Nan::New("windowId").ToLocalChecked(),
             Nan::New<v8::Int32>(record.id));
    Nan::Set(window, Nan::New("windowTitle").ToLocalChecked(),
             Nan::New(WindowTitle(record)).FromMaybe(Nan::EmptyString()));
    Nan::Set(window, Nan::New("windowIconSize").ToLocalChecked(),
             Nan::New<v8::Int32>(record.iconSize));
    Nan::Set(windows, static_cast<uint32_t>(i), window);
  }
  Nan::Set(result, Nan::New("windowObjArray").ToLocalChecked(), windows);
  return result;
}

#endif  // ZARVIK_WINDOW_LIST_OBJECT_H_

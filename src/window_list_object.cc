// WindowListObject: windowCount and one {windowId, windowTitle,
// windowIconSize} per record, set in that order.
#include "window_list_object.h"

v8::Local<v8::Object> NewWindowListObject(int32_t count,
                                          const WindowInfo* records) {
  v8::Local<v8::Object> result = Nan::New<v8::Object>();
  Nan::Set(result, Nan::New("windowCount").ToLocalChecked(),
           Nan::New<v8::Int32>(count));
  v8::Local<v8::Array> windows = Nan::New<v8::Array>();
  for (int32_t i = 0; i < count; ++i) {
    const WindowInfo& record = records[i];
    v8::Local<v8::Object> window = Nan::New<v8::Object>();
    std::string title = WindowTitle(record);
    Nan::Set(window, Nan::New("windowId").ToLocalChecked(),
             Nan::New<v8::Int32>(record.id));
    Nan::Set(window, Nan::New("windowTitle").ToLocalChecked(),
             Nan::New(title).FromMaybe(Nan::EmptyString()));
    Nan::Set(window, Nan::New("windowIconSize").ToLocalChecked(),
             Nan::New<v8::Int32>(record.iconSize));
    Nan::Set(windows, static_cast<uint32_t>(i), window);
  }
  Nan::Set(result, Nan::New("windowObjArray").ToLocalChecked(), windows);
  return result;
}

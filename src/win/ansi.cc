// Utf8ToAnsi: UTF-8 to the system's ANSI code page, through UTF-16.
#include "win_bridge.h"

namespace {

// lossy null: the conversion as it always was (best fit included); else
// no best fit, and *lossy tells whether any character was not carried.
std::unique_ptr<char[]> Convert(const char* text, bool* lossy) {
  // Callers always need a text; a failed conversion gives an empty one.
  auto empty = [lossy] {
    if (lossy != nullptr) *lossy = true;
    std::unique_ptr<char[]> none(new char[1]);
    none[0] = '\0';
    return none;
  };
  if (lossy != nullptr) *lossy = false;
  int wideCount = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (wideCount <= 0) return empty();
  std::unique_ptr<WCHAR[]> wide(new WCHAR[wideCount]);
  if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.get(), wideCount) <= 0) {
    return empty();
  }
  DWORD flags = lossy != nullptr ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL usedDefault = FALSE;
  LPBOOL askDefault = lossy != nullptr ? &usedDefault : nullptr;
  int ansiCount = WideCharToMultiByte(CP_ACP, flags, wide.get(), -1, nullptr, 0,
                                      nullptr, askDefault);
  if (ansiCount <= 0) return empty();
  std::unique_ptr<char[]> ansi(new char[ansiCount]);
  if (WideCharToMultiByte(CP_ACP, flags, wide.get(), -1, ansi.get(), ansiCount,
                          nullptr, askDefault) <= 0) {
    return empty();
  }
  if (lossy != nullptr) *lossy = usedDefault != FALSE;
  return ansi;
}

}  // namespace

std::unique_ptr<char[]> Utf8ToAnsi(const char* text) {
  return Convert(text, nullptr);
}

std::unique_ptr<char[]> Utf8ToAnsi(const char* text, bool* lossy) {
  return Convert(text, lossy);
}

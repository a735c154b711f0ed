// Utf8ToAnsi and WideToAnsi: texts to the system's ANSI code page (UTF-8
// through UTF-16).
#include "win_bridge.h"

namespace {

// Callers always need a text; a failed conversion gives an empty one.
std::unique_ptr<char[]> Empty(bool* lossy) {
  if (lossy != nullptr) *lossy = true;
  std::unique_ptr<char[]> none(new char[1]);
  none[0] = '\0';
  return none;
}

}  // namespace

std::unique_ptr<char[]> WideToAnsi(const WCHAR* wide, bool* lossy) {
  // Asked whether anything was lost: no best fit, and the default
  // character's use reported.
  DWORD flags = lossy != nullptr ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL usedDefault = FALSE;
  LPBOOL askDefault = lossy != nullptr ? &usedDefault : nullptr;
  int ansiCount = WideCharToMultiByte(CP_ACP, flags, wide, -1, nullptr, 0,
                                      nullptr, askDefault);
  if (ansiCount <= 0) return Empty(lossy);
  std::unique_ptr<char[]> ansi(new char[ansiCount]);
  if (WideCharToMultiByte(CP_ACP, flags, wide, -1, ansi.get(), ansiCount,
                          nullptr, askDefault) <= 0) {
    return Empty(lossy);
  }
  if (lossy != nullptr) *lossy = usedDefault != FALSE;
  return ansi;
}

std::unique_ptr<char[]> Utf8ToAnsi(const char* text, bool* lossy) {
  int wideCount = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (wideCount <= 0) return Empty(lossy);
  std::unique_ptr<WCHAR[]> wide(new WCHAR[wideCount]);
  if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.get(), wideCount) <= 0) {
    return Empty(lossy);
  }
  return WideToAnsi(wide.get(), lossy);
}

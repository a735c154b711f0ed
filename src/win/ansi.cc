// Utf8ToAnsi: UTF-8 to the system's ANSI code page, through UTF-16.
#include "win_bridge.h"

std::unique_ptr<char[]> Utf8ToAnsi(const char* text) {
  // Callers always need a text; a failed conversion gives an empty one.
  auto empty = [] {
    std::unique_ptr<char[]> none(new char[1]);
    none[0] = '\0';
    return none;
  };
  int wideCount = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (wideCount <= 0) return empty();
  std::unique_ptr<WCHAR[]> wide(new WCHAR[wideCount]);
  if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.get(), wideCount) <= 0) {
    return empty();
  }
  int ansiCount = WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, nullptr, 0,
                                      nullptr, nullptr);
  if (ansiCount <= 0) return empty();
  std::unique_ptr<char[]> ansi(new char[ansiCount]);
  if (WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, ansi.get(), ansiCount,
                          nullptr, nullptr) <= 0) {
    return empty();
  }
  return ansi;
}

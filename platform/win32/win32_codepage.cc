// MultiByteToWideChar and WideCharToMultiByte for UTF-8 and the ANSI code
// page, which here is always Windows-1252. Stateless, so safe on any thread.
#include <climits>
#include <cstring>

#include "win32_layer.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F; the five undefined ones map to the C1
// controls of the same value, as Windows maps them.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == 1252; }

// The 1252 byte for a character, or -1 when the code page lacks it.
int To1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh1252[i] == c) return 0x80 + i;
  }
  return -1;
}

// Decodes one character of s[0..n) and sets *used to the bytes taken. An
// ill-formed sequence gives U+FFFD for its longest valid prefix (at least one
// byte), so the text after it survives.
char32_t DecodeUtf8(const unsigned char* s, size_t n, size_t* used) {
  unsigned char b = s[0];
  *used = 1;
  if (b < 0x80) return b;
  int more;
  char32_t c;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the next byte
  if (b >= 0xC2 && b <= 0xDF) {
    more = 1, c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    more = 2, c = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    more = 3, c = b & 0x07;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return kReplacement;
  }
  for (int i = 1; i <= more; ++i) {
    if (static_cast<size_t>(i) >= n || s[i] < lo || s[i] > hi) {
      return kReplacement;
    }
    c = (c << 6) | (s[i] & 0x3F);
    *used = i + 1;
    lo = 0x80, hi = 0xBF;
  }
  return c;
}

// One character of UTF-16; a lone surrogate becomes U+FFFD.
char32_t DecodeUtf16(const WCHAR* s, size_t n, size_t* used) {
  char16_t u = s[0];
  *used = 1;
  if (u < 0xD800 || u > 0xDFFF) return u;
  if (u <= 0xDBFF && n > 1 && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
    *used = 2;
    return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
           (s[1] - 0xDC00);
  }
  return kReplacement;
}

// Output with the Windows rules: capacity 0 only counts; a result larger
// than the capacity fails instead of truncating.
template <typename T>
class Output {
 public:
  Output(T* out, int capacity) : out_(out), capacity_(capacity) {}
  void Put(T unit) {
    if (count_ < capacity_) out_[count_] = unit;
    ++count_;
  }
  int Result() const {
    if (count_ > INT_MAX) return 0;
    if (capacity_ == 0) return static_cast<int>(count_);
    return count_ <= capacity_ ? static_cast<int>(count_) : 0;
  }

 private:
  T* out_;
  long long capacity_;
  long long count_ = 0;
};

void PutUtf16(char32_t c, Output<WCHAR>* out) {
  if (c < 0x10000) {
    out->Put(static_cast<WCHAR>(c));
  } else {
    c -= 0x10000;
    out->Put(static_cast<WCHAR>(0xD800 + (c >> 10)));
    out->Put(static_cast<WCHAR>(0xDC00 + (c & 0x3FF)));
  }
}

void PutUtf8(char32_t c, Output<char>* out) {
  auto put = [out](char32_t byte) { out->Put(static_cast<char>(byte)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6)), put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12)), put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18)), put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F)), put(0x80 | (c & 0x3F));
  }
}

size_t WideLength(const WCHAR* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

}  // namespace

// Flags are not examined: the bridge passes 0, and with 0 ill-formed input
// is replaced, not refused.
int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, LPCCH multiByte,
                        int multiByteCount, LPWSTR wide, int wideCount) {
  if (codePage != CP_UTF8 && !IsAnsi(codePage)) return 0;
  if (multiByte == nullptr || multiByteCount == 0 || multiByteCount < -1 ||
      wideCount < 0 || (wide == nullptr && wideCount > 0)) {
    return 0;
  }
  auto in = reinterpret_cast<const unsigned char*>(multiByte);
  size_t n = multiByteCount == -1 ? std::strlen(multiByte) + 1
                                  : static_cast<size_t>(multiByteCount);
  Output<WCHAR> out(wide, wideCount);
  for (size_t i = 0; i < n;) {
    if (codePage == CP_UTF8) {
      size_t used;
      PutUtf16(DecodeUtf8(in + i, n - i, &used), &out);
      i += used;
    } else {
      unsigned char b = in[i++];
      out.Put(b >= 0x80 && b < 0xA0 ? kHigh1252[b - 0x80] : b);
    }
  }
  return out.Result();
}

// Flags are not examined: Windows-1252 here has no best-fit mapping, so
// WC_NO_BEST_FIT_CHARS changes nothing.
int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWCH wide,
                        int wideCount, LPSTR multiByte, int multiByteCount,
                        LPCCH defaultChar, LPBOOL usedDefaultChar) {
  bool utf8 = codePage == CP_UTF8;
  if (!utf8 && !IsAnsi(codePage)) return 0;
  // As on Windows, UTF-8 has no default character to ask about.
  if (utf8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) return 0;
  if (wide == nullptr || wideCount == 0 || wideCount < -1 ||
      multiByteCount < 0 || (multiByte == nullptr && multiByteCount > 0)) {
    return 0;
  }
  size_t n =
      wideCount == -1 ? WideLength(wide) + 1 : static_cast<size_t>(wideCount);
  char fallback = defaultChar != nullptr ? defaultChar[0] : '?';
  if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
  Output<char> out(multiByte, multiByteCount);
  for (size_t i = 0; i < n;) {
    size_t used;
    char32_t c = DecodeUtf16(wide + i, n - i, &used);
    i += used;
    if (utf8) {
      PutUtf8(c, &out);
      continue;
    }
    int byte = To1252(c);
    if (byte < 0) {
      byte = static_cast<unsigned char>(fallback);
      if (usedDefaultChar != nullptr) *usedDefaultChar = TRUE;
    }
    out.Put(static_cast<char>(byte));
  }
  return out.Result();
}

// Unit tests of the Win32 layer's code page conversions: UTF-8, UTF-16 and
// Windows-1252 as the ANSI code page.
#include <gtest/gtest.h>

#include <string>

#include "win32_layer.h"

namespace {

// Converts with the size query first, as callers do; both calls must agree.
std::u16string Widen(UINT codePage, const std::string& bytes, int count) {
  int size = MultiByteToWideChar(codePage, 0, bytes.data(), count, nullptr, 0);
  std::u16string wide(size, u'#');
  EXPECT_EQ(
      MultiByteToWideChar(codePage, 0, bytes.data(), count, &wide[0], size),
      size);
  return wide;
}

std::string Narrow(UINT codePage, const std::u16string& wide, int count,
                   const char* defaultChar = nullptr,
                   BOOL* usedDefault = nullptr) {
  int size = WideCharToMultiByte(codePage, 0, wide.data(), count, nullptr, 0,
                                 defaultChar, usedDefault);
  std::string bytes(size, '#');
  EXPECT_EQ(WideCharToMultiByte(codePage, 0, wide.data(), count, &bytes[0],
                                size, defaultChar, usedDefault),
            size);
  return bytes;
}

std::u16string Utf8ToWide(const std::string& bytes) {
  return Widen(CP_UTF8, bytes, static_cast<int>(bytes.size()));
}

TEST(CodepageTest, Utf8BecomesUtf16WithReplacements) {
  const char16_t r = 0xFFFD;
  const struct {
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {"B\xC3\xBCro", u"B\u00FCro"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\x80", {r}},
      {"a\xE2\x82", {u'a', r}},  // cut short: one replacement
      {"\xE2\x82"
       "a",
       {r, u'a'}},
      {"\xC0\xAF", {r, r}},                // overlong
      {"\xED\xA0\x80", {r, r, r}},         // an encoded surrogate
      {"\xF4\x90\x80\x80", {r, r, r, r}},  // above U+10FFFF
      {"\xF5z", {r, u'z'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
}

TEST(CodepageTest, AnsiIsWindows1252) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::u16string wide = Widen(CP_ACP, all, -1);
  ASSERT_EQ(wide.size(), 256u);
  const struct {
    unsigned char byte;
    char16_t unit;
  } points[] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x81, 0x81}, {0x8A, 0x0160},
                {0x8D, 0x8D}, {0x8F, 0x8F},   {0x90, 0x90}, {0x99, 0x2122},
                {0x9D, 0x9D}, {0x9F, 0x0178}, {0xA0, 0xA0}, {0xFC, 0xFC}};
  for (const auto& p : points) EXPECT_EQ(wide[p.byte - 1], p.unit) << p.byte;
  BOOL used = TRUE;
  EXPECT_EQ(Narrow(CP_ACP, wide, -1, nullptr, &used), all + '\0');
  EXPECT_FALSE(used);
}

TEST(CodepageTest, AnsiLacksMostCharacters) {
  const struct {
    std::u16string wide;
    const char* defaultChar;
    std::string ansi;
    BOOL used;
  } cases[] = {
      {u"B\u00FCro\u20AC", nullptr, "B\xFCro\x80", FALSE},
      {u"a\u65E5b", nullptr, "a?b", TRUE},
      {u"a\u65E5b", "*", "a*b", TRUE},
      {{0xD83D, 0xDE00}, nullptr, "?", TRUE},  // one character, one '?'
      {{0xD800, u'x'}, nullptr, "?x", TRUE},   // a lone surrogate
      {u"\u0080", nullptr, "?", TRUE},
  };
  for (const auto& c : cases) {
    BOOL used = !c.used;
    EXPECT_EQ(Narrow(CP_ACP, c.wide, static_cast<int>(c.wide.size()),
                     c.defaultChar, &used),
              c.ansi);
    EXPECT_EQ(used, c.used) << c.ansi;
  }
}

TEST(CodepageTest, Utf16BecomesUtf8) {
  const struct {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {u"B\u00FCro", "B\xC3\xBCro"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {{0xDC00}, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(CP_UTF8, c.wide, static_cast<int>(c.wide.size())), c.utf8);
  }
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"x", 1, out, 8, "?", nullptr), 0)
      << "UTF-8 takes no default character";
}

// The road from UTF-8 to ANSI with NUL-terminated texts.
TEST(CodepageTest, TerminatedTextsCountTheirNul) {
  std::u16string wide = Widen(CP_UTF8, "B\xC3\xBCro", -1);
  EXPECT_EQ(wide, std::u16string(u"B\u00FCro\0", 5));
  EXPECT_EQ(Narrow(CP_ACP, wide, -1), std::string("B\xFCro\0", 5));
  EXPECT_EQ(Narrow(CP_UTF8, u"\u00FC", -1), std::string("\xC3\xBC\0", 3));
}

TEST(CodepageTest, TooSmallBufferFails) {
  WCHAR wide[4];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 4), 4);
  char bytes[4];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a\u00FC", 2, bytes, 2, nullptr,
                                nullptr),
            0);
  EXPECT_EQ(
      WideCharToMultiByte(CP_ACP, 0, u"abc", -1, bytes, 3, nullptr, nullptr),
      0);
}

TEST(CodepageTest, BadArgumentsFail) {
  WCHAR wide[4];
  char bytes[4];
  EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", -2, wide, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, wide, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 4), 0);
  EXPECT_EQ(WideCharToMultiByte(437, 0, u"a", 1, bytes, 4, nullptr, nullptr),
            0);
  EXPECT_EQ(
      WideCharToMultiByte(CP_ACP, 0, nullptr, 1, bytes, 4, nullptr, nullptr),
      0);
  EXPECT_EQ(
      WideCharToMultiByte(CP_ACP, 0, u"a", 1, bytes, -1, nullptr, nullptr), 0);
}

}  // namespace

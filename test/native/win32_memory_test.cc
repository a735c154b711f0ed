// Unit tests of the Win32 layer's VirtualAlloc and VirtualFree.
#include <gtest/gtest.h>

#include <cstring>

#include "win32_layer.h"

namespace {

TEST(MemoryTest, RegionIsZeroFilledWritableAndReleasedOnce) {
  const size_t size = 3 * 65536 + 17;
  auto* region = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region[0], 0);
  EXPECT_EQ(region[size - 1], 0);
  std::memset(region, 0x5a, size);
  EXPECT_FALSE(VirtualFree(region + 4096, 0, MEM_RELEASE));  // not its start
  EXPECT_FALSE(VirtualFree(region, size, MEM_RELEASE));      // size not 0
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(region, 0, MEM_RELEASE));
}

TEST(MemoryTest, UnsupportedRequestsFail) {
  const DWORD both = MEM_COMMIT | MEM_RESERVE;
  int here = 0;
  EXPECT_EQ(VirtualAlloc(nullptr, 0, both, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(&here, 4096, both, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, both, 0x02), nullptr);
  EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE));
}

}  // namespace

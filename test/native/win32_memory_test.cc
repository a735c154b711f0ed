// Unit tests of the Win32 layer's VirtualAlloc and VirtualFree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "win32_layer.h"

namespace {

// The process's address space in kB, read without allocating.
long VmSizeKb() {
  char text[8192] = {};
  int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) return -1;
  ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  const char* at = n > 0 ? std::strstr(text, "VmSize:") : nullptr;
  return at ? std::strtol(at + 7, nullptr, 10) : -1;
}

// The protection of the mapping that holds address, as /proc shows it.
std::string Protection(const void* address) {
  std::ifstream maps("/proc/self/maps");
  auto at = reinterpret_cast<uintptr_t>(address);
  for (std::string line; std::getline(maps, line);) {
    uintptr_t start = 0, end = 0;
    char protection[5] = {};
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %4s", &start, &end,
                    protection) == 3 &&
        start <= at && at < end) {
      return protection;
    }
  }
  return "";
}

// Each region takes whole 64 KB granules from a granule's start, as on
// Windows; the pages past the size asked for are reserved, not committed,
// so touching them faults.
TEST(MemoryTest, RegionsReserveWholeGranules) {
  const struct {
    size_t size, committed, reserved;
  } cases[] = {
      {1, 4096, 65536},
      {65536, 65536, 65536},
      {65537, 69632, 131072},
      {3 * 65536 + 17, 3 * 65536 + 4096, 4 * 65536},
  };
  for (const auto& c : cases) {
    long before = VmSizeKb();
    auto* region = static_cast<char*>(VirtualAlloc(
        nullptr, c.size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    long after = VmSizeKb();
    ASSERT_NE(region, nullptr) << c.size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(region) % 65536, 0u) << c.size;
    EXPECT_EQ(after - before, static_cast<long>(c.reserved / 1024)) << c.size;
    std::memset(region, 1, c.committed);
    EXPECT_EQ(Protection(region), "rw-p") << c.size;
    if (c.committed < c.reserved) {
      EXPECT_EQ(Protection(region + c.committed), "---p") << c.size;
    }
    EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
    EXPECT_EQ(VmSizeKb(), before) << c.size;
  }
}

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

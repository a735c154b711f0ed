// Unit tests of the Win32 layer's threads: _beginthreadex and CloseHandle.
#include <gtest/gtest.h>

#include <future>

#include "win32_layer.h"

namespace {

// The routine runs with its argument and may outlive its closed handle.
TEST(ThreadTest, ThreadRunsOnAfterItsHandleIsClosed) {
  // Static: nothing here can wait for the thread to be gone.
  static struct Shared {
    std::promise<void> gate;
    std::future<void> opened = gate.get_future();
    std::promise<int> result;
  } shared;
  std::future<int> result = shared.result.get_future();
  auto routine = [](void* arg) -> unsigned {
    auto* s = static_cast<Shared*>(arg);
    s->opened.wait();
    s->result.set_value(42);
    return 0;
  };
  unsigned id = 0;
  uintptr_t handle = _beginthreadex(nullptr, 0, routine, &shared, 0, &id);
  ASSERT_NE(handle, 0u);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(handle)));
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(handle)));
  shared.gate.set_value();
  EXPECT_EQ(result.get(), 42);
}

TEST(ThreadTest, BadRequestsFail) {
  EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
  auto idle = [](void*) -> unsigned { return 0; };
  EXPECT_EQ(_beginthreadex(nullptr, 0, idle, nullptr, 0x4, nullptr), 0u);
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x1234567)));
}

}  // namespace

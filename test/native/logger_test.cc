// Units of the Logger: line format, level names, timestamp, the 1,023-byte
// message limit, replaced sinks and lines written by several threads at once.
#include "logger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The clock the Logger reads: this definition takes the place of the C
// library's, so each test sets the time it needs (0: the real clock).
namespace {
std::time_t fixedNow = 0;
}
extern "C" std::time_t time(std::time_t* out) {
  std::time_t now = fixedNow;
  if (now == 0) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    now = ts.tv_sec;
  }
  if (out) *out = now;
  return now;
}

namespace {

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { UseZone("UTC0"); }
  void TearDown() override { fixedNow = 0; }

  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  // What the calls in body write to standard output.
  template <class Body>
  static std::string Output(Body body) {
    ::testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
};

constexpr std::time_t kMidnight2025 = 1735689600;  // 2025-01-01 00:00:00 UTC
constexpr std::time_t kMarch2024 = 1709629503;     // 2024-03-05 09:05:03 UTC

TEST_F(LoggerTest, SessionStatusLineWithAnyContext) {
  fixedNow = kMarch2024;
  const std::string expected =
      "[2024/3/5 9:5:3] [DEBUG]:/src/mac/session.mm(447): "
      "OnZarvikSessionStatus status:3\n";
  int someContext = 0;
  for (void* context :
       {static_cast<void*>(nullptr), static_cast<void*>(&someContext),
        reinterpret_cast<void*>(~uintptr_t{0})}) {
    EXPECT_EQ(Output([&] {
                LogMessage(context, 5,
                           "%s(%d): OnZarvikSessionStatus status:%d",
                           "/src/mac/session.mm", 447, 3);
              }),
              expected);
  }
}

TEST_F(LoggerTest, LevelNames) {
  fixedNow = kMidnight2025;
  const char* const names[] = {"NOUSE", "CRIT",  "ERROR",  "WARN",
                               "INFO",  "DEBUG", "DETAIL", ""};
  for (uint32_t level = 0; level < 8; ++level) {
    EXPECT_EQ(Output([&] { LogPrintf(level, "m"); }),
              "[2025/1/1 0:0:0] [" + std::string(names[level]) + "]:m\n")
        << "level " << level;
  }
}

TEST_F(LoggerTest, LevelsPastTheTableDoNotCrash) {
  for (uint32_t level : {8u, 255u, 0xffffffffu}) {
    EXPECT_NE(Output([&] { LogPrintf(level, "m"); }).find("]:m\n"),
              std::string::npos);
  }
}

TEST_F(LoggerTest, TimestampIsLocalTimeWithoutPadding) {
  fixedNow = kMarch2024;
  UseZone("XYZ-14");  // fourteen hours east of UTC: 23:05:03 the same day
  EXPECT_EQ(Output([] { LogPrintf(4, "x"); }), "[2024/3/5 23:5:3] [INFO]:x\n");
  UseZone("XYZ+10");  // ten hours west: the day before
  EXPECT_EQ(Output([] { LogPrintf(4, "x"); }), "[2024/3/4 23:5:3] [INFO]:x\n");
}

TEST_F(LoggerTest, MessageIsCutAfter1023Bytes) {
  fixedNow = kMidnight2025;
  const std::string message(2000, 'a');
  EXPECT_EQ(Output([&] { LogPrintf(2, "%s", message.c_str()); }),
            "[2025/1/1 0:0:0] [ERROR]:" + std::string(1023, 'a') + "\n");
  // Exactly 1,023 bytes pass whole; the cut may split a UTF-8 character.
  const std::string wide = std::string(1022, 'b') + "\xc3\xa9";
  EXPECT_EQ(Output([&] { LogPrintf(2, "%s", wide.c_str()); }),
            "[2025/1/1 0:0:0] [ERROR]:" + wide.substr(0, 1023) + "\n");
}

TEST_F(LoggerTest, PercentSignsInTheMessageAreWrittenUnchanged) {
  fixedNow = kMidnight2025;
  EXPECT_EQ(Output([] { LogPrintf(3, "%s", "100% %d %s %n"); }),
            "[2025/1/1 0:0:0] [WARN]:100% %d %s %n\n");
  EXPECT_EQ(Output([] { LogPrintf(3, "50%% done"); }),
            "[2025/1/1 0:0:0] [WARN]:50% done\n");
}

TEST_F(LoggerTest, LinesFromManyThreadsNeverMix) {
  constexpr int kThreads = 8, kLines = 500;
  const std::string pad(200, 'x');
  const std::string out = Output([&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int n = 0; n < kLines; ++n)
          LogPrintf(4, "t%d n%d %s", t, n, pad.c_str());
      });
    }
    for (auto& thread : threads) thread.join();
  });
  const std::regex line(
      R"(\[\d{4}/\d{1,2}/\d{1,2} \d{1,2}:\d{1,2}:\d{1,2}\] \[INFO\]:t(\d) n(\d+) x{200})");
  std::vector<std::vector<int>> seen(kThreads, std::vector<int>(kLines));
  std::istringstream lines(out);
  int count = 0;
  for (std::string text; std::getline(lines, text); ++count) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    ++seen[std::stoi(m[1])][std::stoi(m[2])];
  }
  EXPECT_EQ(count, kThreads * kLines);
  for (const auto& perThread : seen) {
    for (int times : perThread) EXPECT_EQ(times, 1);
  }
}

// Replaces the process-wide sink for good: logger.test.js runs the tests
// named *Sink* in a process of their own.
TEST_F(LoggerTest, ReplacedSinkTakesEveryLine) {
  struct Seen {
    uint32_t level;
    std::string format, text;
    int number;
  };
  std::vector<Seen> seen;
  SetLogSink([&](uint32_t level, const char* format, va_list args) {
    const char* text = va_arg(args, const char*);
    const int number = va_arg(args, int);
    seen.push_back({level, format, text, number});
  });
  const std::string out = Output([] {
    LogMessage(nullptr, 5, "%s=%d", "a", 1);
    LogPrintf(6, "%s=%d", "b", -2);
  });
  EXPECT_EQ(out, "");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].level, 5u);
  EXPECT_EQ(seen[0].format, "%s=%d");
  EXPECT_EQ(seen[0].text, "a");
  EXPECT_EQ(seen[0].number, 1);
  EXPECT_EQ(seen[1].level, 6u);
  EXPECT_EQ(seen[1].text, "b");
  EXPECT_EQ(seen[1].number, -2);

  SetLogSink(LogSink());  // empty: silence
  EXPECT_EQ(Output([] {
              LogMessage(nullptr, 5, "gone");
              LogPrintf(5, "gone");
            }),
            "");
}

}  // namespace

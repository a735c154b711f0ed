// The process-wide Logger: "[time] [LEVEL]:message" lines, not flushed.
#include "logger.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

const char* const kLevelNames[8] = {"NOUSE", "CRIT",  "ERROR",  "WARN",
                                    "INFO",  "DEBUG", "DETAIL", ""};

std::string FormatTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return std::to_string(local.tm_year + 1900) + "/" +
         std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_mday) + " " + std::to_string(local.tm_hour) +
         ":" + std::to_string(local.tm_min) + ":" +
         std::to_string(local.tm_sec);
}

class Logger {
 public:
  Logger()
      : sink(std::bind(&Logger::Log, this, std::placeholders::_1,
                       std::placeholders::_2, std::placeholders::_3)) {}

  void Log(uint32_t level, const char* format, va_list args) {
    char line[1024];
    std::memset(line, 0, sizeof line);
    std::vsnprintf(line, sizeof line, format, args);
    // Levels past the table show an empty name, as level 7 does.
    const char* name = level < 8 ? kLevelNames[level] : "";
    std::printf("[%s] [%s]:%s\n", FormatTimestamp().c_str(), name, line);
  }

  LogSink sink;
};

// Never destroyed: framework threads may log while the process exits.
Logger& logger = *new Logger();

}  // namespace

void LogMessage(void* /*context*/, uint32_t level, const char* format, ...) {
  if (!logger.sink) return;
  va_list args;
  va_start(args, format);
  logger.sink(level, format, args);
  va_end(args);
}

void LogPrintf(uint32_t level, const char* format, ...) {
  if (!logger.sink) return;
  va_list args;
  va_start(args, format);
  logger.sink(level, format, args);
  va_end(args);
}

void SetLogSink(LogSink sink) { logger.sink = std::move(sink); }

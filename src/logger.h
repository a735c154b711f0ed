// Logger: timestamped, levelled diagnostic lines on standard output.
#ifndef ZARVIK_LOGGER_H_
#define ZARVIK_LOGGER_H_

#include <cstdarg>
#include <cstdint>
#include <functional>

// Receives every line that LogMessage and LogPrintf are asked to write.
using LogSink =
    std::function<void(uint32_t level, const char* format, va_list args)>;

// Levels 0..7: "NOUSE" "CRIT" "ERROR" "WARN" "INFO" "DEBUG" "DETAIL" "".
// context is not used. Any thread.
void LogMessage(void* context, uint32_t level, const char* format, ...);
void LogPrintf(uint32_t level, const char* format, ...);
// NB: not guarded; call only while no other thread can be logging.
void SetLogSink(LogSink sink);

#endif  // ZARVIK_LOGGER_H_

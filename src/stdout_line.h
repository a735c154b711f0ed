// One diagnostic line on standard output, written in one piece and flushed,
// so that lines from several threads never mix within a line.
#ifndef ZARVIK_STDOUT_LINE_H_
#define ZARVIK_STDOUT_LINE_H_

#include <cstdio>
#include <sstream>
#include <string>

// A whole line, its '\n' included, from memory the caller holds.
inline void WriteLineBytes(const char* line, size_t size) {
  std::fwrite(line, 1, size, stdout);
  std::fflush(stdout);
}

inline void WriteLine(std::string text) {
  text += '\n';
  WriteLineBytes(text.data(), text.size());
}

// A pointer as standard output streams print one.
inline std::string PointerText(const void* pointer) {
  std::ostringstream out;
  out << pointer;
  return out.str();
}

#endif  // ZARVIK_STDOUT_LINE_H_

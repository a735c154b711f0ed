// One diagnostic line on standard output, written in one piece and flushed,
// so that lines from several threads never mix within a line.
#ifndef ZARVIK_STDOUT_LINE_H_
#define ZARVIK_STDOUT_LINE_H_

#include <cstdio>
#include <sstream>
#include <string>

inline void WriteLine(std::string text) {
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// A pointer as standard output streams print one.
inline std::string PointerText(const void* pointer) {
  std::ostringstream out;
  out << pointer;
  return out.str();
}

#endif  // ZARVIK_STDOUT_LINE_H_

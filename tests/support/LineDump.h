#pragma once
// The answer line of a coefficient dump (see line_dump.py): the numbers in full precision,
// separated by blanks, flushed at once so that the asking test can read it.
#include <cstdio>
#include <vector>

inline void PrintDumpLine(const std::vector<double>& values) {
  const char* separator = "";
  for (double v : values) {
    std::printf("%s%.17g", separator, v);
    separator = " ";
  }
  std::printf("\n");
  std::fflush(stdout);
}

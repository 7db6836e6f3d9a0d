#pragma once
// One fuzz input as a file, for readers that open a path: an in-memory file of the process,
// rewritten for each input (no folder to keep, and parallel fuzzing jobs keep apart).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// The file's path, or an empty text when the input could not be written whole.
inline std::string WriteInputFile(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("fuzz input", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    return {};
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace fuzzsupport

#pragma once
// One fuzz input as a file, for readers that open a path: one file per process and stem, so
// that parallel fuzzing jobs keep apart. VEXA_FUZZ_WORK names the folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzsupport {

// The file's path, or an empty text when it could not be written whole.
inline std::string WriteInputFile(const char* stem, const uint8_t* data, size_t size) {
  std::error_code error;
  std::filesystem::create_directories(VEXA_FUZZ_WORK, error);
  const std::string path =
      std::string(VEXA_FUZZ_WORK) + "/" + stem + "-" + std::to_string(getpid());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {};
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written ? path : std::string();
}

}  // namespace fuzzsupport

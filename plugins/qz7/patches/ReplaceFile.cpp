#include "qz7/patches/ReplaceFile.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

namespace VEXA_QXR_Lumora {

std::string PartialFileName(const std::string& path) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path file(path);
  // A leading dot: walks that take names starting with a number (export, import) never take
  // one that a crash left behind for a program's own copy.
  return (file.parent_path() /
          ("." + file.filename().string() + ".saving-" + std::to_string(getpid()) + "-" +
           std::to_string(serial.fetch_add(1))))
      .string();
}

bool ReplaceFile(const std::string& partial, const std::string& path, bool written) {
  std::error_code ec;
  if (written) {
    std::filesystem::rename(partial, path, ec);
    if (!ec) return true;
  }
  std::filesystem::remove(partial, ec);
  return false;
}

}  // namespace VEXA_QXR_Lumora

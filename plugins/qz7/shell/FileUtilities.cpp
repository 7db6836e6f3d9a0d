#include "qz7/shell/FileUtilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/bundle/PathText.h"
#include "core/util/StringUtils.h"

namespace fs = std::filesystem;

namespace qz7 {

namespace {

[[noreturn]] void ThrowOSError(std::error_code ec) {
  // A failure without a code is still a failure.
  if (!ec) ec = std::make_error_code(std::errc::io_error);
  throw std::system_error(ec, "OS error");
}

}  // namespace

void CopyPath(const WideString& source, const WideString& destination, uint32_t flags) {
  const fs::path from = WideToPath(source);
  fs::path to = WideToPath(destination);
  std::error_code ec;
  if (!fs::is_directory(from, ec)) {
    const auto options = (flags & kCopyPathOverwrite) ? fs::copy_options::overwrite_existing
                                                      : fs::copy_options::none;
    if (!fs::copy_file(from, to, options, ec)) ThrowOSError(ec);
    return;
  }
  if (fs::is_directory(to, ec)) to /= from.filename();
  if (fs::exists(to, ec)) ThrowOSError(std::make_error_code(std::errc::file_exists));
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) ThrowOSError(ec);
}

bool IsExecutableFile(const WideString& path) {
  const std::string narrow = ToUtf8(path);
  struct stat info {};
  if (stat(narrow.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & 0111))
    return false;
  const int fd = open(narrow.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[4] = {};
  const ssize_t n = read(fd, head, sizeof head);
  close(fd);
  return (n == 4 && std::memcmp(head,
                                "\x7f"
                                "ELF",
                                4) == 0) ||
         (n >= 2 && head[0] == '#' && head[1] == '!');
}

bool CreateNewFile(const WideString& path, uint32_t permissions) {
  mode_t mode = 0;
  if (permissions & 0444) mode |= 0444;
  if (permissions & 0222) mode |= 0222;
  if (permissions & 0111) mode |= 0111;
  const int fd = open(ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  close(fd);
  return true;
}

int64_t UnixTimeToFileTime(int64_t seconds) {
  constexpr int64_t kEpochDifference = 11644473600;  // seconds from 1601 to 1970
  int64_t sum = 0, units = 0;
  if (__builtin_add_overflow(seconds, kEpochDifference, &sum) ||
      __builtin_mul_overflow(sum, int64_t(10000000), &units))
    return kInvalidFileTime;
  return units;
}

WideString JoinWideStrings(const WideString& base, const std::string& name) {
  return base + MakeWStringFromString(name, kEncodingSystem);
}

WideString JoinFileName(const WideString& folder, const WideString& other) {
  return PathToWide(WideToPath(folder) / WideToPath(other).filename());
}

void RemoveAll(const WideString& path) { fs::remove_all(WideToPath(path)); }

WideString ConvertToWString(const char* bytes, size_t length, int32_t encoding) {
  return MakeWStringN(bytes, length, encoding);
}

}  // namespace qz7

#include "core/bundle/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <random>

#include "core/bundle/PathText.h"
#include "win/KnownFolders.h"

namespace fs = std::filesystem;

WideString GetPresetFolder(int32_t domain, int32_t kind) {
  bool allUsers;
  if (domain == 0)
    allUsers = false;
  else if (domain >= 1 && domain <= 3)
    allUsers = true;
  else
    return {};
  win::KnownFolder folder;
  switch (kind) {
    case 1:
    case 2:
      folder = allUsers ? win::KnownFolder::ProgramData : win::KnownFolder::RoamingAppData;
      break;
    case 0:
    case 3:
    case 4:
      folder = allUsers ? win::KnownFolder::PublicDocuments : win::KnownFolder::Documents;
      break;
    default: return {};
  }
  fs::path path = win::GetKnownFolderPath(folder);
  if (kind == 1) path /= "VEXA";
  if (kind == 3) path /= "ZUN Presets";
  return PathToWide(path);
}

WideString GetTempDirectory() {
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec);
  if (ec) return {};
  return PathToWide(dir);
}

namespace {

std::mt19937_64& Random() {
  thread_local std::mt19937_64 engine([] {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device();
  }());
  return engine;
}

}  // namespace

WideString MakeGuidName() {
  std::random_device device;  // the kernel's random source, as a GUID generator would use
  uint8_t b[16];
  for (size_t i = 0; i < sizeof b; i += 4) {
    const uint32_t r = device();
    for (size_t k = 0; k < 4; ++k) b[i + k] = uint8_t(r >> (8 * k));
  }
  b[7] = uint8_t((b[7] & 0x0F) | 0x40);  // version 4 (the high byte of the third field)
  b[8] = uint8_t((b[8] & 0x3F) | 0x80);  // variant
  const uint32_t data1 = b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
  const uint16_t data2 = uint16_t(b[4] | b[5] << 8);
  const uint16_t data3 = uint16_t(b[6] | b[7] << 8);
  uint64_t last = 0;
  for (int k = 7; k >= 0; --k) last = last << 8 | b[8 + k];
  char text[33];
  std::snprintf(text, sizeof text, "%08" PRIx32 "%04" PRIx16 "%04" PRIx16 "%016" PRIx64, data1,
                data2, data3, last);
  return FromUtf8(text);
}

WideString CreateUniqueTempFolder() {
  const WideString temp = GetTempDirectory();
  if (temp.empty()) return {};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path path = WideToPath(temp) / WideToPath(MakeGuidName());
    // Owner-only: the folder sits in a shared temporary folder and carries user data.
    if (::mkdir(path.c_str(), 0700) == 0) return PathToWide(path);
  }
  return {};
}

TempFile CreateTempFile() {
  const int savedErrno = errno;
  const fs::path tmpl = WideToPath(GetTempDirectory()) / "tmpXXXXXX";
  std::string name = tmpl.string();
  TempFile result{-1, PathToWide(tmpl)};
  if (GetTempDirectory().empty() || name.size() >= 260) {
    errno = EEXIST;
    return result;
  }
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const size_t at = name.size() - 6;
  for (int attempt = 0; attempt < 32767; ++attempt) {
    for (size_t k = 0; k < 6; ++k) name[at + k] = kLetters[Random()() % (sizeof kLetters - 1)];
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
      errno = savedErrno;
      return TempFile{fd, FromUtf8(name)};
    }
    if (errno != EEXIST) break;
  }
  errno = EEXIST;
  return result;
}

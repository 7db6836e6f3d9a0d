#include "qz7/patches/PatchCache.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "core/text/UtfConvert.h"
#include "qz7/engine/patches/BinaryFile.h"
#include "qz7/patches/ReplaceFile.h"

namespace VEXA_QXR_Lumora {

static_assert(std::endian::native == std::endian::little,
              "the cache is read and written as it lies");

namespace {

// program number, stamp, name length
constexpr uint64_t kEntryHeaderBytes = 4 + 8 + 4;

struct Fault {};

template <typename T>
T ReadItem(qz7::BinaryFile& file) {
  T value{};
  if (file.Read(&value, sizeof value, 1) != 1) throw Fault();
  return value;  // the files are little-endian, as this machine
}

void ReadAll(std::vector<PatchCacheEntry>& cache, const std::string& path) {
  qz7::BinaryFile file;
  file.Open(path, "rb", 0);
  const uint64_t size = file.Size();
  if (ReadItem<uint64_t>(file) != kPatchCacheMagic) throw Fault();
  if (ReadItem<uint32_t>(file) != kPatchCacheVersion) throw Fault();
  const uint32_t count = ReadItem<uint32_t>(file);
  // Every entry takes at least its fixed part: a count the file cannot hold is a fault before
  // anything is reserved for it.
  const uint64_t left = size - static_cast<uint64_t>(file.Tell());
  if (count > left / kEntryHeaderBytes) throw Fault();
  cache.reserve(count);
  std::string bytes;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t program = ReadItem<uint32_t>(file);
    const uint64_t stamp = ReadItem<uint64_t>(file);
    file.ReadString(bytes);  // checks the length against the bytes left
    if (program > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) throw Fault();
    WideString name;
    if (Utf8ToUtf16(bytes.data(), bytes.size(), name) != bytes.size()) throw Fault();
    const auto number = static_cast<int32_t>(program);
    const auto at =
        std::lower_bound(cache.begin(), cache.end(), number,
                         [](const PatchCacheEntry& e, int32_t n) { return e.program < n; });
    if (at != cache.end() && at->program == number) throw Fault();
    cache.insert(at, PatchCacheEntry{number, stamp, std::move(name)});
  }
  file.Close();
}

}  // namespace

bool ReadPatchCache(std::vector<PatchCacheEntry>& cache, const std::string& path) {
  cache.clear();
  try {
    ReadAll(cache, path);
    return true;
  } catch (...) {
    cache.clear();
    return false;
  }
}

bool WritePatchCache(const std::vector<PatchCacheEntry>& cache, const std::string& path) {
  const std::string partial = PartialFileName(path);
  bool written = false;
  try {
    qz7::BinaryFile file;
    file.Open(partial, "wb", 0);
    file.WriteUInt64(kPatchCacheMagic, 0);
    file.WriteUInt32(kPatchCacheVersion, 0);
    file.WriteUInt32(static_cast<uint32_t>(cache.size()), 0);
    for (const PatchCacheEntry& entry : cache) {
      file.WriteUInt32(static_cast<uint32_t>(entry.program), 0);
      file.WriteUInt64(entry.stamp, 0);
      file.WriteString(ToUtf8(entry.name));
    }
    file.Close();
    written = true;
  } catch (...) {
    // Skipped: the cache only saves time.
  }
  return ReplaceFile(partial, path, written);
}

}  // namespace VEXA_QXR_Lumora

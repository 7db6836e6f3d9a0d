#pragma once
// A bank folder's ".patchcache": for each program file its modification stamp and the patch
// name found in it, so that listing a bank need not open every patch document. The cache only
// saves time: one that cannot be read reads as empty, one that cannot be written is skipped.
//
// Little-endian, no padding: the magic 0x515A376361636865 ("ehcac7ZQ" in file order), version
// 1, the entry count, then per entry the program number, the stamp, the name's byte length
// and the name in UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

inline constexpr uint64_t kPatchCacheMagic = 0x515A376361636865ULL;
inline constexpr uint32_t kPatchCacheVersion = 1;

struct PatchCacheEntry {
  int32_t program;
  uint64_t stamp;
  WideString name;
};

// Fills `cache` sorted by program number; true when the whole file was read. Any fault (no
// file, short or garbled data, another magic or version, a repeated program number, a name that
// is not UTF-8) empties the cache and answers false.
bool ReadPatchCache(std::vector<PatchCacheEntry>& cache, const std::string& path);
// Writes the entries in the order given (ascending program numbers) under a temporary name,
// then renames it into place; false when that failed, leaving any earlier file as it was.
bool WritePatchCache(const std::vector<PatchCacheEntry>& cache, const std::string& path);

}  // namespace VEXA_QXR_Lumora

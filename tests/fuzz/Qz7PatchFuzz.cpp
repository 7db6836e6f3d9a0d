// QZ7's patch files as a user hands them over: one file read as a patch document (over a small
// definition that uses every kind of value) and as a patch cache. Both must refuse what they
// cannot read, without touching memory they do not own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "PatchFixture.h"
#include "qz7/patches/PatchCache.h"
#include "qz7/patches/PatchURI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace patchfixture;
  static FixtureDef def;
  // One file per process, so that parallel fuzzing jobs keep apart.
  static const std::string path = [] {
    std::filesystem::create_directories(VEXA_FUZZ_WORK);
    return std::string(VEXA_FUZZ_WORK) + "/qz7patch-" + std::to_string(getpid());
  }();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  try {
    def.ReadSettings(*MakePatchURI(FromUtf8(path)));
  } catch (const std::exception&) {
  }
  std::vector<PatchCacheEntry> entries;
  ReadPatchCache(entries, path);
  return 0;
}

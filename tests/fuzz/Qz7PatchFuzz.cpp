// QZ7's patch files as a user hands them over: one file read as a patch document (over a small
// definition that uses every kind of value) and as a patch cache. Both must refuse what they
// cannot read, without touching memory they do not own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "PatchFixture.h"
#include "qz7/patches/PatchCache.h"
#include "qz7/patches/PatchURI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace patchfixture;
  static FixtureDef def;
  const std::string path = fuzzsupport::WriteInputFile(data, size);
  if (path.empty()) return 0;
  try {
    def.ReadSettings(*MakePatchURI(FromUtf8(path)));
  } catch (const std::exception&) {
  }
  std::vector<PatchCacheEntry> entries;
  ReadPatchCache(entries, path);
  return 0;
}

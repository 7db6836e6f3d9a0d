// QZ7's patch files as a user hands them over: one file read as a patch document (over a small
// definition that uses every kind of value), as a patch cache and as the bank names of a folder
// of banks to import. Each must refuse what it cannot read, without touching memory it does
// not own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "PatchFixture.h"
#include "qz7/patches/PatchBundle.h"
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

  // A folder whose bank names file is the input.
  static const std::string folder = [&] {
    char name[] = "/tmp/vexa-fuzz-banks-XXXXXX";
    if (!mkdtemp(name)) return std::string();
    const std::string link = std::string(name) + "/banknames.xml";
    if (symlink(path.c_str(), link.c_str()) != 0) return std::string();
    return std::string(name);
  }();
  if (!folder.empty()) {
    std::vector<PatchBundle::IDName> names;
    PatchBundle::ReadBankNames(names, FromUtf8(folder));
  }
  return 0;
}

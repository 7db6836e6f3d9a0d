// Writes and reads patch documents and patch caches for the file test, which checks them with
// gzip, od, xmllint and Python's struct module.
//   write-patch FILE        stores the sample settings, prints their dump
//   read-patch FILE         prints the dump of what it reads, or "error"
//   write-cache FILE        entries from stdin, one "program stamp hex-utf8-name" a line
//   read-cache FILE...      per file "ok N" and N entry lines, or "empty"
//   make-store BUNDLE DEST  a store in BUNDLE/QZ7.patches with banks 0 and 200, the MIDI Name
//                           Document (under VEXA_APPDATA), bank 200 exported into DEST; prints
//                           the export folder
#include <clocale>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>

#include "PatchFixture.h"
#include "qz7/patches/PatchCache.h"
#include "qz7/patches/PatchURI.h"
#include "qz7/patches/SoundPatch.h"

using namespace patchfixture;

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

std::string Unhex(const std::string& hex) {
  if (hex == "-") return {};
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Numbers in files must not follow the locale the process runs in.
  std::setlocale(LC_ALL, "");
  if (argc < 3) return 2;
  const std::string command = argv[1];
  if (command == "write-patch" || command == "read-patch") {
    FixtureDef def;
    const auto uri = MakePatchURI(FromUtf8(argv[2]));
    try {
      if (command == "write-patch") {
        auto settings = def.NewSettings();
        FillSample(*settings);
        def.WriteSettings(*settings, *uri);
        std::cout << Dump(*settings);
      } else {
        std::cout << Dump(*def.ReadSettings(*uri));
      }
    } catch (const std::exception&) {
      std::cout << "error\n";
    }
    return 0;
  }
  if (command == "write-cache") {
    std::vector<PatchCacheEntry> entries;
    std::string line;
    while (std::getline(std::cin, line)) {
      std::istringstream in(line);
      int32_t program = 0;
      uint64_t stamp = 0;
      std::string hex;
      if (in >> program >> stamp >> hex) entries.push_back({program, stamp, FromUtf8(Unhex(hex))});
    }
    return WritePatchCache(entries, argv[2]) ? 0 : 1;
  }
  if (command == "read-cache") {
    for (int i = 2; i < argc; ++i) {
      std::vector<PatchCacheEntry> entries;
      if (!ReadPatchCache(entries, argv[i])) {
        std::cout << (entries.empty() ? "empty\n" : "empty-but-filled\n");
        continue;
      }
      std::cout << "ok " << entries.size() << "\n";
      for (const auto& e : entries)
        std::cout << e.program << " " << e.stamp << " " << Hex(ToUtf8(e.name)) << "\n";
    }
    return 0;
  }
  if (command == "make-store" && argc == 4) {
    FixtureDef def(FromUtf8(argv[2]));
    def.LoadPatches();
    def.CreateBank(0, u"Zero");
    def.CreateBank(200, u"Two & <hundred>");
    SoundPatch patch(def);
    for (const auto& [bank, program, name] :
         {std::tuple{0, 0, u"First"}, {0, 130, u"High"}, {200, 9, u"Nine & <x>"}})
      patch.SaveAs(bank, program, name);
    def.WriteMIDINameDocument();
    std::cout << def.ExportBank(200, argv[3]) << "\n";
    return 0;
  }
  return 2;
}

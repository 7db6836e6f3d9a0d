// Writes the bundle's "Strings" file: every table of the definition and of the note values
// and captions, each text its own translation (the English text).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "DefinitionStrings.h"
#include "NoteValues.h"

namespace {

std::string Escaped(const char* text) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *c;
    }
  }
  return out;
}

void WriteTable(std::ostream& out, const VEXA_QXR_Lumora::StringTableRef& table) {
  out << "  <StringTable id=\"" << Escaped(table.title) << "\">\n";
  std::set<std::string> written;  // a key once: entries with one English text share it
  for (int32_t i = 0; i < table.count; ++i) {
    const std::string text = Escaped(table.entries[i]().GetEnglishText());
    if (!written.insert(text).second) continue;
    out << "    <String><Key>" << text << "</Key><Val>" << text << "</Val></String>\n";
  }
  out << "  </StringTable>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qz7_write_strings <Strings.xml>\n";
    return 2;
  }
  namespace LS = LocalizedStrings;
  const std::string temporary = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StringTables>\n";
    int32_t count = 0;
    const VEXA_QXR_Lumora::StringTableRef* tables =
        VEXA_QXR_Lumora::GetDefinitionStringTables(count);
    for (int32_t i = 0; i < count; ++i) WriteTable(out, tables[i]);
    const VEXA_QXR_Lumora::StringTableRef more[] = {
        {LS::kNoteValues::TableType::Name(), LS::kNoteValues::kEntries, LS::kNoteValues::kCount},
        {LS::kModulatorLabels::TableType::Name(), LS::kModulatorLabels::kEntries,
         LS::kModulatorLabels::kCount},
        {LS::kPatchLabels::TableType::Name(), LS::kPatchLabels::kEntries, LS::kPatchLabels::kCount},
        {LS::kSaveLabels::TableType::Name(), LS::kSaveLabels::kEntries, LS::kSaveLabels::kCount}};
    for (const auto& table : more) WriteTable(out, table);
    out << "</StringTables>\n";
    if (!out.flush()) {
      std::cerr << "qz7_write_strings: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::cerr << "qz7_write_strings: cannot replace " << argv[1] << "\n";
    return 1;
  }
  return 0;
}

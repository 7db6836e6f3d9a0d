#include "core/strings/StringTableStore.h"

#include <fstream>
#include <stdexcept>

#include "Ostrel/XMLParser/Parser.h"
#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"
#include "core/strings/LocalStr.h"
#include "core/text/UtfConvert.h"

namespace LocalizedStrings {

using Ostrel::XmlName;

StringTableStore& StringTableStore::Get() {
  static StringTableStore store(
      [] { return VexaPluginFramework::GetBundleResourcePath("Strings", "xml", ""); });
  return store;
}

StringTableStore::StringTableStore(Locator locate) : locate_(std::move(locate)) {}

bool StringTableStore::Read(std::istream& input, Tables& tables) {
  try {
    Ostrel::Parser parser(input, false);
    if (!parser.FindElement(XmlName("StringTables"))) return true;
    while (parser.FindElement(XmlName("StringTable"))) {
      WideString id;
      std::shared_ptr<Table> table;
      if (parser.GetAttribute(XmlName("id"), id)) {
        auto& slot = tables[ToUtf8(id)];
        if (!slot) slot = std::make_shared<Table>();
        table = slot;
      }
      while (parser.FindElement(XmlName("String"))) {
        if (parser.FindElement(XmlName("Key"))) {
          const WideString key = parser.GetText();
          parser.LeaveElement();
          if (parser.FindElement(XmlName("Val"))) {
            WideString value = parser.GetText();
            if (table)
              table->emplace(ToUtf8(key), std::move(value));  // the first entry of a key wins
            parser.LeaveElement();
          }
        }
        parser.LeaveElement();
      }
      parser.LeaveElement();
    }
    parser.LeaveElement();
    return true;
  } catch (...) {
    return false;
  }
}

void StringTableStore::Load() {
  std::call_once(loaded_, [this] {
    try {
      const WideString path = locate_ ? locate_() : WideString();
      if (path.empty()) return;
      std::ifstream input(WideToPath(path), std::ios::binary);
      if (!input) return;
      Read(input, tables_);
    } catch (...) {
      // A missing or broken resource leaves the tables as far as they were read.
    }
  });
}

bool StringTableStore::Find(const std::string& table, const std::string& key, WideString& out) {
  Load();
  auto t = tables_.find(table);
  if (t == tables_.end() || !t->second) return false;
  auto entry = t->second->find(key);
  if (entry == t->second->end()) return false;
  out = entry->second;
  return true;
}

WideString StringTableStore::Lookup(const std::string& table, const std::string& englishText) {
  try {
    WideString out;
    if (Find(table, englishText, out)) return out;
  } catch (...) {
  }
  return FromUtf8(englishText);
}

WideString GetLocalizedString(const char* table, const char* englishText) {
  const std::string english = englishText ? englishText : "";
  try {
    return StringTableStore::Get().Lookup(table ? table : "", english);
  } catch (...) {
    return FromUtf8(english);
  }
}

void LocalStr::GetText(WideString& out) const {
  out = GetLocalizedString(GetTableName(), GetEnglishText());
}

WideString LocalStr::GetText() const {
  WideString out;
  GetText(out);
  return out;
}

WideString IndexedTableText(const LocalStrEntry* entries, int32_t count, int32_t index) {
  if (index < 0 || index >= count) throw std::out_of_range("LocalizedStrings::GetTableText");
  return entries[index]().GetText();
}

}  // namespace LocalizedStrings

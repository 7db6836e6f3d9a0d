#pragma once
// The plug-in's localized string tables, read once from the bundle's "Strings" XML:
// tables by name, each a sorted map from the English text (UTF-8) to its translation.
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>

#include <boost/container/flat_map.hpp>

#include "win/WideString.h"

namespace LocalizedStrings {

class StringTableStore {
 public:
  using Table = boost::container::flat_map<std::string, WideString>;
  using Tables = boost::container::flat_map<std::string, std::shared_ptr<Table>>;
  // Answers the path of the "Strings" file (empty when there is none).
  using Locator = std::function<WideString()>;

  // The process-wide store over the module bundle.
  static StringTableStore& Get();

  explicit StringTableStore(Locator locate);

  // Reads the tables the first time it is called (never again, also after a failure);
  // safe when several threads ask at once.
  void Load();
  // The translation, or the English text itself; never throws.
  WideString Lookup(const std::string& table, const std::string& englishText);
  // False when the table has no entry for the key.
  bool Find(const std::string& table, const std::string& key, WideString& out);

  // Reads a "StringTables" document into the tables. A reader failure ends the read;
  // what was read before it stays. Answers false on a failure.
  static bool Read(std::istream& input, Tables& tables);

  const Tables& GetTables() {
    Load();
    return tables_;
  }

 private:
  Locator locate_;
  std::once_flag loaded_;
  Tables tables_;
};

// The text of (table, English text): the translation when the process-wide store has one,
// else the English text.
WideString GetLocalizedString(const char* table, const char* englishText);

}  // namespace LocalizedStrings

#pragma once
// A user-visible text: its built-in English text (also its key in the string tables) and
// the name of its table. GetText gives the translation for the user's language, or the
// English text when the tables have none.
#include <cstdint>
#include <iterator>

#include "win/WideString.h"

namespace LocalizedStrings {

class LocalStr {
 public:
  virtual ~LocalStr() = default;
  virtual const char* GetEnglishText() const { return ""; }
  virtual const char* GetTableName() const { return ""; }

  void GetText(WideString& out) const;
  WideString GetText() const;
};

// One class per (table, string): both texts are fixed, in static storage.
//   TableType::Name() -> the table's name;  StringType::Text() -> the English text.
template <class TableType, class StringType>
class LocalStrImp final : public LocalStr {
 public:
  const char* GetEnglishText() const override { return StringType::Text(); }
  const char* GetTableName() const override { return TableType::Name(); }

  // The one object of this class, made on first use.
  static const LocalStr& Get() {
    static const LocalStrImp instance;
    return instance;
  }
};

// One entry of an indexed table: the accessor of its string's singleton.
using LocalStrEntry = const LocalStr& (*)();
// The index-th entry's text, translated; an index outside the table throws std::out_of_range.
WideString IndexedTableText(const LocalStrEntry* entries, int32_t count, int32_t index);

}  // namespace LocalizedStrings

// Declaring tables and strings, inside namespace LocalizedStrings:
//   VEXA_LOCAL_TABLE(kModulators, "Modulators")
//   namespace kModulators { VEXA_LOCAL_STRING(kLFO1, "LFO 1") }
// gives LocalizedStrings::kModulators::kLFO1::Str (a LocalStrImp) and
// LocalizedStrings::kModulators::kLFO1::Get() (its singleton).
#define VEXA_LOCAL_TABLE(tableKey, tableName)                 \
  namespace tableKey {                                        \
  struct TableType {                                          \
    static constexpr const char* Name() { return tableName; } \
  };                                                          \
  }

#define VEXA_LOCAL_STRING(stringKey, englishText)                         \
  namespace stringKey {                                                   \
  struct StringType {                                                     \
    static constexpr const char* Text() { return englishText; }           \
  };                                                                      \
  using Str = ::LocalizedStrings::LocalStrImp<TableType, StringType>;     \
  inline const ::LocalizedStrings::LocalStr& Get() { return Str::Get(); } \
  }

// A table whose strings are also read by index, each string written once in a list:
//   #define VEXA_STEREO_NAMES(S) S(kLeft, "Left") S(kRight, "Right")
//   VEXA_LOCAL_INDEXED_TABLE(kStereoNames, "Stereo Names", VEXA_STEREO_NAMES)
// declares the table and its strings as above, plus kCount and GetTableText (index).
#define VEXA_LOCAL_TABLE_ENTRY(stringKey, englishText) &stringKey::Get,
#define VEXA_LOCAL_INDEXED_TABLE(tableKey, tableName, LIST)                                       \
  VEXA_LOCAL_TABLE(tableKey, tableName)                                                           \
  namespace tableKey {                                                                            \
  LIST(VEXA_LOCAL_STRING)                                                                         \
  inline constexpr ::LocalizedStrings::LocalStrEntry kEntries[] = {LIST(VEXA_LOCAL_TABLE_ENTRY)}; \
  inline constexpr int32_t kCount = static_cast<int32_t>(std::size(kEntries));                    \
  inline WideString GetTableText(int32_t index) {                                                 \
    return ::LocalizedStrings::IndexedTableText(kEntries, kCount, index);                         \
  }                                                                                               \
  }

#pragma once
// The texts of a pane's help tag: a short form and an expanded form, either two literal
// texts or looked up in the string tables (key = the English text; the expanded form under
// the English text followed by "*Expanded").
#include <string>

#include "win/WideString.h"

namespace LocalizedStrings {

const std::string& GetExpandedSuffix();  // "*Expanded"

class HelpTag {
 public:
  // A literal tag; an empty expanded text falls back to the short one.
  HelpTag(WideString shortText, WideString expandedText);
  virtual ~HelpTag() = default;

  // The English text (the lookup key) and the table of a localized tag.
  virtual const char* GetEnglishText() const { return ""; }
  virtual const char* GetTableName() const { return ""; }

  void GetShortText(WideString& out) const;
  // A localized tag without an expanded entry answers its short text.
  void GetExpandedText(WideString& out) const;

  bool IsLocalized() const { return localized_; }

 protected:
  HelpTag();  // localized

 private:
  bool localized_;
  WideString shortText_;
  WideString expandedText_;
};

// One class per help tag: TableType::Name() and StringType::Text() as for LocalStrImp.
template <class TableType, class StringType>
class HelpTagImp final : public HelpTag {
 public:
  const char* GetEnglishText() const override { return StringType::Text(); }
  const char* GetTableName() const override { return TableType::Name(); }

  static const HelpTag& Get() {
    static const HelpTagImp instance;
    return instance;
  }
};

}  // namespace LocalizedStrings

// A help tag of a table declared with VEXA_LOCAL_TABLE, looked up like a string (its expanded
// form under the key followed by "*Expanded"): gives <key>::Get() answering the one HelpTag.
#define VEXA_HELP_TAG(stringKey, englishText)                            \
  namespace stringKey {                                                  \
  struct StringType {                                                    \
    static constexpr const char* Text() { return englishText; }          \
  };                                                                     \
  using Tag = ::LocalizedStrings::HelpTagImp<TableType, StringType>;     \
  inline const ::LocalizedStrings::HelpTag& Get() { return Tag::Get(); } \
  }

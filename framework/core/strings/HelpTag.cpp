#include "core/strings/HelpTag.h"

#include "core/strings/StringTableStore.h"
#include "core/text/UtfConvert.h"

namespace LocalizedStrings {

const std::string& GetExpandedSuffix() {
  static const std::string suffix = "*Expanded";
  return suffix;
}

HelpTag::HelpTag() : localized_(true) {}

HelpTag::HelpTag(WideString shortText, WideString expandedText)
    : localized_(false), shortText_(std::move(shortText)), expandedText_(std::move(expandedText)) {}

void HelpTag::GetShortText(WideString& out) const {
  out = localized_ ? GetLocalizedString(GetTableName(), GetEnglishText()) : shortText_;
}

void HelpTag::GetExpandedText(WideString& out) const {
  if (localized_) {
    // Without a translation of the expanded key the short text serves; the key itself
    // (with its suffix) is never shown.
    try {
      if (StringTableStore::Get().Find(GetTableName(), GetEnglishText() + GetExpandedSuffix(), out))
        return;
    } catch (...) {
    }
    GetShortText(out);
    return;
  }
  if (!expandedText_.empty())
    out = expandedText_;
  else
    GetShortText(out);
}

}  // namespace LocalizedStrings

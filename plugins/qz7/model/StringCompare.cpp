#include "qz7/model/StringCompare.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstring>
#include <memory>

namespace qz7 {

namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

// False when ICU fails; `out` is then unspecified.
bool Normalize(const UNormalizer2* form, const WideString& in, WideString& out) {
  UErrorCode status = U_ZERO_ERROR;
  const auto* src = reinterpret_cast<const UChar*>(in.data());
  const int32_t n =
      unorm2_normalize(form, src, static_cast<int32_t>(in.size()), nullptr, 0, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  out.assign(static_cast<size_t>(n), u'\0');
  status = U_ZERO_ERROR;
  unorm2_normalize(form, src, static_cast<int32_t>(in.size()), reinterpret_cast<UChar*>(out.data()),
                   n, &status);
  return U_SUCCESS(status);
}

bool Prepare(const WideString& in, uint32_t flags, WideString& out) {
  out = in;
  UErrorCode status = U_ZERO_ERROR;
  if ((flags & (kComparePrecomposed | kCompareDigitsAsNumbersPrecomposed)) != 0) {
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status) || !Normalize(nfc, WideString(out), out)) return false;
  }
  if ((flags & kCompareIgnoreWidth) != 0) {
    // Compatibility folding maps full- and half-width forms onto one another.
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    if (U_FAILURE(status) || !Normalize(nfkc, WideString(out), out)) return false;
  }
  return true;
}

// The user's locale; the POSIX locale (no locale chosen) takes the root collation, whose
// order is the linguistic one, rather than its code-point order.
const char* CollationLocale() {
  const char* locale = uloc_getDefault();
  return std::strstr(locale, "POSIX") != nullptr ? "" : locale;
}

}  // namespace

int CompareStrings(const WideString& a, const WideString& b, uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open(CollationLocale(), &status));
  if (U_FAILURE(status) || !collator) return -2;
  UColAttributeValue strength = UCOL_TERTIARY;
  if ((flags & kCompareIgnoreDiacritics) != 0) {
    strength = UCOL_PRIMARY;
    // Diacritics go, case stays unless it is ignored too.
    if ((flags & kCompareIgnoreCase) == 0)
      ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_ON, &status);
  } else if ((flags & kCompareIgnoreCase) != 0) {
    strength = UCOL_SECONDARY;
  }
  ucol_setStrength(collator.get(), strength);
  if ((flags & (kCompareDigitsAsNumbers | kCompareDigitsAsNumbersPrecomposed)) != 0)
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  if (U_FAILURE(status)) return -2;
  WideString left;
  WideString right;
  if (!Prepare(a, flags, left) || !Prepare(b, flags, right)) return -2;
  switch (ucol_strcoll(collator.get(), reinterpret_cast<const UChar*>(left.data()),
                       static_cast<int32_t>(left.size()),
                       reinterpret_cast<const UChar*>(right.data()),
                       static_cast<int32_t>(right.size()))) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return 0;
  }
}

bool CompareStringsLess(const WideString& a, const WideString& b, uint32_t flags) {
  const int result = CompareStrings(a, b, flags);
  if (result == -2) return a < b;
  return result < 0;
}

WideString MapStringCase(const WideString& text, bool upper) {
  const auto* src = reinterpret_cast<const UChar*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  const char* locale = uloc_getDefault();
  auto map = [&](UChar* dest, int32_t capacity, UErrorCode* status) {
    return upper ? u_strToUpper(dest, capacity, src, length, locale, status)
                 : u_strToLower(dest, capacity, src, length, locale, status);
  };
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = map(nullptr, 0, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return text;
  WideString out(static_cast<size_t>(n), u'\0');
  status = U_ZERO_ERROR;
  map(reinterpret_cast<UChar*>(out.data()), n, &status);
  return U_SUCCESS(status) ? out : text;
}

}  // namespace qz7

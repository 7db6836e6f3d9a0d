#pragma once
// A language and an optional region, as in the names of localized resource folders
// ("en", "en_US"). Value type: two 3-byte fields, each two ASCII letters and a NUL or empty.
#include <string>

class LocaleCode {
 public:
  LocaleCode();
  // At most two characters of each are kept; an empty region leaves the region empty.
  explicit LocaleCode(const char* language);
  LocaleCode(const char* language, const char* region);

  // "ll" or "ll_RR" (lower-case language, upper-case region); anything else leaves the
  // code empty. Both fields are cleared first.
  void Parse(const char* name);
  std::string ToString() const;
  bool HasRegion() const;
  bool IsEmpty() const { return language_[0] == 0; }
  const char* GetLanguage() const { return language_; }
  const char* GetRegion() const { return region_; }

  bool operator<(const LocaleCode& other) const;
  bool operator==(const LocaleCode& other) const;

  // The code of a POSIX locale name ("fr_FR.UTF-8@euro", "de", "C"): empty when the
  // language or the region does not fit in two characters.
  static LocaleCode FromLocaleName(const char* name);
  // The user's UI language: LC_ALL, else LC_MESSAGES, else LANG (the first one set).
  static LocaleCode GetUserUILocale();

 private:
  char language_[3];
  char region_[3];
};

#include "core/bundle/LocaleCode.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/util/StringUtils.h"

namespace {

bool IsLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

}  // namespace

LocaleCode::LocaleCode() : language_{}, region_{} {}

LocaleCode::LocaleCode(const char* language) : LocaleCode() {
  CopyCString(language_, language ? language : "", 3);
}

LocaleCode::LocaleCode(const char* language, const char* region) : LocaleCode(language) {
  if (region && *region) CopyCString(region_, region, 3);
}

void LocaleCode::Parse(const char* name) {
  std::memset(language_, 0, sizeof language_);
  std::memset(region_, 0, sizeof region_);
  if (!name) return;
  const size_t n = std::strlen(name);
  if (n == 2 && IsLower(name[0]) && IsLower(name[1])) {
    language_[0] = name[0];
    language_[1] = name[1];
  } else if (n == 5 && IsLower(name[0]) && IsLower(name[1]) && name[2] == '_' && IsUpper(name[3]) &&
             IsUpper(name[4])) {
    language_[0] = name[0];
    language_[1] = name[1];
    region_[0] = name[3];
    region_[1] = name[4];
  }
}

std::string LocaleCode::ToString() const {
  if (!language_[0] || !language_[1]) return {};
  std::string s(language_, 2);
  if (HasRegion()) {
    s += '_';
    s.append(region_, 2);
  }
  return s;
}

bool LocaleCode::HasRegion() const { return region_[0] && region_[1]; }

bool LocaleCode::operator<(const LocaleCode& other) const {
  // strcmp compares as unsigned bytes.
  const int c = std::strcmp(language_, other.language_);
  if (c != 0) return c < 0;
  return std::strcmp(region_, other.region_) < 0;
}

bool LocaleCode::operator==(const LocaleCode& other) const {
  return std::strcmp(language_, other.language_) == 0 && std::strcmp(region_, other.region_) == 0;
}

LocaleCode LocaleCode::FromLocaleName(const char* name) {
  if (!name) return {};
  std::string s(name);
  s = s.substr(0, s.find_first_of(".@"));
  const size_t sep = s.find('_');
  std::string language = s.substr(0, sep);
  std::string region = sep == std::string::npos ? std::string() : s.substr(sep + 1);
  auto twoLetters = [](const std::string& t) {
    return t.size() == 2 && std::isalpha(static_cast<unsigned char>(t[0])) &&
           std::isalpha(static_cast<unsigned char>(t[1]));
  };
  if (!twoLetters(language)) return {};
  if (sep != std::string::npos && !twoLetters(region)) return {};
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return LocaleCode(language.c_str(), region.c_str());
}

LocaleCode LocaleCode::GetUserUILocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return FromLocaleName(v);
  }
  return {};
}

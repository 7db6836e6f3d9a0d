#include "shell/BundleResources.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <regex>

#include "host/VexaAudioSystem.h"
#include "shell/HostReports.h"
#include "shell/StringsResource.h"
#include "win/CodePage.h"

namespace BundleResources {

namespace {

constexpr uint16_t kEnglishUS = 1033;

struct LanguageCode {
  const char* prefix;  // as locale names start
  uint16_t language;
  const char* iso639_2;
};
const LanguageCode kLanguages[] = {
    {"en", kEnglishUS, "eng"},
    {"de", 0x0407, "deu"},
    {"ja", 0x0411, "jpn"},
};

uint16_t Primary(uint16_t language) { return language & 0x3FF; }

const ResourceEntry* Find(const char* name, uint16_t language) {
  const ResourceEntry* primary = nullptr;
  const ResourceEntry* english = nullptr;
  for (const ResourceEntry& r : StringsResources()) {
    if (std::strcmp(r.type, "STRINGS") != 0 || std::strcmp(r.name, name) != 0) continue;
    if (r.language == language) return &r;
    if (!primary && Primary(r.language) == Primary(language)) primary = &r;
    if (!english && Primary(r.language) == Primary(kEnglishUS)) english = &r;
  }
  return primary ? primary : english;
}

std::mutex gTableMutex;
std::optional<std::map<int32_t, std::string>> gTable;

const std::map<int32_t, std::string>& Table() {
  std::lock_guard lock(gTableMutex);
  if (!gTable) gTable = ParseStrings(FindStringsResource(UserInterfaceLanguage()));
  return *gTable;
}

void* gBundle = nullptr;

}  // namespace

std::map<int32_t, std::string> ParseStrings(std::string_view text) {
  static const std::regex kEntry(R"re("(\d+)"\s*=\s*"(.*)"\s*;)re", std::regex::ECMAScript);
  std::map<int32_t, std::string> table;
  for (std::cregex_iterator it(text.data(), text.data() + text.size(), kEntry), end; it != end;
       ++it) {
    const std::cmatch& m = *it;
    if (m.size() != 3) bridge::ReportAssert("s->size() == 3");
    table.emplace(std::stoi(m[1].str()), m[2].str());
  }
  return table;
}

uint16_t UserInterfaceLanguage() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value || std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0)
      continue;
    for (const LanguageCode& code : kLanguages)
      if (std::strncmp(value, code.prefix, 2) == 0) return code.language;
    return 0;  // a language this table does not name
  }
  return kEnglishUS;
}

std::string_view FindStringsResource(uint16_t language) {
  for (const LanguageCode& code : kLanguages) {
    if (code.language != language) continue;
    std::string named = std::string("0_") + code.iso639_2;
    if (const ResourceEntry* r = Find(named.c_str(), language)) return r->bytes;
  }
  const ResourceEntry* r = Find("0", language);
  return r ? r->bytes : std::string_view();
}

StringRecord GetString(int32_t number) {
  StringRecord record;
  try {
    const auto& table = Table();
    auto it = table.find(number);
    if (it != table.end()) {
      record.fText = it->second;
      record.fFlag = 1;
    }
  } catch (const std::out_of_range&) {
    // A broken table is built again at the next request.
  }
  return record;
}

void SetBundle(void* module) {
  if (gBundle) bridge::ReportAssert("fBundle == nullptr");
  gBundle = module;
}

void* RecordedBundle() { return gBundle; }

void* Bundle() {
  if (!gBundle) bridge::ReportAssert("fBundle != nullptr");
  return gBundle;
}

}  // namespace BundleResources

void StringRecord::Append(const StringRecord& other) {
  auto wide = [](const StringRecord& r) {
    std::u16string text;
    win::NarrowToWide(r.fText.data(), static_cast<int>(r.fText.size()), text,
                      r.fFlag == 1 ? win::CP_UTF8 : win::CP_MACROMAN);
    return text;
  };
  std::u16string joined = wide(*this) + wide(other);
  std::string utf8;
  win::WideToNarrow(joined.data(), static_cast<int>(joined.size()), utf8, win::CP_UTF8);
  fText = std::move(utf8);
  fFlag = 1;
}

void ShowHostStatus(const std::string& text) {
  // The host reads a text record: the text, its flag and the bytes it may read.
  struct {
    const char* text;
    uint8_t isUtf8;
    int32_t capacity;
  } record{text.c_str(), 1, static_cast<int32_t>(text.size() + 1)};
  ZunEffectHelper_Hook(0, kZunHookTextToHost, &record, nullptr);
}

void ShowGatheringInfoStatus(const std::string& className) {
  StringRecord status = BundleResources::GetString(1);
  StringRecord name;
  name.fText = className;
  name.fFlag = 1;
  status.Append(name);
  ShowHostStatus(status.fText);
}

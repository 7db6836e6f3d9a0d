#include "core/presets/FactoryPresetBank.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <system_error>

#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"
#include "core/util/ErrorHelpers.h"
#include "win/CodePage.h"

namespace VexaPluginFramework {
namespace fs = std::filesystem;

namespace {

constexpr int32_t kMaxCategoryRecords = 50;

// One collator per thread: the user's default locale, case ignored (secondary strength),
// digit runs compared by their numeric value.
class PresetCollator {
 public:
  PresetCollator() {
    UErrorCode status = U_ZERO_ERROR;
    // The POSIX locale (none chosen) takes the root collation, not code-point order.
    const char* locale = uloc_getDefault();
    fCollator = ucol_open(std::strstr(locale, "POSIX") ? "" : locale, &status);
    if (U_FAILURE(status)) {
      if (fCollator) ucol_close(fCollator);
      fCollator = nullptr;
      return;
    }
    ucol_setStrength(fCollator, UCOL_SECONDARY);
    ucol_setAttribute(fCollator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if (U_FAILURE(status)) {
      ucol_close(fCollator);
      fCollator = nullptr;
    }
  }
  ~PresetCollator() {
    if (fCollator) ucol_close(fCollator);
  }
  PresetCollator(const PresetCollator&) = delete;
  PresetCollator& operator=(const PresetCollator&) = delete;

  int Compare(const WideString& a, const WideString& b) const {
    if (!fCollator) return 0;
    if (a.size() > INT32_MAX || b.size() > INT32_MAX) return 0;
    switch (ucol_strcoll(fCollator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size()))) {
      case UCOL_LESS: return -1;
      case UCOL_GREATER: return 1;
      default: return 0;
    }
  }

 private:
  UCollator* fCollator = nullptr;
};

const PresetCollator& Collator() {
  thread_local PresetCollator collator;
  return collator;
}

FactoryPresetBank* gBank = nullptr;  // built once, never freed

FactoryPresetEntry* EntryAt(int32_t index) {
  FactoryPresetBank& bank = GetFactoryPresetList();
  if (index < 0 || static_cast<size_t>(index) >= bank.size()) return nullptr;
  return &bank[static_cast<size_t>(index)];
}

HostText AddCategoryName(const fs::path& folder) {
  const WideString name = FileSystemNameToWString(PathToWide(folder.filename()));
  return HostText(ToUtf8(name), 1);
}

void AddFactoryPreset(const fs::path& file, FactoryPresetBank& bank,
                      const std::vector<HostText>& categories) {
  FactoryPresetEntry entry;
  entry.path = PathToWide(file);
  ParsedPresetName parsed = ParseFactoryPresetName(entry.path);
  entry.name = parsed.name;
  entry.number = parsed.number;
  entry.categories = categories;
  const size_t slot = FindFactoryPresetSlot(bank, entry);
  bank.insert(bank.begin() + static_cast<std::ptrdiff_t>(slot), std::move(entry));
}

// `open` holds the canonical folders on the current walk, so a link back to one of them
// is not followed round and round.
void WalkFactoryFolder(const fs::path& folder, FactoryPresetBank& bank,
                       const std::vector<HostText>& categories, std::set<fs::path>& open) {
  std::error_code ec;
  fs::path canonical = fs::canonical(folder, ec);
  if (ec || !open.insert(canonical).second) return;
  try {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      try {
        const fs::directory_entry& entry = *it;
        if (entry.is_directory()) {
          std::vector<HostText> inner = categories;
          inner.push_back(AddCategoryName(entry.path()));
          WalkFactoryFolder(entry.path(), bank, inner, open);
        } else if (entry.is_regular_file()) {
          AddFactoryPreset(entry.path(), bank, categories);
        }
      } catch (...) {
        // One unreadable entry does not end the walk.
      }
    }
  } catch (...) {
  }
  open.erase(canonical);
}

void CopyToHost(VexaString* out, HostText& text) {
  const VPOTextView& view = text.View();
  VPOCopyCString2VexaString(out, view.text, view.flag);
}

}  // namespace

FactoryPresetBank& GetFactoryPresetList() {
  if (!gBank) {
    gBank = new FactoryPresetBank;
    BuildFactoryPresetList(GetModulePresetsFolder(), *gBank);
  }
  return *gBank;
}

void BuildFactoryPresetList(const WideString& folder, FactoryPresetBank& bank) {
  std::error_code ec;
  const fs::path root = WideToPath(folder);
  if (folder.empty() || !fs::is_directory(root, ec)) return;
  std::set<fs::path> open;
  WalkFactoryFolder(root, bank, {}, open);
}

ParsedPresetName ParseFactoryPresetName(const WideString& path) {
  ParsedPresetName result;
  const std::string stem = WideToPath(path).stem().string();
  static const std::regex kPattern("(([0-9]+),)?(.+)", std::regex::ECMAScript);
  std::smatch match;
  if (!std::regex_match(stem, match, kPattern)) {
    result.name = HostText(std::string(), 0);
    return result;
  }
  result.name = HostText(match[3].str(), 1);
  if (match[2].matched) {
    const std::string digits = match[2].str();
    int32_t number = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (err == std::errc() && end == digits.data() + digits.size())
      result.number = number;
    else
      result.name = HostText(stem, 1);  // too long for a number: the whole stem is the name
  }
  return result;
}

WideString HostTextToWString(const VPOTextView& view) {
  WideString out;
  if (!view.text) return out;
  win::NarrowToWide(view.text, -1, out, view.flag ? win::CP_UTF8 : win::CP_MACROMAN);
  return out;
}

int ComparePresetTexts(HostText& a, HostText& b) {
  const WideString wa = HostTextToWString(a.View());
  const WideString wb = HostTextToWString(b.View());
  return Collator().Compare(wa, wb);
}

int CompareCategoryLists(std::vector<HostText>& a, std::vector<HostText>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (int c = ComparePresetTexts(a[i], b[i])) return c;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

size_t FindFactoryPresetSlot(FactoryPresetBank& bank, FactoryPresetEntry& entry) {
  auto before = [&entry](FactoryPresetEntry& existing) {
    if (int c = CompareCategoryLists(existing.categories, entry.categories)) return c < 0;
    if (existing.number != entry.number) return existing.number < entry.number;
    return ComparePresetTexts(existing.name, entry.name) < 0;
  };
  size_t lo = 0, hi = bank.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (before(bank[mid]))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int32_t CountFactoryPresets() { return static_cast<int32_t>(GetFactoryPresetList().size()); }

void GetFactoryPresetName(int32_t index, VexaString* out) {
  if (!out || !out->buffer || out->capacity < 1) return;
  FactoryPresetEntry* entry = EntryAt(index);
  if (!entry) {
    out->buffer[0] = 0;
    return;
  }
  CopyToHost(out, entry->name);
}

void GetFactoryPresetCategories(int32_t index, VexaString* out, int32_t* count) {
  int32_t n = 0;
  if (FactoryPresetEntry* entry = EntryAt(index)) {
    n = static_cast<int32_t>(std::min<size_t>(entry->categories.size(), kMaxCategoryRecords));
    if (!out) n = 0;
    for (int32_t i = 0; i < n; ++i) CopyToHost(&out[i], entry->categories[static_cast<size_t>(i)]);
  }
  if (count) *count = n;
}

void ReadFactoryPreset(VexaErrorInfo* error, int32_t index, void* hostArg1, void* hostArg2) {
  FactoryPresetEntry* entry = EntryAt(index);
  ThrowIfNullResource(entry);
  const std::string path = WideToPath(entry->path).string();
  const VPOTextView& name = entry->name.View();
  const VPOPathView pathView{path.c_str(), 1, static_cast<int32_t>(path.size())};
  VPOReadPresetFromFile(&name, &pathView, error, static_cast<IVexaStream*>(hostArg1),
                        static_cast<int32_t*>(hostArg2));
}

}  // namespace VexaPluginFramework

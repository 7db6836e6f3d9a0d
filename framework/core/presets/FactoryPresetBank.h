#pragma once
// The factory preset bank: every regular file below the bundle's "Presets" folder, built
// once on first use and sorted by category path, then preset number, then name. Names and
// categories compare the way people read them: case-insensitive, digits as numbers.
// The bank never reads preset contents; loading goes through the host library.
#include <cstdint>
#include <string>
#include <vector>

#include "core/com/ErrorInfo.h"
#include "host/VexaPublicObjects.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

// A text as the host library takes it: the owned bytes, their encoding flag (1 = UTF-8,
// 0 = Mac Roman) and a C view refreshed right before each use.
struct HostText {
  std::string text;
  int32_t flag = 1;
  VPOTextView view{nullptr, 1};

  HostText() = default;
  HostText(std::string t, int32_t f) : text(std::move(t)), flag(f) {}
  HostText(const HostText& other) : text(other.text), flag(other.flag) {}
  HostText& operator=(const HostText& other) {
    text = other.text;
    flag = other.flag;
    return *this;
  }
  const VPOTextView& View() {
    view = {text.c_str(), flag};
    return view;
  }
};

struct FactoryPresetEntry {
  HostText name;
  int32_t number = -1;               // -1 when the file name carries none
  std::vector<HostText> categories;  // outermost folder first
  WideString path;
};

using FactoryPresetBank = std::vector<FactoryPresetEntry>;

// The process-wide bank, built from the module's "Presets" folder on the first call.
FactoryPresetBank& GetFactoryPresetList();

int32_t CountFactoryPresets();
// An index outside the bank stores an empty text.
void GetFactoryPresetName(int32_t index, VexaString* out);
// Copies at most 50 categories into `out` (an array of 50 host strings).
void GetFactoryPresetCategories(int32_t index, VexaString* out, int32_t* count);
// Hands the preset's file to the host library; an index outside the bank throws
// "NULL resource error".
void ReadFactoryPreset(VexaErrorInfo* error, int32_t index, void* hostArg1, void* hostArg2);

// The pieces the bank is built from.
void BuildFactoryPresetList(const WideString& folder, FactoryPresetBank& bank);
struct ParsedPresetName {
  HostText name;
  int32_t number = -1;
};
// "12,Warm Pad" -> (12, "Warm Pad"); a stem without that prefix is the name. A number too
// long for an int is taken as part of the name.
ParsedPresetName ParseFactoryPresetName(const WideString& path);
// -1, 0 or 1; 0 also when the texts cannot be compared.
int ComparePresetTexts(HostText& a, HostText& b);
int CompareCategoryLists(std::vector<HostText>& a, std::vector<HostText>& b);
// The position before which `entry` goes: before every entry that does not order before it.
size_t FindFactoryPresetSlot(FactoryPresetBank& bank, FactoryPresetEntry& entry);
WideString HostTextToWString(const VPOTextView& view);

}  // namespace VexaPluginFramework

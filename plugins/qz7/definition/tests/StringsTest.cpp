// The definition's string tables, note values and captions, and the bundle's strings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "core/strings/StringTableStore.h"
#include "core/util/StringUtils.h"
#include "qz7/definition/DefinitionHelpers.h"
#include "qz7/definition/DefinitionStrings.h"
#include "qz7/definition/NoteValues.h"
#include "qz7/model/PropertyValueDescriptor.h"

namespace {

using namespace VEXA_QXR_Lumora;
namespace LS = LocalizedStrings;

std::string Utf8(const WideString& text) { return MakeStringFromWString(text, kEncodingUtf8); }

TEST(DefinitionStrings, FortyThreeTablesOf318Entries) {
  int32_t count = 0;
  const StringTableRef* tables = GetDefinitionStringTables(count);
  ASSERT_EQ(count, 43);
  int32_t entries = 0;
  std::set<std::string> titles;
  for (int32_t t = 0; t < count; ++t) {
    EXPECT_TRUE(titles.insert(tables[t].title).second) << tables[t].title;
    for (int32_t i = 0; i < tables[t].count; ++i)
      EXPECT_STREQ(tables[t].entries[i]().GetTableName(), tables[t].title);
    entries += tables[t].count;
  }
  EXPECT_EQ(entries, 318);
}

// Without a strings file every text is its English text, non-ASCII ones as UTF-8.
TEST(DefinitionStrings, ValueNamesByListPosition) {
  struct Case {
    const LS::LocalStrEntry* list;
    int32_t count, first, value;
    const char* text;
  };
  const Case cases[] = {
      {LS::kFilterOrderValues::kEntries, LS::kFilterOrderValues::kCount, 1, 1, "1st"},
      {LS::kFilterOrderValues::kEntries, LS::kFilterOrderValues::kCount, 1, 4, "4th"},
      {LS::kModSourceValues::kEntries, LS::kModSourceValues::kCount, -1, -1, "None"},
      {LS::kModSourceValues::kEntries, LS::kModSourceValues::kCount, -1, 27, "Envelope Follower"},
      {LS::kModSourceValues::kEntries, LS::kModSourceValues::kCount, -1, 32, "Sample And Hold"},
      {LS::kEnvTrigModeValues::kEntries, LS::kEnvTrigModeValues::kCount, 0, 5, "Sequenced"},
      {LS::kOscWaveValues::kEntries, LS::kOscWaveValues::kCount, 0, 1, "Sawtooth"},
      {LS::kOscWaveValues::kEntries, LS::kOscWaveValues::kCount, 0, 8, "Wavetable"},
      {LS::kOscKeyFollowValues::kEntries, LS::kOscKeyFollowValues::kCount, 0, 0, "C4"},
      {LS::kFilterLayoutValues::kEntries, LS::kFilterLayoutValues::kCount, 0, 10,
       "-((F-D)||(F-D))-"},
      {LS::kFilterLayoutValues::kEntries, LS::kFilterLayoutValues::kCount, 0, 13,
       "-L-F1-D-/-R-F2-D-"},
      {LS::kArpeggiatorRangeValues::kEntries, LS::kArpeggiatorRangeValues::kCount, 0, 1,
       "+1 octaves"},
      {LS::kFXLayoutValues::kEntries, LS::kFXLayoutValues::kCount, 0, 0, "FX1->FX2->Pattern Gate"},
      {LS::kAnalogDriftModeValues::kEntries, LS::kAnalogDriftModeValues::kCount, 0, 1, "Analog"},
  };
  for (const Case& c : cases) {
    std::vector<const LS::LocalStr*> names;
    for (int32_t i = 0; i < c.count; ++i) names.push_back(&c.list[i]());
    WideString text, unit = u"x";
    EnumPropValueDesc(names, c.first).GetValueText(static_cast<float>(c.value), text, unit);
    EXPECT_EQ(Utf8(text), c.text) << c.value;
    EXPECT_TRUE(unit.empty());
  }
  EXPECT_EQ(LS::kModSourceValues::kCount, 34);
  EXPECT_EQ(LS::kFilterLayoutValues::kCount, 14);
  EXPECT_EQ(LS::kDecibleFormats::kNegInf::Get().GetText(), u"-\u221E");
  EXPECT_EQ(LS::kSettingValueFormats::kDegrees::Get().GetText(), u"\u00B0");
  EXPECT_EQ(LS::kSettingNames::kCount, 115);
  EXPECT_STREQ(LS::kSettingNames::kOscPitch::Get().GetEnglishText(), "Osc # Pitch Offset");
  EXPECT_STREQ(LS::kSettingNames::kOscPitch::Get().GetTableName(), "Setting Names");
}

// The strings file written at build time holds every entry under its table, and the
// framework's reader finds each one.
TEST(DefinitionStrings, BundleStringsFileHoldsEveryEntry) {
  const char* binary = std::getenv("VEXA_BINARY_DIR");
  ASSERT_NE(binary, nullptr);
  std::ifstream in(std::string(binary) + "/ProgramData/VEXA/Plug-ins/QZ7/Strings.xml");
  ASSERT_TRUE(in.good());
  LS::StringTableStore::Tables tables;
  ASSERT_TRUE(LS::StringTableStore::Read(in, tables));
  int32_t count = 0;
  const StringTableRef* refs = GetDefinitionStringTables(count);
  std::vector<StringTableRef> all(refs, refs + count);
  all.push_back({"Note Values", LS::kNoteValues::kEntries, LS::kNoteValues::kCount});
  all.push_back({"Save button labels", LS::kSaveLabels::kEntries, LS::kSaveLabels::kCount});
  for (const StringTableRef& ref : all) {
    auto table = tables.find(ref.title);
    ASSERT_NE(table, tables.end()) << ref.title;
    // Entries with the same English text (three "%.0f" formats) share one translation.
    std::set<std::string> distinct;
    for (int32_t i = 0; i < ref.count; ++i) distinct.insert(ref.entries[i]().GetEnglishText());
    EXPECT_EQ(table->second->size(), distinct.size()) << ref.title;
    for (int32_t i = 0; i < ref.count; ++i) {
      const char* english = ref.entries[i]().GetEnglishText();
      auto entry = table->second->find(english);
      ASSERT_NE(entry, table->second->end()) << ref.title << ": " << english;
      EXPECT_EQ(Utf8(entry->second), english);
    }
  }
  EXPECT_EQ(tables.size(), 47u);
}

TEST(NoteValues, ListsIdentifiersAndCaptions) {
  const auto& longList = GetLongNoteValueList();
  const auto& shortList = GetShortNoteValueList();
  EXPECT_EQ(longList[29], &GetNoteValueStr<kOneBar>());
  EXPECT_EQ(shortList[21], &GetNoteValueStr<kOneBar>());
  EXPECT_EQ(longList[0], &GetNoteValueStr<k64th>());
  EXPECT_EQ(longList[33], &GetNoteValueStr<kSixteenBars>());
  EXPECT_STREQ(GetNoteValueStr<kDoubleDottedHalf>().GetEnglishText(), "Double Dotted Half Note");
  EXPECT_STREQ(GetNoteValueStr<kEightBars>().GetEnglishText(), "8 Bars");
  EXPECT_STREQ(GetNoteValueStr<kQuarterTriplet>().GetEnglishText(), "Quarter Triplet");
  // The short list is the long one without double dots, the double whole note and 8 and 16
  // bars, in order.
  size_t at = 0;
  for (const auto* entry : longList) {
    const std::string text = entry->GetEnglishText();
    if (text.find("Double Dotted") == 0 || text == "Double Whole Note" || text == "8 Bars" ||
        text == "16 Bars")
      continue;
    ASSERT_LT(at, shortList.size());
    EXPECT_EQ(shortList[at++], entry) << text;
  }
  EXPECT_EQ(at, shortList.size());
  const auto& ids = GetNoteValueIdentifiers();
  EXPECT_EQ(ids[0], "64thNote");
  EXPECT_EQ(ids[10], "QuarterNoteTriplet");
  EXPECT_EQ(ids[19], "DoubleWholeNoteTriplet");
  EXPECT_EQ(ids[23], "FourBars");

  const auto& save = GetSavePaneCaptions();
  EXPECT_EQ(save[6].item, 2001);
  EXPECT_EQ(save[10].item, 2004);
  EXPECT_EQ(save[6].caption, save[10].caption);  // "Bank" twice, one string object
  EXPECT_EQ(save[7].caption, save[11].caption);  // "Program number" twice
  EXPECT_STREQ(save[7].caption->GetEnglishText(), "Program number");
  EXPECT_EQ(save[4].flag, 1);
  EXPECT_EQ(save[5].flag, 0);
  EXPECT_STREQ(GetPatchPaneCaptions()[1].caption->GetEnglishText(), "Patch");
  EXPECT_EQ(GetModulationPaneCaptions()[0].item, 6002);
}

TEST(DefinitionHelpers, PlaceholderAndSpecialSources) {
  const struct {
    const char16_t* text;
    const char16_t* number;
    const char16_t* expected;
  } names[] = {{u"Osc # Pitch Offset", u"2", u"Osc 2 Pitch Offset"},
               {u"Ramp #", u"8", u"Ramp 8"},
               {u"Pattern Seq Step # Level #", u"16", u"Pattern Seq Step 16 Level #"},
               {u"Volume", u"3", u"Volume"},
               {u"", u"1", u""}};
  for (const auto& c : names) {
    WideString text = c.text;
    FillNumberPlaceholder(text, c.number);
    EXPECT_EQ(text, WideString(c.expected));
  }
  const std::set<int32_t> special = {3, 8, 9, 10, 11, 12, 13, 26};
  for (int32_t v = -2; v <= 40; ++v) EXPECT_EQ(IsSpecialModSource(v), special.count(v) == 1) << v;
  EXPECT_EQ(kRandomizeValue | kRandomizeModAmounts | kRandomizeModSwitches | kRandomizeOscPitch |
                kRandomizeFilterFM | kRandomizeFilterLayout,
            0xCF);
}

}  // namespace

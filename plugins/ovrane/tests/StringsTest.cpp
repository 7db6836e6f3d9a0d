// The seventeen string tables, the editor's lists of entries, and the bundle's "Strings"
// file, which must hold exactly the plug-in's tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "OvraneStrings.h"
#include "core/strings/StringTableStore.h"
#include "core/text/UtfConvert.h"

using namespace ovrane;
namespace L = LocalizedStrings;

namespace {

std::string Text(const LocalStr& s) { return ToUtf8(s.GetText()); }

std::string SourceDir() {
  const char* d = std::getenv("VEXA_SOURCE_DIR");
  return d ? d : ".";
}

}  // namespace

TEST(OvraneStrings, SeventeenTablesWithTheirNamesAndSizes) {
  const std::map<std::string, size_t> expected = {
      {"Setting Names", 99},    {"Labels", 98},        {"Non Param Labels", 32},
      {"Metric Divisions", 24}, {"Metric Values", 24}, {"Number of Steps in Pattern Gate", 16},
      {"Step Values", 16},      {"Modulators", 7},     {"Modulator Labels", 7},
      {"Routings", 5},          {"LFO Waveforms", 4},  {"Macros", 3},
      {"Macro Labels", 3},      {"Pattern Stages", 2}, {"Bypass Values", 2},
      {"Plugin Name", 1},
  };
  std::map<std::string, size_t> found;
  for (const StringTableListing& t : GetStringTables()) {
    found[t.name] = t.entries.size();
    std::set<const LocalStr*> distinct(t.entries.begin(), t.entries.end());
    EXPECT_EQ(distinct.size(), t.entries.size()) << t.name;
    for (const LocalStr* s : t.entries) {
      EXPECT_STREQ(s->GetTableName(), t.name);
      EXPECT_STRNE(s->GetEnglishText(), "") << t.name;
      // Without a "Strings" file every text is its key.
      EXPECT_EQ(Text(*s), s->GetEnglishText());
      // The same pointer on every call.
      EXPECT_EQ(s->GetEnglishText(), s->GetEnglishText());
    }
  }
  EXPECT_EQ(found, expected);
  ASSERT_EQ(GetHelpTags().size(), 7u);
  for (const L::HelpTag* tag : GetHelpTags()) EXPECT_STREQ(tag->GetTableName(), "Help Tags");
  EXPECT_STREQ(L::LocalStr().GetEnglishText(), "");
  EXPECT_STREQ(L::LocalStr().GetTableName(), "");
}

TEST(OvraneStrings, EditorListsByIndex) {
  struct Case {
    const LocalStr* entry;
    const char* table;
    const char* text;
  };
  const Case cases[] = {
      {kLabelTable[0].label, "Labels", "Envelope Trigger Level"},
      {kLabelTable[6].label, "Labels", "Q"},
      {kLabelTable[30].label, "Labels", "1"},
      {kLabelTable[45].label, "Labels", "16"},
      {kLabelTable[46].label, "Labels", "Sub Oct Mod"},
      {kLabelTable[50].label, "Labels", "F1 CutOff Mod"},
      {kLabelTable[62].label, "Labels", "F2 Res Mod Amt"},
      {kLabelTable[64].label, "Labels", "Sub Octave Macro"},
      {kLabelTable[81].label, "Labels", "Amp Macro Amt"},
      {kLabelTable[83].label, "Labels", "Guitar Rout"},
      {kLabelTable[88].label, "Labels", "Pan"},
      {kLabelTable[94].label, "Labels", "S Width Mod"},
      {kNonParamLabelList[kEnvTabLabel], "Non Param Labels", "ENVELOPES"},
      {kNonParamLabelList[kGuitarLabel], "Non Param Labels", "INPUT"},
      {kNonParamLabelList[kAttackLabel], "Non Param Labels", "A"},
      {kNonParamLabelList[kReleaseLabel], "Non Param Labels", "R"},
      {kNonParamLabelList[kColon], "Non Param Labels", ":"},
      {kNonParamLabelList[kMacroButtonInstructionsReadout], "Non Param Labels",
       "Drag to assign macro. To cancel, click on the macro name in the routing window."},
      {kMetricValueList[0], "Metric Values", "64th Note"},
      {kMetricValueList[4], "Metric Values", "Quarter Note"},
      {kMetricValueList[23], "Metric Values", "Dotted Whole Note"},
      {kNumStepsValueList[0], "Step Values", "1"},
      {kNumStepsValueList[15], "Step Values", "16"},
      {kModulatorValueList[0], "Modulator Labels", "-"},
      {kModulatorValueList[3], "Modulator Labels", "Env Follower"},
      {kModulatorValueList[6], "Modulator Labels", "Pattern"},
      {kMacrosValueList[0], "Macro Labels", "-"},
      {kMacrosValueList[2], "Macro Labels", "Macro 2"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.entry->GetTableName(), c.table) << c.text;
    EXPECT_EQ(Text(*c.entry), c.text);
  }
  for (int32_t id = 0; id <= 97; ++id) EXPECT_EQ(kLabelTable[size_t(id)].id, id);
  // Reached through its accessor, a list or the label lookup: one object.
  EXPECT_EQ(kLabelTable[9].label, &L::kLabels::kAmp::Get());
  EXPECT_EQ(&GetParamLabel(9), &L::kLabels::kAmp::Get());
  EXPECT_EQ(kModulatorValueList[4], &L::kModulatorValues::kLFO1::Get());
  EXPECT_EQ(&GetNonParamLabel(kMasterVolumeLabel), &L::kNonParamLabels::kMasterVolumeLabel::Get());
  EXPECT_THROW(GetParamLabel(98), std::out_of_range);
}

// Equal English texts in different tables are separate entries, translated apart.
TEST(OvraneStrings, EqualTextsInOtherTablesAreTranslatedApart) {
  const std::string xml =
      "<StringTables><StringTable id=\"Macros\"><String><Key>Macro 1</Key><Val>Makro 1</Val>"
      "</String></StringTable></StringTables>";
  std::istringstream in(xml);
  L::StringTableStore::Tables tables;
  ASSERT_TRUE(L::StringTableStore::Read(in, tables));
  auto lookup = [&](const LocalStr& s) -> std::string {
    auto t = tables.find(s.GetTableName());
    if (t == tables.end()) return s.GetEnglishText();
    auto e = t->second->find(s.GetEnglishText());
    return e == t->second->end() ? std::string(s.GetEnglishText()) : ToUtf8(e->second);
  };
  EXPECT_EQ(lookup(L::kMacros::kMacro1::Get()), "Makro 1");
  EXPECT_EQ(lookup(L::kSettingNames::kMacro1::Get()), "Macro 1");
  EXPECT_EQ(lookup(L::kLabels::kMacro1::Get()), "Macro 1");
  EXPECT_EQ(lookup(L::kMacrosValues::kMacro1::Get()), "Macro 1");
  EXPECT_NE(&L::kMacros::kMacro1::Get(), &L::kMacrosValues::kMacro1::Get());
}

// The shipped "Strings" file holds every entry of every table with its English text, the
// help tags' expanded forms, and nothing the plug-in does not ask for.
TEST(OvraneStrings, BundleFileHoldsExactlyThePluginsTables) {
  const std::string path = SourceDir() + "/plugins/ovrane/bundle/Strings.xml";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  L::StringTableStore::Tables tables;
  ASSERT_TRUE(L::StringTableStore::Read(in, tables));

  std::map<std::string, std::set<std::string>> wanted;
  for (const StringTableListing& t : GetStringTables())
    for (const LocalStr* s : t.entries) wanted[t.name].insert(s->GetEnglishText());
  for (const L::HelpTag* tag : GetHelpTags()) {
    wanted[tag->GetTableName()].insert(tag->GetEnglishText());
    wanted[tag->GetTableName()].insert(std::string(tag->GetEnglishText()) + "*Expanded");
  }
  std::map<std::string, std::set<std::string>> present;
  for (const auto& [name, table] : tables)
    for (const auto& [key, value] : *table) {
      present[name].insert(key);
      if (key.find("*Expanded") == std::string::npos)
        EXPECT_EQ(ToUtf8(value), key) << name << ": an English bundle shows the key itself";
      else
        EXPECT_FALSE(value.empty()) << name << ": " << key;
    }
  EXPECT_EQ(present, wanted);
}

// The synth definition: its fixed answers, construction order of the settings tree,
// randomizing everything, and patch documents of its default settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SynthDefFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/engine/sound/Sound.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::SynthDef;

TEST(SynthDef, NameCodeCountsAndOneDefinitionPerProcess) {
  auto& def = SynthDef();
  EXPECT_EQ(def.GetName(), u"QZ7");
  EXPECT_EQ(def.GetTypeCode(), 0x414E4C47);
  const struct {
    int32_t n;
    bool channels, modes;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}, {3, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(def.SupportsChannelCount(c.n), c.channels) << c.n;
    EXPECT_EQ(def.SupportsOutputMode(c.n), c.modes) << c.n;
  }
  // A sound is listed while it lives.
  std::unique_ptr<Sound> sound(def.CreateSound(nullptr, nullptr, 0));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(def.GetLiveSounds(), std::vector<Sound*>{sound.get()});
  sound.reset();
  EXPECT_TRUE(def.GetLiveSounds().empty());
  EXPECT_EQ(def.CreateProcessor(nullptr, nullptr, nullptr, 0), nullptr);
}

TEST(SynthDef, SettingsTreeOrder) {
  const auto* root = SynthDef().GetSettingsTree().GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Settings");
  ASSERT_EQ(root->GetChildCount(), 2u);
  EXPECT_EQ(root->GetChild(0)->GetName(), "Standard");
  const auto* synth = root->GetChild(1);
  EXPECT_EQ(synth->GetName(), "QZ7");
  std::vector<std::string> groups;
  for (size_t i = 0; i < synth->GetChildCount(); ++i)
    groups.push_back(synth->GetChild(i)->GetName());
  const std::vector<std::string> expected = {"Oscillators", "Mixer", "Filters",
                                             "Envelopes",   "LFOs",  "Effects",
                                             "Modulators",  "Ramps", "Shapers"};
  EXPECT_EQ(groups, expected);
}

// Amount 0 keeps every value; amount 1 moves only properties below 2000, into their ranges.
TEST(SynthDef, RandomizeAllAmounts) {
  const auto& def = SynthDef();
  deftest::ValueSound sound;
  for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
    const auto* info = def.GetScalarPropertyInfoByIndex(i);
    sound.values[info->GetID()] = info->GetDefault();
  }
  const auto before = sound.values;
  def.RandomizeAll(sound, 0.0f);
  EXPECT_EQ(sound.values, before);
  def.RandomizeAll(sound, 1.0f);
  int32_t moved = 0;
  for (const auto& [id, value] : sound.values) {
    const auto* info = def.GetScalarPropertyInfo(id);
    if (id >= 2000) {
      EXPECT_EQ(value, before.at(id)) << id;
    } else {
      EXPECT_GE(value, info->GetMin()) << id;
      EXPECT_LE(value, info->GetMax()) << id;
      moved += value != before.at(id);
    }
  }
  EXPECT_GT(moved, 50);
}

// The default settings make a well-formed patch document that reads back.
TEST(SynthDef, DefaultPatchDocument) {
  auto& def = SynthDef();
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "defaults");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(deftest::RunTool("xmllint --noout '" + file.string() + "' 2>&1 && echo ok"), "ok\n");
  const auto read = def.ReadSettings(*MakePatchURI(PathToWide(file)));
  for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
    const auto* info = def.GetScalarPropertyInfoByIndex(i);
    const PropertyID id = info->GetID();
    // Continuous values come back on their grid, to float precision.
    const float dflt = info->GetDefault();
    EXPECT_NEAR(read->GetScalarValue(id), dflt, 2 * info->GetScale() + 1e-6f * std::fabs(dflt))
        << id;
  }
}

}  // namespace

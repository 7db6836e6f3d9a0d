// Randomizing values, modulation slots, sections and whole sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "DefinitionFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"
#include "qz7/engine/oscillators/RandomSources.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::ValueSound;

bool OctavesPlusFourthOrFifth(float cents) {
  const float rest = std::fmod(std::fabs(cents), 1200.0f);
  const float signedRest = cents < 0 ? std::fmod(1200.0f - rest, 1200.0f) : rest;
  return signedRest == 0.0f || signedRest == 500.0f || signedRest == 700.0f;
}

// Oscillator 1 (section 1) with Key-Follow (excluded), Pitch Offset and Gain; filter 1's FM
// and the filter layout in the filters' section; one plain property outside every section.
struct Randomizer : ::testing::Test {
  deftest::AppDataScope scope;
  deftest::BareDef def;
  ValueSound sound;
  void SetUp() override {
    gRandomState.store(0);
    def.AddPropertyInfo(Plain(1002, 0, 1));
    SetRandomizationMode(1002, kRandomizeExcluded);
    AddSectionProperty(1, 1002);
    AddModulatableProperty(def, 1003, 3032, 11032, -6000, 12000, 0, ScalarPropertyInfo::kContinuous,
                           u"Osc 1 Pitch Offset", nullptr);
    SetRandomizationMode(1003, 0);
    AddSectionProperty(1, 1003);
    AddModulatableProperty(def, 1004, 3048, 11048, 0, 1, 1, ScalarPropertyInfo::kContinuous,
                           u"Osc 1 Gain", nullptr);
    SetRandomizationMode(1004, 3);
    AddSectionProperty(1, 1004);
    AddModulatableProperty(def, 1205, 5648, 13648, 0, 1, 0, ScalarPropertyInfo::kContinuous,
                           u"Filter 1 FM", nullptr);
    SetRandomizationMode(1205, 0);
    AddSectionProperty(13, 1205);
    def.AddPropertyInfo(Plain(1112, 0, 13));
    SetRandomizationMode(1112, 0);
    AddSectionProperty(kAllFiltersSection, 1112);
    def.AddPropertyInfo(Plain(0x40000001, -100, 100));
  }
  static std::unique_ptr<ScalarPropertyInfo> Plain(PropertyID id, float min, float max) {
    return std::make_unique<ScalarPropertyInfo>(id, 3, ScalarPropertyInfo::kContinuous, min, max,
                                                min, nullptr, nullptr, nullptr);
  }
  std::set<PropertyID> Written() const { return {sound.writes.begin(), sound.writes.end()}; }
};

TEST_F(Randomizer, FirstNumbersFromStateZero) {
  EXPECT_NEAR(NextUniformRandom(), 0.86680, 1e-5);
  EXPECT_EQ(gRandomState.load(), 0x3C6EF35Fu);
  EXPECT_EQ(GetRandomizationMode(999), kRandomizeExcluded);
  EXPECT_EQ(GetRandomizationMode(1004), 3);
  for (int i = 0; i < 2000; ++i) {
    const float bell = NextBellRandom(), small = NextSmallRandom();
    ASSERT_TRUE(bell >= 0.25f && bell < 0.75f) << bell;
    ASSERT_TRUE(small >= 0.0f && small <= 0.25f) << small;
    for (int32_t d = 0; d <= 5; ++d) {
      const float r = RandomByDistribution(d);
      ASSERT_TRUE(r >= 0.0f && r < 1.0f) << d;
    }
  }
}

TEST_F(Randomizer, PitchPropertiesAndRule) {
  for (PropertyID id : {1003, 1023, 1043, 3032, 3352, 3672, 11032, 11352, 11672})
    EXPECT_TRUE(IsOscillatorPitchProperty(id)) << id;
  for (PropertyID id : {1002, 1004, 1063, 3033, 3048, 11033, 2712, 10712, 3992, 12032, 1203})
    EXPECT_FALSE(IsOscillatorPitchProperty(id)) << id;
  for (float cents : {-6000.0f, -599.0f, 0.0f, 601.0f, 11999.0f}) {
    const float e = ApplyPitchRule(cents);
    const float octaves = std::roundf(cents / 1200.0f) * 1200.0f;
    EXPECT_TRUE(e == octaves || e == octaves + 500 || e == octaves + 700) << cents << " " << e;
  }
}

TEST_F(Randomizer, SectionWithoutPitchFlagLeavesPitchOffsetAlone) {
  RandomizeSection(def, sound, 1, kRandomizeValue | kRandomizeModAmounts | kRandomizeModSwitches,
                   1.0f);
  const std::set<PropertyID> written = Written();
  EXPECT_EQ(written.count(1003), 0u);
  for (int j = 0; j < 16; ++j) {
    EXPECT_EQ(written.count(3032 + j), 0u);
    EXPECT_EQ(written.count(11032 + j), 0u);
    EXPECT_EQ(written.count(3048 + j), 1u);
    EXPECT_EQ(written.count(11048 + j), 1u);
    const float on = sound.values[3048 + j];
    EXPECT_TRUE(on >= 0.0f && on <= 0.25f) << on;  // switches lean to off
    const float amount = sound.values[11048 + j];
    EXPECT_TRUE(amount >= -0.125f && amount < 0.125f) << amount;
  }
  EXPECT_EQ(written.count(1002), 0u);  // excluded
  EXPECT_EQ(written.count(1004), 1u);
  EXPECT_TRUE(sound.values[1004] >= 0.25f && sound.values[1004] < 0.75f);  // bell

  sound.writes.clear();
  RandomizeSection(def, sound, 1, kRandomizeValue | kRandomizeOscPitch, 1.0f);
  EXPECT_EQ(Written(), (std::set<PropertyID>{1003, 1004}));
  EXPECT_TRUE(OctavesPlusFourthOrFifth(sound.values[1003])) << sound.values[1003];
}

TEST_F(Randomizer, FilterSectionFlags) {
  RandomizeSection(def, sound, kAllFiltersSection, kRandomizeValue, 1.0f);
  EXPECT_TRUE(sound.writes.empty());
  RandomizeSection(def, sound, kAllFiltersSection, kRandomizeValue | kRandomizeFilterFM, 1.0f);
  EXPECT_EQ(Written(), std::set<PropertyID>{1205});
  RandomizeSection(def, sound, kAllFiltersSection, kRandomizeValue | kRandomizeFilterLayout, 1.0f);
  EXPECT_EQ(Written(), (std::set<PropertyID>{1112, 1205}));
  sound.writes.clear();
  RandomizeSection(def, sound, 99, 0xFF, 1.0f);
  EXPECT_TRUE(sound.writes.empty());
}

TEST_F(Randomizer, PropertyAmountsOfPitchOffset) {
  RandomizeProperty(def, sound, 1003, kRandomizeModAmounts, 1.0f, false);
  std::vector<PropertyID> expected;
  for (int j = 0; j < 16; ++j) expected.push_back(11032 + j);
  EXPECT_EQ(sound.writes, expected);
  EXPECT_TRUE(OctavesPlusFourthOrFifth(sound.values[11032])) << sound.values[11032];
  int snapped = 0;
  for (int j = 1; j < 16; ++j) {
    const float amount = sound.values[11032 + j];
    EXPECT_TRUE(amount >= -4500.0f && amount < 4500.0f) << amount;  // a quarter of ±18000
    snapped += OctavesPlusFourthOrFifth(amount) ? 1 : 0;
  }
  EXPECT_LT(snapped, 15);  // the others are not snapped to the pitch grid
}

TEST_F(Randomizer, ExclusionForceAndAmountZero) {
  sound.values[1002] = 0.3f;
  RandomizeProperty(def, sound, 1002, kRandomizeValue, 1.0f, false);
  EXPECT_TRUE(sound.writes.empty());
  RandomizeProperty(def, sound, 1002, kRandomizeValue, 1.0f, true);
  EXPECT_EQ(sound.writes, std::vector<PropertyID>{1002});
  EXPECT_NE(sound.values[1002], 0.3f);

  sound.values[1004] = 0.6f;
  RandomizeValue(def, sound, 1004, kRandomizeValue, 0.0f);
  EXPECT_EQ(sound.values[1004], 0.6f);
  sound.values[1003] = 1234.0f;
  RandomizeValue(def, sound, 1003, kRandomizeValue, 0.0f);
  const float pitch = sound.values[1003];
  EXPECT_TRUE(pitch == 1200.0f || pitch == 1700.0f || pitch == 1900.0f) << pitch;
  // Without a slot record only the value is randomized.
  sound.writes.clear();
  RandomizeProperty(def, sound, 1112, 0x07, 1.0f, true);
  EXPECT_EQ(sound.writes, std::vector<PropertyID>{1112});
}

TEST_F(Randomizer, AllTouchesOnlyIdentifiersUpTo1999) {
  for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i)
    sound.values[def.GetScalarPropertyInfoByIndex(i)->GetID()] = 0.5f;
  const ValueSound before = sound;
  RandomizeAll(def, sound, 0.0f);
  EXPECT_EQ(sound.values, before.values);
  sound.writes.clear();
  RandomizeAll(def, sound, 1.0f);
  EXPECT_EQ(sound.writes, (std::vector<PropertyID>{1002, 1003, 1004, 1112, 1205}));
  for (PropertyID id : sound.writes) {
    const ScalarPropertyInfo* info = def.GetScalarPropertyInfo(id);
    EXPECT_GE(sound.values[id], info->GetMin()) << id;
    EXPECT_LT(sound.values[id], info->GetMax()) << id;
  }
}

}  // namespace

// The six LFOs: properties, slots, lists, distributions and their patch elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::NameOf;
using deftest::SynthDef;
using deftest::ValueText;

TEST(LFOSection, PropertiesOfTheSixLFOs) {
  const auto& def = SynthDef();
  const int32_t excluded = kRandomizeExcluded;
  const struct {
    int32_t k;
    const char* name;
    float min, max, dflt;
    int32_t kind, block, mode;
    const char* defaultText;
  } rows[] = {
      {6, "Rate", 0.0001f, 25, 1, 2, 1, 0, "1.0000 Hz"},
      {7, "Delay", 0, 5000, 0, 2, 2, 4, nullptr},
      {8, "Ramp Time", 0, 5000, 0, 2, 3, 4, nullptr},
      {1, "Sync Mode", 0, 2, 0, 0, -1, excluded, "Unsynced"},
      {2, "Mensural Period", 1, 34, 25, 0, -1, 0, "Whole Note"},
      {3, "Symmetry", 0, 1, 0.5f, 2, 0, 0, "50 %"},
      {0, "Waveform", 0, 5, 0, 0, -1, 0, "Sine"},
      {4, "Start Phase", 0, 361, 0, 1, -1, 0, nullptr},
      {5, "Mono", 0, 1, 0, 0, -1, excluded, "Mono"},
  };
  for (int32_t n = 0; n < 6; ++n) {
    for (const auto& r : rows) {
      const PropertyID id = 1400 + 20 * n + r.k;
      SCOPED_TRACE(id);
      const auto* info = def.GetScalarPropertyInfo(id);
      EXPECT_EQ(NameOf(*info), "LFO " + std::to_string(n + 1) + " " + r.name);
      EXPECT_EQ(info->GetMin(), r.min);
      EXPECT_EQ(info->GetMax(), r.max);
      EXPECT_EQ(info->GetDefault(), r.dflt);
      EXPECT_EQ(info->GetValueKind(), r.kind);
      EXPECT_EQ(GetRandomizationMode(id), r.mode);
      if (r.defaultText) {
        EXPECT_EQ(ValueText(*info, r.dflt), r.defaultText);
      }
      const auto* slots = FindModulationSlots(id);
      if (r.block < 0) {
        EXPECT_EQ(slots, nullptr);
        continue;
      }
      ASSERT_NE(slots, nullptr);
      EXPECT_EQ(slots->enabledBase, 6700 + 320 * n + 16 * r.block);
      EXPECT_EQ(slots->valueBase, 14700 + 320 * n + 16 * r.block);
      EXPECT_EQ(def.GetScalarPropertyInfo(slots->valueBase)->GetMax(), r.max - r.min);
    }
    for (int32_t k = 9; k < 20; ++k) EXPECT_FALSE(def.HasProperty(1400 + 20 * n + k));
  }
  EXPECT_EQ(FindModulationSlots(1506)->enabledBase, 8316);
  const struct {
    PropertyID id;
    float value;
    const char* text;
  } texts[] = {
      {1404, 360, "random"}, {1404, 361, "free running"}, {1404, 90, "90 °"},
      {1400, 1, "Sawtooth"}, {1400, 5, "Random Walk"},    {1405, 1, "Poly"},
      {1402, 34, "16 Bars"}, {1402, 1, "64th Note"},      {1401, 2, "Rate and Phase Synced"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(t.id), t.value), t.text) << t.id;
  }
}

TEST(LFOSection, SectionLists) {
  SynthDef();
  std::vector<PropertyID> all;
  for (int32_t n = 0; n < 6; ++n) {
    std::vector<PropertyID> one;
    for (const int32_t k : {6, 7, 8, 1, 2, 3, 0, 4}) one.push_back(1400 + 20 * n + k);
    ASSERT_NE(FindSectionPropertyList(6 + n), nullptr);
    EXPECT_EQ(FindSectionPropertyList(6 + n)->properties, one) << n;
    all.insert(all.end(), one.begin(), one.end());
  }
  ASSERT_NE(FindSectionPropertyList(5), nullptr);
  EXPECT_EQ(FindSectionPropertyList(5)->properties, all);
}

TEST(LFOSection, PatchElements) {
  auto& def = SynthDef();
  const struct {
    float phase, period, waveform, mono, sync;
    const char *phaseText, *periodText, *waveformText, *monoText, *syncText;
  } cases[] = {
      {360, 25, 1, 1, 2, "Random", "WholeNote", "Sawtooth", "polyphonic", "RateAndPhaseSynced"},
      {361, 34, 3, 0, 1, "FreeRunning", "SixteenBars", "SampleAndHold", "mono", "RateSynced"},
      {90, 1, 5, 0, 0, "90", "64thNote", "RandomWalk", "mono", "Unsynced"},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phaseText);
    std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
    settings->SetScalarValue(1504, c.phase);
    settings->SetScalarValue(1502, c.period);
    settings->SetScalarValue(1500, c.waveform);
    settings->SetScalarValue(1505, c.mono);
    settings->SetScalarValue(1501, c.sync);
    const auto file = deftest::WritePatch(*settings, "lfos" + std::to_string(count++));
    const std::string lfo = "/Patch/Settings/QZ7/LFOs/LFO[@index=\"6\"]/";
    EXPECT_EQ(deftest::XPath(file, "string(" + lfo + "Phase)"), c.phaseText);
    EXPECT_EQ(deftest::XPath(file, "string(" + lfo + "TempoPeriod)"), c.periodText);
    EXPECT_EQ(deftest::XPath(file, "string(" + lfo + "Waveform)"), c.waveformText);
    EXPECT_EQ(deftest::XPath(file, "string(" + lfo + "Mono)"), c.monoText);
    EXPECT_EQ(deftest::XPath(file, "string(" + lfo + "SyncMode)"), c.syncText);
    deftest::ExpectReadBack(file, *settings, {1504, 1502, 1500, 1505, 1501});
  }
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "lfoshape");
  EXPECT_EQ(deftest::XPath(file, "count(/Patch/Settings/QZ7/LFOs/LFO)"), "6");
  EXPECT_EQ(deftest::ChildNames(file, "/Patch/Settings/QZ7/LFOs/LFO[3]", 9),
            "Rate,SyncMode,TempoPeriod,Symmetry,Waveform,Phase,Mono,Delay,RampTime,");
}

}  // namespace

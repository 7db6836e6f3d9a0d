// The three oscillators: declarations, slots, section lists, the "Oscillators" group, and the
// wavetable codec that saves a table by file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "qz7/definition/Randomization.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::NameOf;
using deftest::SynthDef;
using deftest::ValueText;

constexpr int32_t kNone = -100;  // not listed

TEST(OscillatorSection, Declarations) {
  const auto& def = SynthDef();
  for (int32_t n = 0; n < 3; ++n) {
    const PropertyID k = 1000 + 20 * n;
    const std::string osc = "Osc " + std::to_string(n + 1);
    const bool third = n == 2;
    const struct {
      int32_t offset;
      std::string name;
      int32_t kind;
      float min, max, dflt;
      int32_t block, mode;
      const char* defaultText;
    } rows[] = {
        {8, osc + " Enable", 0, 0, 1, 0, -1, kNone, "Off"},
        {0, osc + " Waveform", 0, 0, 8, 0, -1, kNone, "Sine"},
        {9, osc + " Wavetable", 1, 0, 255, 0, -1, kNone, "0"},
        {1, osc + " Wavetable Index", 2, 0, 1, 0, 0, 0, "0.000"},
        third ? decltype(rows[0]){2, osc + " Key-Follow", 2, -2, 2, 1, 1, kNone, "100 %"}
              : decltype(rows[0]){2, osc + " Key-Follow", 0, 0, 1, 1, -1, kNone, "Key-Follow"},
        {3, osc + " Pitch Offset", 2, third ? -19200.0f : -6000.0f, 8400, 0, 2, 0, nullptr},
        {4, osc + " FM", 2, 0, 1, 0, 3, 4, "0 %"},
        {5, osc + " Symmetry", 2, 0, 1, 0.5f, 4, 0, "50 %"},
        {6, osc + " Gain", 2, 0, 1, n == 0 ? 1.0f : 0.0f, 5, 0, n == 0 ? "1.00" : "0.00"},
        {7, osc + " Pan", 2, 0, 1, 0.5f, 6, 3, nullptr},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.name);
      const auto* info = def.GetScalarPropertyInfo(k + r.offset);
      EXPECT_EQ(NameOf(*info), r.name);
      EXPECT_EQ(info->GetValueKind(), r.kind);
      EXPECT_EQ(info->GetMin(), r.min);
      EXPECT_EQ(info->GetMax(), r.max);
      EXPECT_EQ(info->GetDefault(), r.dflt);
      EXPECT_EQ(GetRandomizationMode(k + r.offset), r.mode == kNone ? kRandomizeExcluded : r.mode);
      if (r.defaultText) {
        EXPECT_EQ(ValueText(*info, r.dflt), r.defaultText);
      }
      deftest::ExpectSlots(def, k + r.offset, r.block < 0 ? -1 : 3000 + 320 * n + 16 * r.block,
                           11000 + 320 * n + 16 * r.block);
    }
    EXPECT_FALSE(def.HasProperty(k + 10));
    const auto* list = FindSectionPropertyList(n + 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->properties,
              (std::vector<PropertyID>{k + 1, k + 2, k + 3, k + 4, k + 5, k + 6, k + 7}));
  }
  // Oscillator 2: no key-follow slots; its pitch's slots follow them.
  EXPECT_FALSE(def.HasProperty(3336));
  EXPECT_FALSE(def.HasProperty(11351));
  EXPECT_TRUE(def.HasProperty(3352));
  EXPECT_TRUE(def.HasProperty(11431));
  EXPECT_FALSE(def.HasProperty(3432));
  // Oscillator 3's key-follow slots.
  EXPECT_TRUE(def.HasProperty(3656));
  EXPECT_TRUE(def.HasProperty(11671));
  EXPECT_EQ(FindSectionPropertyList(0)->properties.size(), 21u);
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1040), 8), "Wavetable");
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1000), 1), "Sawtooth");
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1042), -2), "-200 %");
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1022), 0), "C4");
}

const std::string kOscillators = "/Patch/Settings/QZ7/Oscillators";

TEST(OscillatorSection, PatchGroup) {
  auto& def = SynthDef();
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "oscillators");
  EXPECT_EQ(deftest::XPath(file, "name(/Patch/Settings/QZ7/*[1])"), "Oscillators");
  EXPECT_EQ(deftest::ChildNames(file, kOscillators, 7),
            "Oscillator,Oscillator,Oscillator,OscAnalogDriftMode,Embiggening,Osc2Sync,"
            "PitchBendMode,");
  EXPECT_EQ(deftest::ChildNames(file, kOscillators + "/Oscillator[1]", 10),
            "Enable,Waveform,Wavetable,WavetableIndex,Key-Follow,PitchOffset,FM,Symmetry,Gain,"
            "Pan,");
  EXPECT_EQ(deftest::XPath(file, "string(" + kOscillators + "/Oscillator[3]/@index)"), "3");
  // The first two key-follow groups hold only "Base"; the third has its modulators.
  EXPECT_EQ(deftest::XPath(file, "count(" + kOscillators + "/Oscillator[2]/Key-Follow/*)"), "1");
  EXPECT_EQ(deftest::XPath(file, "count(" + kOscillators + "/Oscillator[3]/Key-Follow/*)"), "17");
  EXPECT_EQ(deftest::XPath(file, "string(" + kOscillators + "/OscAnalogDriftMode)"), "analog");

  deftest::ExpectElements(
      kOscillators, "oscillators",
      {
          {1008, 1, "/Oscillator[1]/Enable", "On"},
          {1020, 8, "/Oscillator[2]/Waveform", "BLWavetable"},
          {1040, 3, "/Oscillator[3]/Waveform", "DigitalSawtooth"},
          {1043, -19200, "/Oscillator[3]/PitchOffset/Base", "-19200"},
          {3656, 1, "/Oscillator[3]/Key-Follow/Modulator1/@Enable", "1"},
          {11352, -1200, "/Oscillator[2]/PitchOffset/Modulator1/@Value", "-1200"},
          {1103, 1, "/Osc2Sync", "synched"},
          {1100, 1, "/PitchBendMode", "HeldNotesOnly"},
          {1101, 40, "/Embiggening", "40"},
      });
}

TEST(OscillatorSection, WavetableCodec) {
  MultiResWavetableMgr tables;
  tables.Add(u"Beta", nullptr);
  tables.Add(u"Alpha", nullptr);
  tables.Add(u"Z\u2194B", nullptr);
  const XMLSettingsIO::WavetableParamDesc codec(&tables);
  std::unique_ptr<SoundSettings> settings(SynthDef().CreateSettings(1));
  EXPECT_EQ(codec.GetName(), "Wavetable");
  const struct {
    const char* text;
    float value;
  } reads[] = {{"Alpha.wavetable", 0},
               {"Beta.wavetable", 1},
               {"1", 1},
               {"Gamma.wavetable", 0},
               {"Z<->B.wavetable", 2},
               {"Z\xE2\x86\x94"
                "B.wavetable",
                2},
               {"Beta", 0}};
  // The list in name order: "Alpha", "Beta", "Z↔B".
  for (const auto& r : reads) {
    EXPECT_EQ(codec.Parse(*settings, r.text), r.value) << r.text;
  }
  for (const auto& [value, text] :
       std::vector<std::pair<float, std::string>>{{2,
                                                   "Z\xE2\x86\x94"
                                                   "B.wavetable"},
                                                  {0, "Alpha.wavetable"},
                                                  {1, "Beta.wavetable"}}) {
    std::string written;
    codec.Format(*settings, value, written);
    EXPECT_EQ(written, text);
  }
  // Without wavetables the codec has no names: numbers only.
  const XMLSettingsIO::WavetableParamDesc empty(nullptr);
  EXPECT_EQ(empty.Parse(*settings, "Alpha.wavetable"), 0);
  EXPECT_EQ(empty.Parse(*settings, "2"), 2);
}

}  // namespace

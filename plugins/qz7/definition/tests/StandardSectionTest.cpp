// The play-mode section: its 25 declarations and the "Standard" group of a patch document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "qz7/definition/Randomization.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::NameOf;
using deftest::SynthDef;
using deftest::ValueText;

TEST(StandardSection, Declarations) {
  const auto& def = SynthDef();
  const struct {
    PropertyID id;
    const char* name;
    int32_t kind;
    float min, max, dflt;
    const char* defaultText;
  } rows[] = {
      {0, "Polyphony", 1, 1, 256, 256, "256"},
      {14, "Voice Multiplier", 1, 1, 256, 1, "1"},
      {1, "Unison Polyphony", 1, 1, 256, 256, "256"},
      {2, "Unison Detuning Mode", 0, 0, 2, 2, "Constant Pitch Ratio"},
      {3, "Unison Linear Detuning", 1, 0, 5, 0, "0 Hz"},
      {4, "Unison Logarithmic Detuning", 1, 0, 50, 0, "0 cents"},
      {5, "Note Gate Threshold", 2, -144, -60, -96, "-96 dB"},
      {7, "Lower Pitch Bend Range", 1, 0, 4800, 100, "100 cents"},
      {8, "Upper Pitch Bend Range", 1, 0, 4800, 100, "100 cents"},
      {0x40000002, "Coarse Channel Tuning", 2, -64, 64, 0, "0 semitones"},
      {0x40000001, "Fine Channel Tuning", 2, -100, 100, 0, "0 cents"},
      {9, "Polyphonic Mode", 0, 0, 1, 1, "Polyphonic"},
      {10, "Legato Mode", 0, 0, 1, 0, "Legato Off"},
      {11, "Portamento On/Off", 0, 0, 1, 0, "Portamento Off"},
      {12, "Portamento Mode", 0, 0, 1, 0, "Constant Portamento Time"},
      {13, "Portamento Time", 2, 0, 1, 0, "0 %"},
      {15, "Arpeggiator Enable", 0, 0, 1, 0, "Off"},
      {16, "Arpeggiator Pattern", 1, 1, 65535, 56797, "1011101110111011"},
      {17, "Arpeggiator Pattern Length", 1, 1, 16, 16, "16"},
      {18, "Arpeggiator Speed", 0, 0, 23, 12, "Quarter Note"},
      {19, "Arpeggiator Swing", 2, -150, 150, 0, "0 %"},
      {20, "Arpeggiator Duration", 2, 1, 100, 100, "100 %"},
      {21, "Arpeggiator Range", 1, 0, 3, 0, "Normal"},
      {22, "Arpeggiator Direction", 0, 0, 3, 0, "Up"},
      {23, "Arpeggiator Hold", 0, 0, 1, 0, "Off"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const auto* info = def.GetScalarPropertyInfo(r.id);
    EXPECT_EQ(NameOf(*info), r.name);
    EXPECT_EQ(info->GetValueKind(), r.kind);
    EXPECT_EQ(info->GetMin(), r.min);
    EXPECT_EQ(info->GetMax(), r.max);
    EXPECT_EQ(info->GetDefault(), r.dflt);
    EXPECT_EQ(ValueText(*info, r.dflt), r.defaultText);
    EXPECT_EQ(info->GetStorageFlags(), 3);
    deftest::ExpectSlots(def, r.id, -1, -1);
  }
  // Nothing else lies below the section bases.
  int32_t below = 0;
  for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
    const PropertyID id = def.GetScalarPropertyInfoByIndex(i)->GetID();
    below += id < 1000 || (id >> 16) == 0x4000;
  }
  EXPECT_EQ(below, 25);
  EXPECT_FALSE(def.HasProperty(6));
  const struct {
    PropertyID id;
    float value;
    const char* text;
  } texts[] = {{13, 0.25f, "25 %"},
               {2, 1, "Constant Beat Frequency"},
               {18, 0, "64th Note"},
               {18, 23, "4 Bars"},
               {21, 3, "+3 octaves"},
               {22, 2, "Up/Down"},
               {22, 3, "As Played"},
               {12, 1, "Constant Portamento Time Per Octave"},
               {0x40000002, -64, "-64 semitones"},
               {19, -150, "-150 %"}};
  for (const auto& t : texts) {
    EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(t.id), t.value), t.text) << t.id;
  }
  // Values below the ranges of the pattern and the duration are brought up to 1.
  EXPECT_EQ(def.QuantizeValue(16, 0), 1.0f);
  EXPECT_EQ(def.QuantizeValue(20, 0), 1.0f);
}

const std::string kStandard = "/Patch/Settings/Standard";

TEST(StandardSection, DefaultDocument) {
  std::unique_ptr<SoundSettings> settings(SynthDef().CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "standard");
  EXPECT_EQ(deftest::ChildNames(file, "/Patch/Settings", 2), "Standard,QZ7,");
  EXPECT_EQ(deftest::XPath(file, "count(/Patch/Settings/*)"), "2");
  EXPECT_EQ(deftest::ChildNames(file, kStandard, 17),
            "Polyphony,UnisonMultiplier,UnisonPolyphony,UnisonDetuningMode,"
            "LinearUnisonDetuning,LogUnisonDetuning,NoteGateThreshold,LowerPitchBendRange,"
            "UpperPitchBendRange,PolyMode,LegatoMode,PortamentoOn,PortamentoMode,PortamentoTime,"
            "CoarseChannelTuning,FineChannelTuning,Arpeggiator,");
  EXPECT_EQ(deftest::XPath(file, "count(" + kStandard + "/*)"), "17");
  EXPECT_EQ(deftest::ChildNames(file, kStandard + "/Arpeggiator", 9),
            "Enable,Pattern,PatternLength,Speed,Swing,Duration,Range,Direction,Hold,");
  const struct {
    const char* path;
    const char* text;
  } values[] = {{"/Arpeggiator/Pattern", "1011101110111011"},
                {"/Polyphony", "256"},
                {"/UnisonMultiplier", "1"},
                {"/UnisonDetuningMode", "log"},
                {"/PolyMode", "1"},
                {"/Arpeggiator/Speed", "QuarterNote"},
                {"/Arpeggiator/Enable", "Off"},
                {"/NoteGateThreshold", "-96"}};
  for (const auto& v : values) {
    EXPECT_EQ(deftest::XPath(file, "string(" + kStandard + v.path + ")"), v.text) << v.path;
  }
}

TEST(StandardSection, PatchElements) {
  deftest::ExpectElements(kStandard, "standard",
                          {
                              {18, 0, "/Arpeggiator/Speed", "64thNote"},
                              {18, 21, "/Arpeggiator/Speed", "OneBar"},
                              {22, 2, "/Arpeggiator/Direction", "UpDown"},
                              {22, 3, "/Arpeggiator/Direction", "AsPlayed"},
                              {23, 1, "/Arpeggiator/Hold", "On"},
                              {16, 1, "/Arpeggiator/Pattern", "1000000000000000"},
                              {2, 0, "/UnisonDetuningMode", "None"},
                              {2, 1, "/UnisonDetuningMode", "linear"},
                              {21, 2, "/Arpeggiator/Range", "2"},
                              {0x40000002, -12, "/CoarseChannelTuning", "-12"},
                              {0x40000001, 33, "/FineChannelTuning", "33"},
                              {13, 0.5f, "/PortamentoTime", "0.5"},
                              {14, 4, "/UnisonMultiplier", "4"},
                          });
}

}  // namespace

// The effect slots' declarations, their section lists, and the "Effects" group of a patch
// document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"
#include "qz7/model/PitchScale.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::NameOf;
using deftest::SynthDef;
using deftest::ValueText;

constexpr int32_t kNone = -100;  // not listed

TEST(EffectSections, Declarations) {
  const auto& def = SynthDef();
  const float f7000 = 0.81272888f;
  const struct {
    PropertyID id;
    const char* name;
    float min, max, dflt;
    int32_t kind, block, mode;
    const char* defaultText;
  } rows[] = {
      {1900, "Effect 1 Enable", 0, 1, 0, 0, -1, 0, "0"},
      {1917, "Effect 1 Mode", 0, 2, 0, 0, -1, 0, "Chorus"},
      {1901, "Chorus Rate", 0.01f, 2, 0.3f, 2, 0, 0, "0.30 Hz"},
      {1902, "Chorus Delay", 0, 20, 20, 2, 1, 0, "20 ms"},
      {1903, "Chorus Depth", 0, 1, 0.65f, 2, 2, 0, "65 %"},
      {1904, "Chorus Mix", 0, 1, 0.5f, 2, 3, 0, "50 %"},
      {1919, "Flanger Rate", 0.01f, 2, 0.3f, 2, 11, 0, "0.30 Hz"},
      {1920, "Flanger Depth", 0, 1, 0.4f, 2, 12, 0, "40 %"},
      {1921, "Flanger Feedback", -0.99f, 0.99f, 0.65f, 2, 13, 0, "65 %"},
      {1922, "Flanger Mix", 0, 1, 0.5f, 2, 14, 0, "50 %"},
      {1905, "Effect 2 Enable", 0, 1, 0, 0, -1, 0, "0"},
      {1918, "Effect 2 Mode", 0, 1, 0, 0, -1, 0, "Delay"},
      {1906, "Delay Left Delay Time", 0, 2000, 0, 2, 4, 0, "0 ms"},
      {1907, "Delay Right Delay Time", 0, 2000, 0, 2, 5, 0, "0 ms"},
      {1914, "Delay Left Mensural Time", 1, 30, 25, 0, -1, 0, "Whole Note"},
      {1915, "Delay Right Mensural Time", 1, 30, 25, 0, -1, 0, "Whole Note"},
      {1916, "Delay Mensural Mode", 0, 1, 0, 0, -1, kNone, "Realtime"},
      {1908, "Delay Feedback", -1, 1, 0, 2, 6, 3, "0 %"},
      {1909, "Delay Filter Mode", 0, 3, 0, 0, -1, kNone, "Lowpass"},
      {1910, "Delay Resonance", 0, 1, 0, 2, 7, 4, "0.00"},
      {1911, "Delay Left Freq", 0, 1, f7000, 2, 8, 0, nullptr},
      {1912, "Delay Right Freq", 0, 1, f7000, 2, 9, 0, nullptr},
      {1913, "Delay Mix", 0, 1, 0.5f, 2, 10, 0, "50 %"},
      {1923, "Phaser Rate", 0.01f, 2, 0.3f, 2, 15, 0, "0.30 Hz"},
      {1924, "Phaser Depth", 0, 1, 0.7f, 2, 16, 0, "70 %"},
      {1925, "Phaser Width", 0, 1, 0.85f, 2, 17, 0, "85 %"},
      {1926, "Phaser Mix", 0, 1, 0.5f, 2, 18, 0, "50 %"},
      {1936, "Reverb Cut Freq", 0.029940f, 0.984384f, 0.499993f, 2, 19, 0, nullptr},
      {1937, "Reverb Time", 100, 60000, 2500, 2, 20, 0, "2.5 seconds"},
      {1938, "Reverb Spread", 0, 100, 100, 2, 21, 0, "100 %"},
      {1939, "Reverb Mix", 0, 1, 0.5f, 2, 22, 0, "50 %"},
      {1927, "Pattern Gate Enable", 0, 1, 0, 0, -1, kNone, "Off"},
      {1928, "Pattern Gate Depth", 0, 1, 1, 2, -1, kNone, "100 %"},
      {1929, "Pattern Gate Speed", 0, 23, 6, 0, -1, kNone, "16th Note"},
      {1930, "Pattern Gate Swing", -150, 150, 0, 2, -1, kNone, "0 %"},
      {1931, "Pattern Gate Length", 1, 16, 16, 1, -1, kNone, "16"},
      {1932, "Pattern Gate Pattern", 0, 65535, 9509, 1, -1, kNone, "1010010010100100"},
      {1933, "Pattern Gate Attack", 0, 1, 0.02f, 2, -1, kNone, "2 %"},
      {1934, "Pattern Gate Sustain", 0, 1, 0.25f, 2, -1, kNone, "25 %"},
      {1935, "Pattern Gate Decay", 0, 1, 0.25f, 2, -1, kNone, "25 %"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    const auto* info = def.GetScalarPropertyInfo(r.id);
    EXPECT_EQ(NameOf(*info), r.name);
    EXPECT_NEAR(info->GetMin(), r.min, 1e-6f);
    EXPECT_NEAR(info->GetMax(), r.max, 1e-6f);
    EXPECT_FLOAT_EQ(info->GetDefault(), r.dflt);
    EXPECT_EQ(info->GetValueKind(), r.kind);
    EXPECT_EQ(GetRandomizationMode(r.id), r.mode == kNone ? kRandomizeExcluded : r.mode);
    if (r.defaultText) {
      EXPECT_EQ(ValueText(*info, r.dflt), r.defaultText);
    }
    deftest::ExpectSlots(def, r.id, r.block < 0 ? -1 : 8700 + 16 * r.block, 16700 + 16 * r.block);
  }
  EXPECT_TRUE(def.HasProperty(8700));
  EXPECT_TRUE(def.HasProperty(16763));
  // The reverb's cut frequency is a position on the pitch scale.
  EXPECT_EQ(def.GetScalarPropertyInfo(1936)->GetMin(), FrequencyToPitchScale(10));
  EXPECT_EQ(def.GetScalarPropertyInfo(1936)->GetMax(), FrequencyToPitchScale(20000));
  EXPECT_EQ(def.GetScalarPropertyInfo(1936)->GetDefault(), FrequencyToPitchScale(1000));
  EXPECT_TRUE(def.HasProperty(17067));
  EXPECT_FALSE(def.HasProperty(17068));
  const struct {
    PropertyID id;
    float value;
    const char* text;
  } texts[] = {
      {1917, 1, "Flanger"},    {1917, 2, "Phaser"},
      {1918, 1, "Reverb"},     {1916, 1, "Beats"},
      {1909, 3, "Highpass"},   {1909, 2, "Notch"},
      {1914, 1, "64th Note"},  {1914, 30, "1 Bar"},
      {1914, 34, "16 Bars"},   {1915, 29, "Double Whole Note"},
      {1921, -0.99f, "-99 %"}, {1908, -1, "-100 %"},
      {1910, 0.5f, "0.50"},    {1902, 7, "7 ms"},
      {1919, 2, "2.00 Hz"},    {1929, 0, "64th Note"},
      {1929, 23, "4 Bars"},    {1930, -150, "-150 %"},
      {1937, 100, "100 ms"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(t.id), t.value), t.text) << t.id;
  }
}

TEST(EffectSections, SectionLists) {
  SynthDef();
  const struct {
    int32_t section;
    std::vector<PropertyID> ids;
  } lists[] = {
      {21, {1900, 1917, 1901, 1902, 1903, 1904}},
      {22, {1905, 1918, 1906, 1907, 1914, 1915, 1908, 1910, 1911, 1912, 1913}},
      {23, {1919, 1920, 1921, 1922}},
      {24, {1923, 1924, 1925, 1926}},
      {25, {1936, 1937, 1938, 1939}},
  };
  for (const auto& l : lists) {
    const auto* list = FindSectionPropertyList(l.section);
    ASSERT_NE(list, nullptr) << l.section;
    EXPECT_EQ(list->properties, l.ids) << l.section;
  }
}

// Randomising the flanger moves only its four values, each within its range.
TEST(EffectSections, RandomizingTheFlangerStaysInIt) {
  const auto& def = SynthDef();
  for (int round = 0; round < 20; ++round) {
    deftest::ValueSound sound;
    for (PropertyID id = 1900; id <= 1922; ++id) sound.values[id] = 0.125f;
    RandomizeSection(def, sound, 23, kRandomizeValue, 1.0f);
    for (PropertyID id = 1900; id <= 1922; ++id) {
      if (id >= 1919) {
        const auto* info = def.GetScalarPropertyInfo(id);
        EXPECT_GE(sound.values[id], info->GetMin()) << id;
        EXPECT_LE(sound.values[id], info->GetMax()) << id;
      } else {
        EXPECT_EQ(sound.values[id], 0.125f) << id;
      }
    }
  }
}

const std::string kEffects = "/Patch/Settings/QZ7/Effects";

TEST(EffectSections, PatchElements) {
  deftest::ExpectElements(kEffects, "effects",
                          {
                              {1940, 3, "/EffectsLayout", "FX2->Pattern Gate->FX1"},
                              {1940, 5, "/EffectsLayout", "Pattern Gate->FX2->FX1"},
                              {1917, 2, "/FX1/@Mode", "Phaser"},
                              {1918, 1, "/FX2/@Mode", "Reverb"},
                              {1900, 1, "/Chorus/Enable", "On"},
                              {1905, 1, "/Delay/Enable", "On"},
                              {1914, 1, "/Delay/LeftMensuralDelay", "64thNote"},
                              {1914, 25, "/Delay/LeftMensuralDelay", "WholeNote"},
                              {1915, 30, "/Delay/RightMensuralDelay", "OneBar"},
                              {1915, 29, "/Delay/RightMensuralDelay", "DoubleWholeNote"},
                              {1909, 3, "/Delay/FilterMode", "HP"},
                              {1916, 1, "/Delay/TempoMode", "beats"},
                              {1906, 1500, "/Delay/LeftDelay/Base", "1500"},
                              {1920, 0.25f, "/Flanger/Depth/Base", "0.25"},
                              {8891, 1, "/Flanger/Rate/Modulator16/@Enable", "1"},
                              {16703, -0.5f, "/Chorus/Rate/Modulator4/@Value", "-0.5"},
                              {9020, 1, "/Reverb/Time/Modulator1/@Enable", "1"},
                              {17020, -59900, "/Reverb/Time/Modulator1/@Value", "-59900"},
                              {1937, 12000, "/Reverb/Time/Base", "12000"},
                              {1926, 0.75f, "/Phaser/Mix/Base", "0.75"},
                              {1929, 0, "/PatternGate/Speed", "64thNote"},
                              {1929, 23, "/PatternGate/Speed", "FourBars"},
                              {1932, 1, "/PatternGate/Pattern", "1000000000000000"},
                              {1927, 1, "/PatternGate/Enable", "On"},
                          });
}

TEST(EffectSections, DefaultDocumentShape) {
  std::unique_ptr<SoundSettings> settings(SynthDef().CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "effectsshape");
  EXPECT_EQ(deftest::RunTool("xmllint --noout '" + file.string() + "' 2>&1"), "");
  EXPECT_EQ(deftest::XPath(file, "count(" + kEffects + "/*)"), "9");
  EXPECT_EQ(deftest::ChildNames(file, kEffects, 9),
            "EffectsLayout,FX1,FX2,Chorus,Flanger,Phaser,Delay,Reverb,PatternGate,");
  EXPECT_EQ(deftest::ChildNames(file, kEffects + "/Chorus", 5), "Enable,Rate,Delay,Depth,Mix,");
  EXPECT_EQ(deftest::ChildNames(file, kEffects + "/Flanger", 4), "Rate,Depth,Feedback,Mix,");
  EXPECT_EQ(deftest::ChildNames(file, kEffects + "/Delay", 12),
            "Enable,TempoMode,LeftDelay,RightDelay,LeftMensuralDelay,RightMensuralDelay,"
            "Feedback,FilterMode,Resonance,LeftFreq,RightFreq,Mix,");
  EXPECT_EQ(deftest::ChildNames(file, kEffects + "/Phaser", 4), "Rate,Depth,Width,Mix,");
  EXPECT_EQ(deftest::ChildNames(file, kEffects + "/Reverb", 4), "Time,Damping,Spread,Mix,");
  EXPECT_EQ(deftest::ChildNames(file, kEffects + "/PatternGate", 9),
            "Enable,Speed,Swing,Depth,Length,Pattern,Attack,Sustain,Decay,");
  EXPECT_EQ(deftest::XPath(file, "string(" + kEffects + "/PatternGate/Pattern)"),
            "1010010010100100");
  EXPECT_EQ(deftest::XPath(file, "string(" + kEffects + "/PatternGate/Speed)"), "16thNote");
  EXPECT_EQ(deftest::XPath(file, "count(" + kEffects + "/Chorus/Rate/*)"), "17");
  EXPECT_EQ(deftest::XPath(file, "count(" + kEffects + "/Reverb/Damping/*)"), "17");
  EXPECT_EQ(deftest::XPath(file, "string(" + kEffects + "/Delay/LeftMensuralDelay)"), "WholeNote");
}

// Every setting of the chorus, flanger and delay changed at once reads back equal.
TEST(EffectSections, ChangedSettingsReadBack) {
  auto& def = SynthDef();
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  const struct {
    PropertyID id;
    float value;
  } values[] = {{1900, 1},     {1917, 1},       {1901, 1.5f},    {1902, 7},     {1903, 0.25f},
                {1904, 0.75f}, {1919, 0.05f},   {1920, 0.9f},    {1921, -0.5f}, {1922, 0.125f},
                {1905, 1},     {1918, 1},       {1906, 250},     {1907, 1999},  {1914, 3},
                {1915, 30},    {1916, 1},       {1908, -0.75f},  {1909, 2},     {1910, 0.375f},
                {1911, 0.25f}, {1912, 0.5f},    {1913, 0.0625f}, {8711, 1},     {16711, 0.5f},
                {8939, 1},     {16939, -0.25f}, {8876, 1},       {16876, 1.5f}};
  std::vector<PropertyID> ids;
  for (const auto& v : values) {
    settings->SetScalarValue(v.id, v.value);
    ids.push_back(v.id);
  }
  const auto file = deftest::WritePatch(*settings, "effectsall");
  const auto read = def.ReadSettings(*MakePatchURI(PathToWide(file)));
  for (const auto& v : values) {
    // "%g" keeps six digits; one grid step of the slot amounts is allowed.
    EXPECT_NEAR(read->GetScalarValue(v.id), settings->GetScalarValue(v.id), 1e-4) << v.id;
    EXPECT_NE(read->GetScalarValue(v.id), def.GetScalarPropertyInfo(v.id)->GetDefault()) << v.id;
  }
}

}  // namespace

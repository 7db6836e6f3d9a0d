// The shapers' patch elements.
#include <gtest/gtest.h>

#include <string>

#include "SynthDefFixture.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::SynthDef;

const std::string kShapers = "/Patch/Settings/QZ7/Shapers/";

TEST(ShaperTree, ElementsAndCodecs) {
  auto& def = SynthDef();
  const struct {
    float pitches, mode, mensural, sync, speed;
    const char *pitchesText, *modeText, *mensuralText, *syncText, *speedText;
  } cases[] = {
      {2741, 0, 17, 0, 6, "101011010101", "Nearest", "QuarterNote", "Unsynced", "16thNote"},
      {4095, 1, 25, 1, 0, "111111111111", "Even", "WholeNote", "Synced", "64thNote"},
      {2048, 1, 1, 1, 23, "000000000001", "Even", "64thNote", "Synced", "FourBars"},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitchesText);
    std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
    settings->SetScalarValue(1142, c.pitches);
    settings->SetScalarValue(1144, c.mode);
    settings->SetScalarValue(1119, c.mensural);
    settings->SetScalarValue(1120, c.sync);
    settings->SetScalarValue(1123, c.speed);
    settings->SetScalarValue(1141, -37);
    settings->SetScalarValue(1126, 12);
    settings->SetScalarValue(1116, 0.5f);
    settings->SetScalarValue(1146, 250);
    const auto file = deftest::WritePatch(*settings, "shapers" + std::to_string(count++));
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "Quantizer/Pitches)"), c.pitchesText);
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "Quantizer/Mode)"), c.modeText);
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "SampleAndHold/MensuralRate)"),
              c.mensuralText);
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "SampleAndHold/SyncMode)"), c.syncText);
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "PatternSeq/Speed)"), c.speedText);
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "PatternSeq/Step16/@Level)"), "-37");
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "PatternSeq/Step1/@Level)"), "12");
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "Transform/Transform1)"), "0.5");
    EXPECT_EQ(deftest::XPath(file, "string(" + kShapers + "EnvelopeFollower/ReleaseTime)"), "250");
    deftest::ExpectReadBack(file, *settings,
                            {1142, 1144, 1119, 1120, 1123, 1141, 1126, 1116, 1146});
  }
}

TEST(ShaperTree, GroupOrder) {
  std::unique_ptr<SoundSettings> settings(SynthDef().CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "shapershape");
  EXPECT_EQ(deftest::ChildNames(file, "/Patch/Settings/QZ7/Shapers", 6),
            "Transform,Quantizer,Lag,EnvelopeFollower,SampleAndHold,PatternSeq,");
  EXPECT_EQ(deftest::XPath(file, "count(" + kShapers + "PatternSeq/*)"), "19");
  EXPECT_EQ(deftest::XPath(file, "name(" + kShapers + "PatternSeq/*[19])"), "Step16");
}

}  // namespace

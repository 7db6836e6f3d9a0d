// The product description: the parameter table as the host and the kernel see it, the three
// variants' parameter lists, the read-backs, and the routing codes of the filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "OvraneDefinition.h"
#include "RoutingCodes.h"
#include "core/plugin/PluginVariant.h"
#include "core/text/UtfConvert.h"

using namespace ovrane;
using namespace VexaPluginFramework;

namespace {

const PluginVariantMgr& Product() {
  static const std::unique_ptr<PluginVariantMgr> mgr = MakeSynthVariantMgr();
  return *mgr;
}

const PluginVariant& Variant(int32_t id) { return Product().GetVariant(id); }

std::string HostText(int32_t id, double value) {
  WideString text;
  Product().RequireParamDef(id).GetValueTextWithUnit(value, text);
  return ToUtf8(text);
}

}  // namespace

TEST(OvraneVariants, ParameterListsPutTheBypassRightAfter87) {
  struct Case {
    int32_t variant;
    size_t count;
    int32_t firstExtra;  // the group after the bypass, -1 for none
  };
  const Case cases[] = {{kMonoVariant, 89, -1},
                        {kMonoToStereoVariant, 94, param::kPan},
                        {kStereoVariant, 94, param::kStereoWidth}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const std::vector<int32_t>& ids = Variant(c.variant).GetRampList();
    ASSERT_EQ(ids.size(), c.count);
    for (int32_t i = 0; i <= 87; ++i) EXPECT_EQ(ids[size_t(i)], i);
    EXPECT_EQ(ids[88], param::kBypass);
    for (size_t i = 89; i < ids.size(); ++i) EXPECT_EQ(ids[i], c.firstExtra + int32_t(i - 89));
  }
}

TEST(OvraneVariants, TablesHoldTheirGroupAndTheReadBacks) {
  struct Case {
    int32_t variant;
    bool pan, width;
    int32_t inputs, outputs;
  };
  const Case cases[] = {{kMonoVariant, false, false, 1, 1},
                        {kMonoToStereoVariant, true, false, 1, 2},
                        {kStereoVariant, false, true, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const PluginVariant& v = Variant(c.variant);
    EXPECT_EQ(v.GetInputChannelCount(), c.inputs);
    EXPECT_EQ(v.GetOutputChannelCount(), c.outputs);
    for (int32_t id = 0; id <= 87; ++id) EXPECT_TRUE(v.HasParam(id)) << id;
    for (int32_t id = param::kPan; id <= param::kPanMacroAmount; ++id)
      EXPECT_EQ(v.HasParam(id), c.pan) << id;
    for (int32_t id = param::kStereoWidth; id <= param::kStereoWidthMacroAmount; ++id)
      EXPECT_EQ(v.HasParam(id), c.width) << id;
    EXPECT_TRUE(v.HasParam(param::kBypass));
    // The read-backs stay in the table, where the editor finds them, but get no ramp.
    for (int32_t id = param::kCurrentPatternStep; id <= param::kEnvelope2Finished; ++id) {
      EXPECT_TRUE(v.HasParam(id)) << id;
      EXPECT_LT(v.GetRampIndex(id), 0) << id;
    }
    EXPECT_FALSE(v.HasParam(98));
  }
}

TEST(OvraneParamTable, IdsFlagsRangesAndDefaults) {
  std::set<int32_t> ids;
  for (const auto& [id, def] : Product().GetParamDefs()) ids.insert(id);
  std::set<int32_t> expected;
  for (int32_t id = 0; id <= 97; ++id) expected.insert(id);
  for (int32_t id = 99; id <= 104; ++id) expected.insert(id);
  expected.insert(param::kBypass);
  EXPECT_EQ(ids, expected);

  // Enumerated rows are stored with 825 | 0xB9 and shown to the host as stepped with names;
  // continuous rows with 185.
  std::set<int32_t> enumerated = {19, 20, 21, 22, 26, 27, param::kBypass};
  for (int32_t id = 30; id <= 54; ++id) enumerated.insert(id);
  for (int32_t id = 64; id <= 72; ++id) enumerated.insert(id);
  for (int32_t id : {82, 83, 84, 85, 86, 87, 89, 91, 94, 96}) enumerated.insert(id);
  for (int32_t id : expected) {
    const auto* def = Product().GetScalarParamDef(id);
    ASSERT_NE(def, nullptr) << id;
    if (id >= 99 && id <= 104) {
      EXPECT_EQ(def->GetFlags(), 0x812u) << id;
      EXPECT_TRUE(def->GetName().empty()) << id;
      EXPECT_EQ(def->GetMin(), 0.0);
      EXPECT_EQ(def->GetMax(), 0.0);
      EXPECT_EQ(def->GetDefault(), 0.0);
      EXPECT_EQ(def->GetDescriptor(), nullptr);
      EXPECT_NE(def->GetManipulator(), nullptr);
      continue;
    }
    EXPECT_EQ(def->GetFlags(), enumerated.count(id) ? 953u : 185u) << id;
    EXPECT_LE(def->GetMin(), def->GetDefault()) << id;
    EXPECT_LE(def->GetDefault(), def->GetMax()) << id;
    EXPECT_NE(def->GetDescriptor(), nullptr) << id;
    EXPECT_EQ(def->GetHostDataType(), -1) << id;
  }

  struct Row {
    int32_t id;
    const char* name;
    double minimum, maximum, defaultValue;
  };
  const double lo = std::log2(330.0), hi = std::log2(20000.0);
  const Row rows[] = {
      {0, "Envelope Trigger Level", 0, 1, 0.5},
      {1, "Sub Octave Gain", 0, 1, 1},
      {2, "Input Gain", 0, 1, 1},
      {4, "Square Wave Gain", 0, 1, 1},
      {5, "Filter 1 Cut Off", lo, hi, hi},
      {8, "Filter 2 Q-factor", 0, 1, 0.5},
      {9, "Amp Gain", 0, 1, 1},
      {10, "Master Volume", 0, 1, 0.5},
      {12, "Envelope 2 Attack", 0, 1, 0.5},
      {19, "LFO 1 Freq", 0, 23, 4},
      {22, "LFO 2 Waveform", 0, 3, 0},
      {25, "Envelope Follower Sensitivity", 1, 6, 3.5},
      {26, "Number of Pattern Steps", 0, 15, 15},
      {29, "Pattern Release", 1, 100, 50.5},
      {45, "Pattern Stage 16", 0, 1, 0},
      {46, "Sub Octave Modulator", 0, 6, 0},
      {56, "Input Modulator Amount", -1, 1, 0},
      {71, "Filter 2 Q-factor Macro", 0, 2, 0},
      {81, "Amp Macro Amount", -1, 1, 0},
      {82, "Sub Octave Routing", 0, 4, 0},
      {83, "Input Routing", 0, 4, 4},
      {86, "Filter 1 Routing", 0, 3, 0},
      {87, "Filter 2 Routing", 0, 2, 0},
      {88, "Pan", -1, 1, 0},
      {93, "Stereo Width", -1, 1, 1},
      {97, "Stereo Width Macro Amount", -1, 1, 0},
      {param::kBypass, "Bypass", 0, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const auto* def = Product().GetScalarParamDef(r.id);
    EXPECT_EQ(ToUtf8(def->GetName()), r.name);
    EXPECT_DOUBLE_EQ(def->GetMin(), r.minimum);
    EXPECT_DOUBLE_EQ(def->GetMax(), r.maximum);
    EXPECT_DOUBLE_EQ(def->GetDefault(), r.defaultValue);
  }
}

// The host lists the parameters in the order the table adds them; each row with its name,
// range, default and kind (named steps or continuous).
TEST(OvraneParamTable, HostListFollowsTheTableRowByRow) {
  struct Row {
    int32_t id;
    const char* name;
    double minimum, maximum, defaultValue;
    bool named;
  };
  const double lo = std::log2(330.0), hi = std::log2(20000.0);
  const Row rows[] = {
      {4, "Square Wave Gain", 0, 1, 1, false},
      {3, "Octave Gain", 0, 1, 1, false},
      {2, "Input Gain", 0, 1, 1, false},
      {1, "Sub Octave Gain", 0, 1, 1, false},
      {5, "Filter 1 Cut Off", lo, hi, hi, false},
      {6, "Filter 1 Q-factor", 0, 1, 0.5, false},
      {7, "Filter 2 Cut Off", lo, hi, hi, false},
      {8, "Filter 2 Q-factor", 0, 1, 0.5, false},
      {9, "Amp Gain", 0, 1, 1, false},
      {88, "Pan", -1, 1, 0, false},
      {93, "Stereo Width", -1, 1, 1, false},
      {10, "Master Volume", 0, 1, 0.5, false},
      {23, "Macro 1", 0, 1, 0.5, false},
      {24, "Macro 2", 0, 1, 0.5, false},
      {0, "Envelope Trigger Level", 0, 1, 0.5, false},
      {11, "Envelope 1 Attack", 0, 1, 0.5, false},
      {13, "Envelope 1 Decay", 0, 1, 0.5, false},
      {15, "Envelope 1 Sustain", 0, 1, 0.5, false},
      {17, "Envelope 1 Release", 0, 1, 0.5, false},
      {12, "Envelope 2 Attack", 0, 1, 0.5, false},
      {14, "Envelope 2 Decay", 0, 1, 0.5, false},
      {16, "Envelope 2 Sustain", 0, 1, 0.5, false},
      {18, "Envelope 2 Release", 0, 1, 0.5, false},
      {25, "Envelope Follower Sensitivity", 1, 6, 3.5, false},
      {19, "LFO 1 Freq", 0, 23, 4, true},
      {21, "LFO 1 Waveform", 0, 3, 0, true},
      {20, "LFO 2 Freq", 0, 23, 4, true},
      {22, "LFO 2 Waveform", 0, 3, 0, true},
      {28, "Pattern Attack", 1, 100, 50.5, false},
      {29, "Pattern Release", 1, 100, 50.5, false},
      {26, "Number of Pattern Steps", 0, 15, 15, true},
      {27, "Pattern Speed", 0, 23, 4, true},
      {30, "Pattern Stage 1", 0, 1, 0, true},
      {31, "Pattern Stage 2", 0, 1, 0, true},
      {32, "Pattern Stage 3", 0, 1, 0, true},
      {33, "Pattern Stage 4", 0, 1, 0, true},
      {34, "Pattern Stage 5", 0, 1, 0, true},
      {35, "Pattern Stage 6", 0, 1, 0, true},
      {36, "Pattern Stage 7", 0, 1, 0, true},
      {37, "Pattern Stage 8", 0, 1, 0, true},
      {38, "Pattern Stage 9", 0, 1, 0, true},
      {39, "Pattern Stage 10", 0, 1, 0, true},
      {40, "Pattern Stage 11", 0, 1, 0, true},
      {41, "Pattern Stage 12", 0, 1, 0, true},
      {42, "Pattern Stage 13", 0, 1, 0, true},
      {43, "Pattern Stage 14", 0, 1, 0, true},
      {44, "Pattern Stage 15", 0, 1, 0, true},
      {45, "Pattern Stage 16", 0, 1, 0, true},
      {49, "Square Wave Modulator", 0, 6, 0, true},
      {58, "Square Wave Modulator Amount", -1, 1, 0, false},
      {67, "Square Wave Macro", 0, 2, 0, true},
      {76, "Square Wave Macro Amount", -1, 1, 0, false},
      {48, "Octave Modulator", 0, 6, 0, true},
      {57, "Octave Modulator Amount", -1, 1, 0, false},
      {66, "Octave Macro", 0, 2, 0, true},
      {75, "Octave Macro Amount", -1, 1, 0, false},
      {47, "Input Modulator", 0, 6, 0, true},
      {56, "Input Modulator Amount", -1, 1, 0, false},
      {65, "Input Macro", 0, 2, 0, true},
      {74, "Input Macro Amount", -1, 1, 0, false},
      {46, "Sub Octave Modulator", 0, 6, 0, true},
      {55, "Sub Octave Modulator Amount", -1, 1, 0, false},
      {64, "Sub Octave Macro", 0, 2, 0, true},
      {73, "Sub Octave Macro Amount", -1, 1, 0, false},
      {50, "Filter 1 Cut Off Modulator", 0, 6, 0, true},
      {59, "Filter 1 Cut Off Modulator Amount", -1, 1, 0, false},
      {68, "Filter 1 Cut Off Macro", 0, 2, 0, true},
      {77, "Filter 1 Cut Off Macro Amount", -1, 1, 0, false},
      {51, "Filter 1 Q-factor Modulator", 0, 6, 0, true},
      {60, "Filter 1 Q-factor Modulator Amount", -1, 1, 0, false},
      {69, "Filter 1 Q-factor Macro", 0, 2, 0, true},
      {78, "Filter 1 Q-factor Macro Amount", -1, 1, 0, false},
      {52, "Filter 2 Cut Off Modulator", 0, 6, 0, true},
      {61, "Filter 2 Cut Off Modulator Amount", -1, 1, 0, false},
      {70, "Filter 2 Cut Off Macro", 0, 2, 0, true},
      {79, "Filter 2 Cut Off Macro Amount", -1, 1, 0, false},
      {53, "Filter 2 Q-factor Modulator", 0, 6, 0, true},
      {62, "Filter 2 Q-factor Modulator Amount", -1, 1, 0, false},
      {71, "Filter 2 Q-factor Macro", 0, 2, 0, true},
      {80, "Filter 2 Q-factor Macro Amount", -1, 1, 0, false},
      {54, "Amp Modulator", 0, 6, 0, true},
      {63, "Amp Modulator Amount", -1, 1, 0, false},
      {72, "Amp Macro", 0, 2, 0, true},
      {81, "Amp Macro Amount", -1, 1, 0, false},
      {89, "Pan Modulator", 0, 6, 0, true},
      {90, "Pan Modulator Amount", -1, 1, 0, false},
      {91, "Pan Macro", 0, 2, 0, true},
      {92, "Pan Macro Amount", -1, 1, 0, false},
      {94, "Stereo Width Modulator", 0, 6, 0, true},
      {95, "Stereo Width Modulator Amount", -1, 1, 0, false},
      {96, "Stereo Width Macro", 0, 2, 0, true},
      {97, "Stereo Width Macro Amount", -1, 1, 0, false},
      {85, "Square Wave Routing", 0, 4, 0, true},
      {84, "Octave Routing", 0, 4, 0, true},
      {83, "Input Routing", 0, 4, 4, true},
      {82, "Sub Octave Routing", 0, 4, 0, true},
      {86, "Filter 1 Routing", 0, 3, 0, true},
      {87, "Filter 2 Routing", 0, 2, 0, true},
      {param::kBypass, "Bypass", 0, 1, 0, true},
  };
  ASSERT_EQ(Product().GetListedParamCount(), int32_t(std::size(rows)));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.name);
    ASSERT_EQ(Product().GetListedParamId(int32_t(i)), r.id) << "position " << i;
    const auto* def = Product().GetScalarParamDef(r.id);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(ToUtf8(def->GetName()), r.name);
    EXPECT_EQ(def->GetMin(), r.minimum);
    EXPECT_EQ(def->GetMax(), r.maximum);
    EXPECT_EQ(def->GetDefault(), r.defaultValue);
    EXPECT_EQ((def->GetFlags() & 0x300u) == 0x300u, r.named);
  }
}

TEST(OvraneParamTable, HostValueTexts) {
  struct Case {
    int32_t id;
    double value;
    const char* text;
  };
  // The framework puts a blank between number and unit for the host.
  const Case cases[] = {
      {param::kSquareGain, 1.0, "100.0 %"},
      {param::kFilter1CutOff, std::log2(20000.0), "20.00 kHz"},
      {param::kEnvelope1Attack, 0.5, "1.00 s"},
      {param::kMasterVolume, 0.5, "0.0 dB"},
      {param::kFirstModAmount, -0.5, "-50.0 %"},
      {param::kEnvFollowSensitivity, 6.0, "100.0 %"},
      {param::kPatternAttack, 1.0, "0.0 %"},
      {param::kStereoWidth, 0.0, "0.0 %"},
      {param::kSubOctaveRout, 1, "Into Filter 1"},
      {param::kGuitarRout, 4, "To Output"},
      {param::kFilter1Rout, 0, "No Routing"},
      {param::kFilter1Rout, 1, "Into Filter 2"},
      {param::kFilter1Rout, 2, "Into Amp"},
      {param::kFilter1Rout, 3, "To Output"},
      {param::kFilter2Rout, 1, "Into Amp"},
      {param::kFilter2Rout, 2, "To Output"},
      {param::kNumPatternSteps, 15, "16 Steps"},
      {param::kNumPatternSteps, 0, "1 Step"},
      {param::kPatternStage1 + 3, 1, "Stage On"},
      {param::kLFO1Freq, 4, "Quarter Note"},
      {param::kLFO2Freq, 16, "Double Whole Triplet"},
      {param::kLFO1Waveform, 3, "Saw Wave"},
      {param::kFirstModulator + 4, 6, "Pattern Sequencer"},
      {param::kFirstModulator, 0, "No Modulator"},
      {param::kFirstMacro + 2, 0, "No Macro"},
      {param::kPanMacro, 2, "Macro 2"},
      {param::kBypass, 0, "Enabled"},
      {param::kBypass, 1, "Bypassed"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostText(c.id, c.value), c.text) << c.id << " " << c.value;
}

TEST(OvraneParamTable, ReadBacksAskTheRunningKernel) {
  MonoToStereoKernel kernel;
  struct Case {
    int32_t id;
    double expected;
  };
  // A kernel before its first slice: step 1, gate closed, envelopes idle.
  const Case cases[] = {{param::kCurrentPatternStep, 1}, {param::kTriggered, 0},
                        {param::kEnvelope1Stage, 0},     {param::kEnvelope2Stage, 0},
                        {param::kEnvelope1Finished, 0},  {param::kEnvelope2Finished, 0}};
  for (const Case& c : cases) {
    const ScalarKernelManipulatorBase* m = Product().GetScalarParamDef(c.id)->GetManipulator();
    EXPECT_EQ(m->GetValue(&kernel), c.expected) << c.id;
    m->SetValue(&kernel, 7.0);  // writing changes nothing
    EXPECT_EQ(m->GetValue(&kernel), c.expected) << c.id;
  }
}

TEST(OvraneRouting, FilterRoutingsConvertToAndFromTheirStoredScales) {
  struct Case {
    int32_t id;
    double stored;
    int32_t code;
  };
  const Case cases[] = {
      {param::kSquareRout, 0, kRoutedNowhere},
      {param::kSquareRout, 1, kRoutedIntoFilter1},
      {param::kSubOctaveRout, 4, kRoutedToOutput},
      {param::kGuitarRout, 3.7, kRoutedIntoAmp},  // truncated
      {param::kOctaveRout, 9, kRoutedToOutput},   // held in range
      {param::kFilter1Rout, 0, kRoutedNowhere},
      {param::kFilter1Rout, 1, kRoutedIntoFilter2},
      {param::kFilter1Rout, 2, kRoutedIntoAmp},
      {param::kFilter1Rout, 3, kRoutedToOutput},
      {param::kFilter1Rout, 4, kRoutedToOutput},
      {param::kFilter2Rout, 0, kRoutedNowhere},
      {param::kFilter2Rout, 1, kRoutedIntoAmp},
      {param::kFilter2Rout, 2, kRoutedToOutput},
      {param::kFilter2Rout, -1, kRoutedNowhere},
      {param::kFilter2Rout, std::nan(""), kRoutedNowhere},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoutingCodeFromValue(c.id, c.stored), c.code) << c.id << " " << c.stored;

  // Back again for every code a routing can take; a filter never routes into itself or
  // backwards, which reads as no routing.
  for (int32_t id = param::kSubOctaveRout; id <= param::kFilter2Rout; ++id)
    for (int32_t code = 0; code <= 4; ++code) {
      const bool possible = id == param::kFilter1Rout   ? code == 0 || code >= 2
                            : id == param::kFilter2Rout ? code == 0 || code >= 3
                                                        : true;
      const int32_t stored = RoutingValueFromCode(id, code);
      if (possible) {
        EXPECT_EQ(RoutingCodeFromValue(id, stored), code) << id << " " << code;
        EXPECT_LE(stored, int32_t(Product().GetScalarParamDef(id)->GetMax())) << id;
      } else {
        EXPECT_EQ(stored, 0) << id << " " << code;
      }
    }
}

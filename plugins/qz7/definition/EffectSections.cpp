// The two effect slots (chorus, flanger; delay) and the patch group of every effect.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "ModulatableProperties.h"
#include "NoteValues.h"
#include "Randomization.h"
#include "SectionBuilders.h"
#include "SynthValueDescriptors.h"
#include "qz7/model/PropertyValueDescriptor.h"
#include "qz7/model/StaticConstants.h"
#include "qz7/patches/ParameterDescriptor.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;

namespace {

constexpr PropertyID s = EffectsSectionID;
constexpr PropertyID e = EffectsSubIDBase1;
constexpr PropertyID v = EffectsSubIDBase2;
constexpr int32_t kMensuralCount = 30;  // 64th note to one bar

const LocalizedStrings::LocalStr* Hertz() {
  return &LocalizedStrings::kSettingValueFormats::kHertz::Get();
}
const LocalizedStrings::LocalStr* Millis() {
  return &LocalizedStrings::kSettingValueFormats::kMilliseconds::Get();
}

}  // namespace

void Def::BuildEffect1Properties() {
  using namespace LocalizedStrings;
  namespace S = kSettingNames;
  for (const int32_t k : {0, 17, 1, 2, 3, 4}) ListInSection(kEffect1Section, s + k, 0);
  DeclarePlain(*this, s + 0, 0, 1, 0, 0, S::kFX1Enable::Get().GetText(),
               std::make_unique<DfltPropValueDesc>());
  DeclarePlain(*this, s + 17, 0, 2, 0, 0, S::kFX1Mode::Get().GetText(),
               Enum(TableList(kFX1ModeValues::kEntries)));
  DeclareModulatable(*this, s + 1, e, v, 0, 0.01f, 2.0f, 0.3f, S::kChorusRate::Get().GetText(),
                     Formatted("%0.2f", Hertz(), 1.0f));
  DeclareModulatable(*this, s + 2, e, v, 1, 0, 20, 20, S::kChorusDelay::Get().GetText(),
                     Formatted("%0.0f", Millis(), 1.0f));
  DeclareModulatable(*this, s + 3, e, v, 2, 0, 1, 0.65f, S::kChorusDepth::Get().GetText(),
                     Percent());
  DeclareModulatable(*this, s + 4, e, v, 3, 0, 1, 0.5f, S::kChorusMix::Get().GetText(), Percent());
}

void Def::BuildFlangerProperties() {
  namespace S = LocalizedStrings::kSettingNames;
  for (int32_t k = 19; k <= 22; ++k) ListInSection(kFlangerSection, s + k, 0);
  DeclareModulatable(*this, s + 19, e, v, 11, 0.01f, 2, 0.3f, S::kFlangerRate::Get().GetText(),
                     Formatted("%0.2f", Hertz(), 1.0f));
  DeclareModulatable(*this, s + 20, e, v, 12, 0, 1, 0.4f, S::kFlangerDepth::Get().GetText(),
                     Percent());
  DeclareModulatable(*this, s + 21, e, v, 13, -0.99f, 0.99f, 0.65f,
                     S::kFlangerFeedback::Get().GetText(), Percent());
  DeclareModulatable(*this, s + 22, e, v, 14, 0, 1, 0.5f, S::kFlangerMix::Get().GetText(),
                     Percent());
}

void Def::BuildEffect2Properties() {
  using namespace LocalizedStrings;
  namespace S = kSettingNames;
  const struct {
    int32_t k, mode;
  } listed[] = {{5, 0}, {18, 0}, {6, 0},  {7, 0},  {14, 0}, {15, 0},
                {8, 3}, {10, 4}, {11, 0}, {12, 0}, {13, 0}};
  for (const auto& l : listed) ListInSection(kEffect2Section, s + l.k, l.mode);
  const auto& range = qz7::kFrequencyRange;

  DeclarePlain(*this, s + 5, 0, 1, 0, 0, S::kFX2Enable::Get().GetText(),
               std::make_unique<DfltPropValueDesc>());
  DeclarePlain(*this, s + 18, 0, 1, 0, 0, S::kFX2Mode::Get().GetText(),
               Enum(TableList(kFX2ModeValues::kEntries)));
  DeclareModulatable(*this, s + 6, e, v, 4, 0, 2000, 0, S::kDelayLeftDelay::Get().GetText(),
                     Formatted("%0.0f", Millis(), 1.0f));
  DeclareModulatable(*this, s + 7, e, v, 5, 0, 2000, 0, S::kDelayRightDelay::Get().GetText(),
                     Formatted("%0.0f", Millis(), 1.0f));
  // The descriptor names all note values; the range stops at one bar.
  DeclarePlain(*this, s + 14, 1, kMensuralCount, 25, 0, S::kDelayLeftMensuralDelay::Get().GetText(),
               Enum(LongNoteValues(kLongNoteValueCount), 1));
  DeclarePlain(*this, s + 15, 1, kMensuralCount, 25, 0,
               S::kDelayRightMensuralDelay::Get().GetText(),
               Enum(LongNoteValues(kLongNoteValueCount), 1));
  DeclarePlain(*this, s + 16, 0, 1, 0, 0, S::kDelayMensuralMode::Get().GetText(),
               Enum(TableList(kMensuralModeValues::kEntries)));
  DeclareModulatable(*this, s + 8, e, v, 6, -1, 1, 0, S::kDelayFeedback::Get().GetText(),
                     Percent());
  DeclarePlain(*this, s + 9, 0, 3, 0, 0, S::kDelayFilterMode::Get().GetText(),
               Enum(TableList(kDelayFilterModeValues::kEntries)));
  DeclareModulatable(*this, s + 10, e, v, 7, 0, 1, 0, S::kDelayResonance::Get().GetText(),
                     Formatted("%0.2f", nullptr, 1.0f));
  DeclareModulatable(*this, s + 11, e, v, 8, range.scaleOf0Hz, range.scaleOf22000Hz,
                     range.scaleOf7000Hz, S::kDelayLeftFreq::Get().GetText(),
                     std::make_unique<LogFreqPropValueDesc>());
  DeclareModulatable(*this, s + 12, e, v, 9, range.scaleOf0Hz, range.scaleOf22000Hz,
                     range.scaleOf7000Hz, S::kDelayRightFreq::Get().GetText(),
                     std::make_unique<LogFreqPropValueDesc>());
  DeclareModulatable(*this, s + 13, e, v, 10, 0, 1, 0.5f, S::kDelayMix::Get().GetText(), Percent());
}

void Def::AddPhaserProperties() {
  namespace S = LocalizedStrings::kSettingNames;
  for (int32_t k = 23; k <= 26; ++k) ListInSection(kPhaserSection, s + k, 0);
  DeclareModulatable(*this, s + 23, e, v, 15, 0.01f, 2, 0.3f, S::kPhaserRate::Get().GetText(),
                     Formatted("%0.2f", Hertz(), 1.0f));
  DeclareModulatable(*this, s + 24, e, v, 16, 0, 1, 0.7f, S::kPhaserDepth::Get().GetText(),
                     Percent());
  DeclareModulatable(*this, s + 25, e, v, 17, 0, 1, 0.85f, S::kPhaserWidth::Get().GetText(),
                     Percent());
  DeclareModulatable(*this, s + 26, e, v, 18, 0, 1, 0.5f, S::kPhaserMix::Get().GetText(),
                     Percent());
}

void Def::AddReverbProperties() {
  namespace S = LocalizedStrings::kSettingNames;
  for (int32_t k = 36; k <= 39; ++k) ListInSection(kReverbSection, s + k, 0);
  // The cut frequency is a position on the pitch scale, not hertz.
  DeclareModulatable(*this, s + 36, e, v, 19, qz7::kPitchScaleOf10Hz, qz7::kPitchScaleOf20000Hz,
                     qz7::kPitchScaleOf1000Hz, S::kReverbCutFreq::Get().GetText(),
                     std::make_unique<LogFreqPropValueDesc>());
  DeclareModulatable(*this, s + 37, e, v, 20, 100, 60000, 2500, S::kReverbTime::Get().GetText(),
                     std::make_unique<TimePropValueDesc>());
  DeclareModulatable(*this, s + 38, e, v, 21, 0, 100, 100, S::kReverbSpread::Get().GetText(),
                     Percent(1.0f));
  DeclareModulatable(*this, s + 39, e, v, 22, 0, 1, 0.5f, S::kReverbMix::Get().GetText(),
                     Percent());
}

void Def::AddPatternGateProperties() {
  using namespace LocalizedStrings;
  namespace S = kSettingNames;
  auto& def = *this;
  DeclarePlain(def, s + 27, 0, 1, 0, 0, S::kPatternGateEnable::Get().GetText(),
               Enum(TableList(kEnableValues::kEntries)));
  DeclarePlain(def, s + 28, 0, 1, 1, 2, S::kPatternGateDepth::Get().GetText(), Percent());
  DeclarePlain(def, s + 29, 0, 23, 6, 0, S::kPatternGateSpeed::Get().GetText(),
               Enum(ShortNoteValues()));
  DeclarePlain(def, s + 30, -150, 150, 0, 2, S::kPatternGateSwing::Get().GetText(), Percent(1.0f));
  DeclarePlain(def, s + 31, 1, 16, 16, 1, S::kPatternGateLength::Get().GetText(),
               std::make_unique<DfltPropValueDesc>());
  DeclarePlain(def, s + 32, 0, 65535, 0x2525, 1, S::kPatternGatePattern::Get().GetText(),
               std::make_unique<BinaryPropValueDesc>(16));
  DeclarePlain(def, s + 33, 0, 1, 0.02f, 2, S::kPatternGateAttack::Get().GetText(), Percent());
  DeclarePlain(def, s + 34, 0, 1, 0.25f, 2, S::kPatternGateSustain::Get().GetText(), Percent());
  DeclarePlain(def, s + 35, 0, 1, 0.25f, 2, S::kPatternGateDecay::Get().GetText(), Percent());
}

void Def::BuildEffectsTree(XMLSettingsIO::GroupNode& parent) const {
  using namespace XMLSettingsIO;
  const auto& noteNames = LongNoteValueXMLNames();
  const std::vector<std::string> mensural(noteNames.begin(), noteNames.begin() + kMensuralCount);
  const std::vector<std::string> onOff = {"Off", "On"};
  struct Modulated {
    int32_t k, block;
    const char16_t* name;
  };
  const auto mods = [&](GroupNode& group, std::initializer_list<Modulated> nodes) {
    for (const auto& m : nodes) {
      group.AddNode(BuildModulatorGroup(s + m.k, e + 16 * m.block, v + 16 * m.block, m.name));
    }
  };

  auto effects = std::make_unique<GroupNode>("Effects");
  effects->AddNode(
      EnumElement(s + 40, "EffectsLayout",
                  {"FX1->FX2->Pattern Gate", "FX1->Pattern Gate->FX2", "FX2->FX1->Pattern Gate",
                   "FX2->Pattern Gate->FX1", "Pattern Gate->FX1->FX2", "Pattern Gate->FX2->FX1"}));
  const struct {
    const char* group;
    int32_t k;
    std::vector<std::string> modes;
  } slots[] = {{"FX1", 17, {"Chorus", "Flanger", "Phaser"}}, {"FX2", 18, {"Delay", "Reverb"}}};
  for (const auto& slot : slots) {
    auto group = std::make_unique<GroupNode>(slot.group);
    group->AddParameter(std::make_unique<AttributeParameterNode>(
        s + slot.k, std::make_unique<EnumParamDesc>("Mode", slot.modes, 0)));
    effects->AddNode(std::move(group));
  }

  auto chorus = std::make_unique<GroupNode>("Chorus");
  chorus->AddNode(EnumElement(s + 0, "Enable", onOff));
  mods(*chorus, {{1, 0, u"Rate"}, {2, 1, u"Delay"}, {3, 2, u"Depth"}, {4, 3, u"Mix"}});
  effects->AddNode(std::move(chorus));

  auto flanger = std::make_unique<GroupNode>("Flanger");
  mods(*flanger, {{19, 11, u"Rate"}, {20, 12, u"Depth"}, {21, 13, u"Feedback"}, {22, 14, u"Mix"}});
  effects->AddNode(std::move(flanger));

  auto phaser = std::make_unique<GroupNode>("Phaser");
  mods(*phaser, {{23, 15, u"Rate"}, {24, 16, u"Depth"}, {25, 17, u"Width"}, {26, 18, u"Mix"}});
  effects->AddNode(std::move(phaser));

  auto delay = std::make_unique<GroupNode>("Delay");
  delay->AddNode(EnumElement(s + 5, "Enable", onOff));
  delay->AddNode(EnumElement(s + 16, "TempoMode", {"realtime", "beats"}));
  mods(*delay, {{6, 4, u"LeftDelay"}, {7, 5, u"RightDelay"}});
  delay->AddNode(EnumElement(s + 14, "LeftMensuralDelay", mensural, 1));
  delay->AddNode(EnumElement(s + 15, "RightMensuralDelay", mensural, 1));
  mods(*delay, {{8, 6, u"Feedback"}});
  delay->AddNode(EnumElement(s + 9, "FilterMode", {"LP", "BP", "BR", "HP"}));
  mods(*delay,
       {{10, 7, u"Resonance"}, {11, 8, u"LeftFreq"}, {12, 9, u"RightFreq"}, {13, 10, u"Mix"}});
  effects->AddNode(std::move(delay));

  auto reverb = std::make_unique<GroupNode>("Reverb");
  mods(*reverb, {{37, 20, u"Time"}, {36, 19, u"Damping"}, {38, 21, u"Spread"}, {39, 22, u"Mix"}});
  effects->AddNode(std::move(reverb));

  auto gate = std::make_unique<GroupNode>("PatternGate");
  gate->AddNode(EnumElement(s + 27, "Enable", onOff));
  gate->AddNode(SpeedElement(s + 29));
  gate->AddNode(PlainElement(s + 30, "Swing"));
  gate->AddNode(PlainElement(s + 28, "Depth"));
  gate->AddNode(PlainElement(s + 31, "Length"));
  gate->AddNode(BitsElement(s + 32, "Pattern", 16));
  gate->AddNode(PlainElement(s + 33, "Attack"));
  gate->AddNode(PlainElement(s + 34, "Sustain"));
  gate->AddNode(PlainElement(s + 35, "Decay"));
  effects->AddNode(std::move(gate));

  parent.AddNode(std::move(effects));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

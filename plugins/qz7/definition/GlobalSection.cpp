// The settings that exist once per patch: mixer, filter stage, the single modulation sources
// and shapers, the trigger sequencer, and the effects layout.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "ModulatableProperties.h"
#include "NoteValues.h"
#include "SectionBuilders.h"
#include "SynthValueDescriptors.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;
namespace S = LocalizedStrings::kSettingNames;
namespace F = LocalizedStrings::kSettingValueFormats;

void Def::BuildGlobalProperties() {
  using namespace LocalizedStrings;
  constexpr PropertyID g = GlobalSectionID;
  constexpr PropertyID b1 = GlobalSubIDBase1;
  constexpr PropertyID b2 = GlobalSubIDBase2;
  auto& def = *this;
  const auto name = [](const LocalizedStrings::LocalStr& key) { return key.GetText(); };

  DeclarePlain(def, g + 15, 0, 1, 1, 0, name(S::kStereoMode::Get()),
               Enum(TableList(kStereoModeValues::kEntries)));
  DeclarePlain(def, g + 2, 0, 1, 1, 0, name(S::kOscAnalogDriftMode::Get()),
               Enum(TableList(kAnalogDriftModeValues::kEntries)));
  DeclarePlain(def, g + 1, 0, 100, 0, 2, name(S::kStereoDetuning::Get()), Percent(1.0f));
  DeclarePlain(def, g + 3, 0, 1, 0, 0, name(S::kOsc2Sync::Get()),
               Enum(TableList(kSyncValues::kEntries)));

  ListInSection(kMixerSection, g + 4, 0);
  DeclareModulatable(def, g + 4, b1, b2, 0, 0, 1, 0, name(S::kOsc1Osc2RingMod::Get()), Percent());
  ListInSection(kMixerSection, g + 5, 3);
  DeclareModulatable(def, g + 5, b1, b2, 1, 0, 1, 0.5f, name(S::kOsc1Osc2RingModPan::Get()),
                     std::make_unique<PanPropValueDesc>());
  ListInSection(kMixerSection, g + 6, 0);
  DeclareModulatable(def, g + 6, b1, b2, 2, 0, 1, 0, name(S::kFundamentalGain::Get()),
                     Formatted("%0.2f", nullptr, 1.0f));
  ListInSection(kMixerSection, g + 7, 0);
  DeclareModulatable(def, g + 7, b1, b2, 3, -96, 0, 0, name(S::kVolume::Get()),
                     std::make_unique<DecibelPropValueDesc>(-96.0f));
  ListInSection(kMixerSection, g + 8, 0);
  DeclareModulatable(def, g + 8, b1, b2, 4, 0, 1, 1, name(S::kBusGain::Get()),
                     Formatted("%0.2f", nullptr, 1.0f));
  ListInSection(kMixerSection, g + 10, 3);
  DeclareModulatable(def, g + 10, b1, b2, 5, 0, 1, 0.5f, name(S::kBusPan::Get()),
                     std::make_unique<PanPropValueDesc>());
  DeclarePlain(def, g + 9, 0, 1, 0, 0, name(S::kBusEnable::Get()),
               Enum(TableList(kBusEnableValues::kEntries)));
  DeclareModulatable(def, g + 11, b1, b2, 6, 0, 1, 1, name(S::kVelocityScale::Get()), Percent());
  DeclarePlain(def, g + 0, 0, 1, 0, 0, name(S::kPitchBendMode::Get()),
               Enum(TableList(kPitchBendModeValues::kEntries)));

  DeclarePlain(def, g + 16, -1, 1, -1, 2, name(S::kTransform1::Get()), Percent());
  DeclarePlain(def, g + 17, -1, 1, 1, 2, name(S::kTransform2::Get()), Percent());
  DeclarePlain(def, g + 42, 1, 4095, 2741, 1, name(S::kQuantizerPitches::Get()),
               std::make_unique<BinaryPropValueDesc>(12));
  DeclarePlain(def, g + 43, 1, 10, 8, 1, name(S::kQuantizerRange::Get()),
               std::make_unique<DfltPropValueDesc>(F::kOctaves::Get().GetText()));
  DeclarePlain(def, g + 44, 0, 1, 0, 0, name(S::kQuantizerMode::Get()),
               Enum(TableList(kQuantizerModeValues::kEntries)));
  DeclarePlain(def, g + 45, 1, 1000, 1, 2, name(S::kEnvFollowerAttack::Get()),
               std::make_unique<MilliSecPropValueDesc>());
  DeclarePlain(def, g + 46, 2, 4000, 100, 2, name(S::kEnvFollowerRelease::Get()),
               std::make_unique<MilliSecPropValueDesc>());
  DeclarePlain(def, g + 21, 0.1f, 1000, 100, 2, name(S::kLagAttackTime::Get()),
               std::make_unique<MilliSecPropValueDesc>());
  DeclarePlain(def, g + 22, 0.1f, 1000, 100, 2, name(S::kLagReleaseTime::Get()),
               std::make_unique<MilliSecPropValueDesc>());
  DeclarePlain(def, g + 18, 0.01f, 10, 1, 2, name(S::kSnHRate::Get()),
               Formatted("%.2f", &F::kHertz::Get(), 1.0f));
  DeclarePlain(def, g + 20, 0, 1, 0, 0, name(S::kSnHSyncMode::Get()),
               Enum(TableList(kSnHSyncModeValues::kEntries)));
  DeclarePlain(def, g + 19, 1, 25, 17, 0, name(S::kSnHMensuralPeriod::Get()),
               Enum(LongNoteValues(25), 1));
  DeclarePlain(def, g + 23, 0, 23, 6, 0, name(S::kPatternSeqSpeed::Get()), Enum(ShortNoteValues()));
  DeclarePlain(def, g + 24, -150, 150, 0, 2, name(S::kPatternSeqSwing::Get()), Percent(1.0f));
  DeclarePlain(def, g + 25, 1, 16, 16, 1, name(S::kPatternSeqLength::Get()),
               std::make_unique<DfltPropValueDesc>());
  for (int32_t s = 1; s <= 16; ++s) {
    DeclarePlain(def, g + 25 + s, -60, 60, 0, 1, NumberedName(S::kPatternSeqStepLevel::Get(), s),
                 std::make_unique<DfltPropValueDesc>());
  }
  DeclarePlain(def, g + 47, 0, 23, 6, 0, name(S::kTriggerSeqSpeed::Get()), Enum(ShortNoteValues()));
  DeclarePlain(def, g + 48, -150, 150, 0, 2, name(S::kTriggerSeqSwing::Get()), Percent(1.0f));
  DeclarePlain(def, g + 50, 1, 16, 16, 1, name(S::kTriggerSeqLength::Get()),
               std::make_unique<DfltPropValueDesc>());
  DeclarePlain(def, g + 49, 0, 100, 50, 2, name(S::kTriggerSeqDuration::Get()),
               std::make_unique<DfltPropValueDesc>());
  DeclarePlain(def, g + 51, 0, 65535, 9509, 1, name(S::kTriggerSeqPattern::Get()),
               std::make_unique<BinaryPropValueDesc>(16));

  ListInSection(kAllFiltersSection, g + 12, 0);
  DeclarePlain(def, g + 12, 0, 13, 0, 0, name(S::kFilterLayout::Get()),
               Enum(TableList(kFilterLayoutValues::kEntries)));
  ListInSection(kAllFiltersSection, g + 13, 4);
  DeclareModulatable(def, g + 13, b1, b2, 7, 0, 1, 0, name(S::kDistortionLevel::Get()), Percent());
  ListInSection(kAllFiltersSection, g + 14, 3);
  DeclareModulatable(def, g + 14, b1, b2, 8, 0, 1, 0.5f, name(S::kFilterMix::Get()), Percent());

  DeclarePlain(def, EffectsSectionID + 40, 0, 5, 4, 0, name(S::kFXLayout::Get()),
               Enum(TableList(kFXLayoutValues::kEntries)));
}

void Def::BuildMixerTree(XMLSettingsIO::GroupNode& parent) const {
  constexpr PropertyID g = GlobalSectionID;
  const auto modulated = [](PropertyID id, int32_t block, const char16_t* name) {
    return BuildModulatorGroup(id, GlobalSubIDBase1 + 16 * block, GlobalSubIDBase2 + 16 * block,
                               name);
  };
  auto mixer = std::make_unique<XMLSettingsIO::GroupNode>("Mixer", 0);
  mixer->AddNode(EnumElement(g + 15, "StereoMode", {"Mono", "Stereo"}));
  mixer->AddNode(modulated(g + 4, 0, u"Osc1Osc2RingMod"));
  mixer->AddNode(modulated(g + 5, 1, u"Osc1Osc2RingModPan"));
  mixer->AddNode(modulated(g + 6, 2, u"FundamentalBlend"));
  mixer->AddNode(modulated(g + 7, 3, u"Volume"));
  mixer->AddNode(modulated(g + 8, 4, u"AudioBusGain"));
  mixer->AddNode(modulated(g + 10, 5, u"AudioBusPan"));
  mixer->AddNode(EnumElement(g + 9, "BusEnable", {"Disabled", "Enabled"}));
  mixer->AddNode(modulated(g + 11, 6, u"VelocitySensitivity"));
  parent.AddNode(std::move(mixer));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

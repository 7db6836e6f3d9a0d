// The six LFOs.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "ModulatableProperties.h"
#include "NoteValues.h"
#include "Randomization.h"
#include "SectionBuilders.h"
#include "SynthValueDescriptors.h"
#include "qz7/patches/ParameterDescriptor.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;

namespace {

constexpr int32_t kLFOCount = 6;
constexpr float kPhaseRandom = 360.0f;
constexpr float kPhaseFreeRunning = 361.0f;

}  // namespace

void Def::BuildLFOProperties() {
  using namespace LocalizedStrings;
  namespace S = kSettingNames;
  for (int32_t n = 0; n < kLFOCount; ++n) {
    const int32_t section = kAllLFOsSection + 1 + n;
    const PropertyID p = LFOParamIDBase(n);
    const PropertyID e = LFOSubIDBase1(n);
    const PropertyID v = LFOSubIDBase2(n);
    const int32_t number = n + 1;
    // Declaration order; the mono switch is in no list.
    const struct {
      int32_t k, mode;
    } listed[] = {{6, 0}, {7, 4}, {8, 4}, {1, kRandomizeExcluded}, {2, 0}, {3, 0}, {0, 0}, {4, 0}};
    for (const auto& l : listed) ListInSection(section, p + l.k, l.mode);

    DeclareModulatable(*this, p + 6, e, v, 1, 0.0001f, 25, 1,
                       NumberedName(S::kLFORate::Get(), number),
                       Formatted("%.4f", &kSettingValueFormats::kHertz::Get(), 1.0f));
    DeclareModulatable(*this, p + 7, e, v, 2, 0, 5000, 0, NumberedName(S::kLFODelay::Get(), number),
                       std::make_unique<MilliSecPropValueDesc>());
    DeclareModulatable(*this, p + 8, e, v, 3, 0, 5000, 0,
                       NumberedName(S::kLFORampTime::Get(), number),
                       std::make_unique<MilliSecPropValueDesc>());
    DeclarePlain(*this, p + 1, 0, 2, 0, 0, NumberedName(S::kLFOSyncMode::Get(), number),
                 Enum(TableList(kLFOSyncModeValues::kEntries)));
    DeclarePlain(*this, p + 2, 1, 34, 25, 0, NumberedName(S::kLFOMensuralPeriod::Get(), number),
                 Enum(LongNoteValues(kLongNoteValueCount), 1));
    DeclareModulatable(*this, p + 3, e, v, 0, 0, 1, 0.5f, NumberedName(S::kLFOSym::Get(), number),
                       Percent());
    DeclarePlain(*this, p + 0, 0, 5, 0, 0, NumberedName(S::kLFOWaveform::Get(), number),
                 Enum(TableList(kLFOWaveValues::kEntries)));
    DeclarePlain(*this, p + 4, 0, 361, 0, 1, NumberedName(S::kLFOPhase::Get(), number),
                 std::make_unique<LabelledPropValueDesc>(
                     "%0.0f", kSettingValueFormats::kDegrees::Get().GetText(),
                     std::vector<LabelledPropValueDesc::Label>{
                         {kPhaseRandom, kLFOPhaseValues::kRandom::Get().GetText()},
                         {kPhaseFreeRunning, kLFOPhaseValues::kFreeRunning::Get().GetText()}}));
    DeclarePlain(*this, p + 5, 0, 1, 0, 0, NumberedName(S::kLFOMono::Get(), number),
                 Enum(TableList(kPolyphonyValues::kEntries)));
  }
}

void Def::BuildLFOTree(XMLSettingsIO::GroupNode& parent) const {
  using namespace XMLSettingsIO;
  auto lfos = std::make_unique<GroupNode>("LFOs");
  for (int32_t n = 0; n < kLFOCount; ++n) {
    const PropertyID p = LFOParamIDBase(n);
    const PropertyID e = LFOSubIDBase1(n);
    const PropertyID v = LFOSubIDBase2(n);
    auto lfo = std::make_unique<GroupNode>("LFO");
    lfo->AddNode(BuildModulatorGroup(p + 6, e + 16, v + 16, u"Rate"));
    lfo->AddNode(EnumElement(p + 1, "SyncMode", {"Unsynced", "RateSynced", "RateAndPhaseSynced"}));
    lfo->AddNode(EnumElement(p + 2, "TempoPeriod", LongNoteValueXMLNames(), 1));
    lfo->AddNode(BuildModulatorGroup(p + 3, e, v, u"Symmetry"));
    lfo->AddNode(EnumElement(
        p, "Waveform",
        {"Sine", "Sawtooth", "Rectangle", "SampleAndHold", "SampleAndRamp", "RandomWalk"}));
    lfo->AddNode(std::make_unique<EntityParameterNode>(
        p + 4, std::make_unique<SpecialValuesParamDesc>(
                   std::vector<SpecialValuesParamDesc::Special>{{kPhaseRandom, "Random"},
                                                                {kPhaseFreeRunning, "FreeRunning"}},
                   "Phase")));
    lfo->AddNode(EnumElement(p + 5, "Mono", {"mono", "polyphonic"}));
    lfo->AddNode(BuildModulatorGroup(p + 7, e + 32, v + 32, u"Delay"));
    lfo->AddNode(BuildModulatorGroup(p + 8, e + 48, v + 48, u"RampTime"));
    lfos->AddNode(std::move(lfo));
  }
  parent.AddNode(std::move(lfos));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

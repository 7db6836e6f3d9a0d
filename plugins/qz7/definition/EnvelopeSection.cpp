// The four envelopes, and the tree group that also holds the trigger sequencer.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "ModulatableProperties.h"
#include "Randomization.h"
#include "SectionBuilders.h"
#include "SynthValueDescriptors.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;

namespace {

constexpr int32_t kEnvelopeCount = 4;
constexpr float kLongestTime = 20000.0f;  // milliseconds

}  // namespace

void Def::BuildEnvelopeProperties() {
  namespace S = LocalizedStrings::kSettingNames;
  namespace T = LocalizedStrings::kEnvTrigModeValues;
  for (int32_t n = 0; n < kEnvelopeCount; ++n) {
    const int32_t section = kAllEnvelopesSection + 1 + n;
    const PropertyID p = EnvelopeParamIDBase(n);
    const PropertyID e = EnvelopeSubIDBase1(n);
    const PropertyID v = EnvelopeSubIDBase2(n);
    const int32_t modes[] = {n == 0 ? kRandomizeExcluded | 4 : 4, 4, 4, 0, 3, 4};
    for (int32_t k = 1; k <= 6; ++k) ListInSection(section, p + k, modes[k - 1]);
    const auto time = [] { return std::make_unique<MilliSecPropValueDesc>(); };
    DeclareModulatable(*this, p + 1, e, v, 0, 0, kLongestTime, 0,
                       NumberedName(S::kEnvDelay::Get(), n + 1), time());
    DeclareModulatable(*this, p + 2, e, v, 1, 0, kLongestTime, 100,
                       NumberedName(S::kAttack::Get(), n + 1), time());
    DeclareModulatable(*this, p + 3, e, v, 2, 0, kLongestTime, 100,
                       NumberedName(S::kDecay::Get(), n + 1), time());
    DeclareModulatable(*this, p + 4, e, v, 3, 0, 1, 0.5f,
                       NumberedName(S::kSustainLevel::Get(), n + 1),
                       Formatted("%0.2f", nullptr, 1.0f));
    DeclareModulatable(*this, p + 5, e, v, 4, -kLongestTime, kLongestTime, 0,
                       NumberedName(S::kHold::Get(), n + 1), std::make_unique<HoldPropValueDesc>());
    DeclareModulatable(*this, p + 6, e, v, 5, 0, kLongestTime, 200,
                       NumberedName(S::kRelease::Get(), n + 1), time());
    // The first envelope cannot follow the trigger sequencer.
    auto triggers = TableList(T::kEntries);
    if (n == 0) triggers.pop_back();
    const float lastTrigger = static_cast<float>(triggers.size() - 1);
    DeclarePlain(*this, p, 0, lastTrigger, 0, 0, NumberedName(S::kTriggerMode::Get(), n + 1),
                 Enum(std::move(triggers)));
  }
}

void Def::BuildEnvelopeTree(XMLSettingsIO::GroupNode& parent) const {
  using XMLSettingsIO::GroupNode;
  auto envelopes = std::make_unique<GroupNode>("Envelopes");
  const char16_t* names[] = {u"Delay", u"Attack", u"Decay", u"SustainLevel", u"Hold", u"Release"};
  for (int32_t n = 0; n < kEnvelopeCount; ++n) {
    const PropertyID p = EnvelopeParamIDBase(n);
    const PropertyID e = EnvelopeSubIDBase1(n);
    const PropertyID v = EnvelopeSubIDBase2(n);
    auto envelope = std::make_unique<GroupNode>("Envelope");
    for (int32_t i = 0; i < 6; ++i) {
      envelope->AddNode(BuildModulatorGroup(p + 1 + i, e + 16 * i, v + 16 * i, names[i]));
    }
    envelope->AddNode(
        EnumElement(p, "TriggerMode",
                    {"poly", "poly on release", "mono", "mono retrigger", "on", "sequenced"}));
    envelopes->AddNode(std::move(envelope));
  }
  auto sequencer = std::make_unique<GroupNode>("TriggerSequencer");
  sequencer->AddNode(SpeedElement(GlobalSectionID + 47));
  sequencer->AddNode(PlainElement(GlobalSectionID + 48, "Swing"));
  sequencer->AddNode(PlainElement(GlobalSectionID + 49, "Duration"));
  sequencer->AddNode(PlainElement(GlobalSectionID + 50, "Length"));
  sequencer->AddNode(BitsElement(GlobalSectionID + 51, "Pattern", 16));
  envelopes->AddNode(std::move(sequencer));
  parent.AddNode(std::move(envelopes));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

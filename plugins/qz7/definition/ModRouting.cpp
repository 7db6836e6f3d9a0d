// The 16 modulation-routing entries and the ramps' patch elements.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "Randomization.h"
#include "SectionBuilders.h"
#include "qz7/model/PropertyValueDescriptor.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;

namespace {

constexpr int32_t kRoutingCount = 16;
constexpr int32_t kRampCount = 8;
constexpr int32_t kRoutingSection = 20;
constexpr int32_t kSourceNameCount = 30;  // "None" to "Invert"
constexpr int32_t kFirstSource = -1;

constexpr int32_t kDefaultSources[kRoutingCount] = {0,  4,  6,  8,  9,  10, 11, 12,
                                                    13, 14, 15, 16, 17, 18, 0,  0};

// Value -1 first, as patch documents name the sources and shapers.
const std::vector<std::string>& SourceXMLNames() {
  static const std::vector<std::string> names = {"None",
                                                 "OnVelocity",
                                                 "OffVelocity",
                                                 "Pitch",
                                                 "PitchBend",
                                                 "Controller",
                                                 "PolyPressure",
                                                 "MonoPressure",
                                                 "Random",
                                                 "LFO1",
                                                 "LFO2",
                                                 "LFO3",
                                                 "LFO4",
                                                 "LFO5",
                                                 "LFO6",
                                                 "Env1",
                                                 "Env2",
                                                 "Env3",
                                                 "Env4",
                                                 "Ramp1",
                                                 "Ramp2",
                                                 "Ramp3",
                                                 "Ramp4",
                                                 "Ramp5",
                                                 "Ramp6",
                                                 "Ramp7",
                                                 "Ramp8",
                                                 "PatternSequencer",
                                                 "EnvelopeFollower",
                                                 "Invert",
                                                 "Transform",
                                                 "Quantizer",
                                                 "Lag",
                                                 "SampleAndHold"};
  return names;
}

}  // namespace

// Free controls for the host to automate; no slots, no section, left alone by the randomizer.
void Def::AddRampProperties() {
  for (int32_t n = 0; n < kRampCount; ++n) {
    DeclarePlain(*this, ModDestParamIDBase(n), 0, 1, 0, 2,
                 NumberedName(LocalizedStrings::kSettingNames::kRamp::Get(), n + 1),
                 Formatted("%0.2f", nullptr, 1.0f));
  }
}

void Def::BuildModRoutingProperties() {
  namespace S = LocalizedStrings::kSettingNames;
  const auto shapers = TableList(LocalizedStrings::kModSourceValues::kEntries);
  const LocalStrList sources(shapers.begin(), shapers.begin() + kSourceNameCount);
  for (int32_t n = 0; n < kRoutingCount; ++n) {
    const PropertyID base = ModSourceParamIDBase(n);
    for (int32_t k = 0; k < 4; ++k) ListInSection(kRoutingSection, base + k, kRandomizeExcluded);
    DeclarePlain(*this, base, kFirstSource, 27, static_cast<float>(kDefaultSources[n]), 0,
                 NumberedName(S::kModSource::Get(), n + 1), Enum(sources, kFirstSource));
    DeclarePlain(*this, base + 1, kFirstSource, 32, kFirstSource, 0,
                 NumberedName(S::kModShaper::Get(), n + 1), Enum(shapers, kFirstSource));
    DeclarePlain(*this, base + 2, 0, 79, 0, 0,
                 NumberedName(S::kSourceControllerNumber::Get(), n + 1),
                 std::make_unique<MidiControllerPropValueDesc>());
    DeclarePlain(*this, base + 3, 0, 79, 0, 0,
                 NumberedName(S::kShaperControllerNumber::Get(), n + 1),
                 std::make_unique<MidiControllerPropValueDesc>());
  }
}

void Def::BuildModRoutingTree(XMLSettingsIO::GroupNode& parent) const {
  using XMLSettingsIO::GroupNode;
  const auto& all = SourceXMLNames();
  const std::vector<std::string> sources(all.begin(), all.begin() + kSourceNameCount);
  auto modulators = std::make_unique<GroupNode>("Modulators");
  for (int32_t n = 0; n < kRoutingCount; ++n) {
    const PropertyID base = ModSourceParamIDBase(n);
    auto modulator = std::make_unique<GroupNode>("Modulator");
    modulator->AddNode(EnumElement(base, "Source", sources, kFirstSource));
    modulator->AddNode(EnumElement(base + 1, "Shaper", all, kFirstSource));
    modulator->AddNode(PlainElement(base + 2, "SourceController"));
    modulator->AddNode(PlainElement(base + 3, "ShaperController"));
    modulators->AddNode(std::move(modulator));
  }
  parent.AddNode(std::move(modulators));

  auto ramps = std::make_unique<GroupNode>("Ramps");
  for (int32_t n = 0; n < kRampCount; ++n) {
    auto ramp = std::make_unique<GroupNode>("Ramp");
    ramp->AddNode(PlainElement(ModDestParamIDBase(n), "Ramp"));
    ramps->AddNode(std::move(ramp));
  }
  parent.AddNode(std::move(ramps));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

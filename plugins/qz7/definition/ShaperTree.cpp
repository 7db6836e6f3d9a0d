// Where patch documents keep the shapers and single modulation sources of the global section.
#include <string>

#include "AnalogSynthDef.h"
#include "SectionBuilders.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;

void Def::BuildShaperTree(XMLSettingsIO::GroupNode& parent) const {
  using namespace XMLSettingsIO;
  constexpr PropertyID g = GlobalSectionID;
  auto shapers = std::make_unique<GroupNode>("Shapers");

  auto transform = std::make_unique<GroupNode>("Transform");
  transform->AddNode(PlainElement(g + 16, "Transform1"));
  transform->AddNode(PlainElement(g + 17, "Transform2"));
  shapers->AddNode(std::move(transform));

  auto quantizer = std::make_unique<GroupNode>("Quantizer");
  quantizer->AddNode(BitsElement(g + 42, "Pitches", 12));
  quantizer->AddNode(PlainElement(g + 43, "Range"));
  quantizer->AddNode(EnumElement(g + 44, "Mode", {"Nearest", "Even"}));
  shapers->AddNode(std::move(quantizer));

  auto lag = std::make_unique<GroupNode>("Lag");
  lag->AddNode(PlainElement(g + 21, "AttackTime"));
  lag->AddNode(PlainElement(g + 22, "ReleaseTime"));
  shapers->AddNode(std::move(lag));

  auto follower = std::make_unique<GroupNode>("EnvelopeFollower");
  follower->AddNode(PlainElement(g + 45, "AttackTime"));
  follower->AddNode(PlainElement(g + 46, "ReleaseTime"));
  shapers->AddNode(std::move(follower));

  // Note values up to the whole note.
  const auto& noteNames = LongNoteValueXMLNames();
  auto sampleAndHold = std::make_unique<GroupNode>("SampleAndHold");
  sampleAndHold->AddNode(PlainElement(g + 18, "Rate"));
  sampleAndHold->AddNode(
      EnumElement(g + 19, "MensuralRate",
                  std::vector<std::string>(noteNames.begin(), noteNames.begin() + 25), 1));
  sampleAndHold->AddNode(EnumElement(g + 20, "SyncMode", {"Unsynced", "Synced"}));
  shapers->AddNode(std::move(sampleAndHold));

  auto sequencer = std::make_unique<GroupNode>("PatternSeq");
  sequencer->AddNode(SpeedElement(g + 23));
  sequencer->AddNode(PlainElement(g + 24, "Swing"));
  sequencer->AddNode(PlainElement(g + 25, "Length"));
  for (int32_t k = 1; k <= 16; ++k) {
    auto step = std::make_unique<GroupNode>("Step" + std::to_string(k));
    step->AddParameter(std::make_unique<AttributeParameterNode>(
        g + 25 + k, std::make_unique<DfltParamDesc>("Level")));
    sequencer->AddNode(std::move(step));
  }
  shapers->AddNode(std::move(sequencer));
  parent.AddNode(std::move(shapers));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

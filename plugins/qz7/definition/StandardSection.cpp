// The play-mode settings every sound has: polyphony and unison, note gate, pitch-bend ranges,
// mono and legato play, portamento, channel tuning, and the arpeggiator.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "NoteValues.h"
#include "SectionBuilders.h"
#include "core/text/UtfConvert.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;

namespace {

constexpr PropertyID kFineTuning = 0x40000001;    // registered parameter 1
constexpr PropertyID kCoarseTuning = 0x40000002;  // registered parameter 2

std::unique_ptr<PropertyValueDescriptor> Format(const LocalizedStrings::LocalStr& format,
                                                const LocalizedStrings::LocalStr* unit,
                                                float scale) {
  return std::make_unique<FormattedPropValueDesc>(ToUtf8(format.GetText()),
                                                  unit ? unit->GetText() : WideString(), scale);
}

}  // namespace

void Def::AddStandardProperties() {
  using namespace LocalizedStrings;
  namespace S = kStandardSettingNames;
  namespace R = kRegisteredParameterNames;
  const auto* percent = &kSettingValueFormats::kPercent::Get();
  const auto plain = [] { return std::make_unique<DfltPropValueDesc>(); };
  auto& def = *this;

  DeclarePlain(def, 0, 1, 256, 256, 1, S::kPolyphony::Get().GetText(), plain());
  DeclarePlain(def, 14, 1, 256, 1, 1, S::kVoiceMultiplier::Get().GetText(), plain());
  DeclarePlain(def, 1, 1, 256, 256, 1, S::kUnisonPolyphony::Get().GetText(), plain());
  DeclarePlain(def, 2, 0, 2, 2, 0, S::kUnisonDetuningMode::Get().GetText(),
               Enum(TableList(kUnisonDetuningModeValues::kEntries)));
  DeclarePlain(
      def, 3, 0, 5, 0, 1, S::kLinearUnisonDetuning::Get().GetText(),
      Format(S::kLinearUnisonDetuningFormat::Get(), &S::kLinearUnisonDetuningUnits::Get(), 1.0f));
  DeclarePlain(
      def, 4, 0, 50, 0, 1, S::kLogUnisonDetuning::Get().GetText(),
      Format(S::kLogUnisonDetuningFormat::Get(), &S::kLogUnisonDetuningUnits::Get(), 1.0f));
  DeclarePlain(def, 5, -144, -60, -96, 2, S::kNoteGateThreshold::Get().GetText(),
               Format(S::kNoteGateThresholdFormat::Get(), nullptr, 1.0f));
  DeclarePlain(def, 7, 0, 4800, 100, 1, S::kLowerPitchBendRange::Get().GetText(),
               Format(S::kPitchBendRangeFormat::Get(), nullptr, 1.0f));
  DeclarePlain(def, 8, 0, 4800, 100, 1, S::kUpperPitchBendRange::Get().GetText(),
               Format(S::kPitchBendRangeFormat::Get(), nullptr, 1.0f));
  DeclarePlain(def, kCoarseTuning, -64, 64, 0, 2, R::kCoarseChannelTuning::Get().GetText(),
               Format(R::kCoarseChannelTuningFormat::Get(), nullptr, 1.0f));
  DeclarePlain(def, kFineTuning, -100, 100, 0, 2, R::kFineChannelTuning::Get().GetText(),
               Format(R::kFineChannelTuningFormat::Get(), nullptr, 1.0f));
  DeclarePlain(def, 9, 0, 1, 1, 0, S::kPolyMode::Get().GetText(),
               Enum(TableList(kPolyModeValues::kEntries)));
  DeclarePlain(def, 10, 0, 1, 0, 0, S::kLegatoMode::Get().GetText(),
               Enum(TableList(kLegatoModeValues::kEntries)));
  DeclarePlain(def, 11, 0, 1, 0, 0, S::kPortamentoOn::Get().GetText(),
               Enum(TableList(kPortamentoOnValues::kEntries)));
  DeclarePlain(def, 12, 0, 1, 0, 0, S::kPortamentoMode::Get().GetText(),
               Enum(TableList(kPortamentoModeValues::kEntries)));
  DeclarePlain(def, 13, 0, 1, 0, 2, S::kPortamentoTime::Get().GetText(),
               Format(S::kPercentFormat::Get(), percent, 100.0f));
  DeclarePlain(def, 15, 0, 1, 0, 0, S::kArpeggiatorEnable::Get().GetText(),
               Enum(TableList(kArpeggiatorEnableValues::kEntries)));
  DeclarePlain(def, 16, 1, 65535, 0xDDDD, 1, S::kArpeggiatorPattern::Get().GetText(),
               std::make_unique<BinaryPropValueDesc>(16));
  DeclarePlain(def, 17, 1, 16, 16, 1, S::kArpeggiatorLength::Get().GetText(), plain());
  DeclarePlain(def, 18, 0, 23, 12, 0, S::kArpeggiatorSpeed::Get().GetText(),
               Enum(ShortNoteValues()));
  DeclarePlain(def, 19, -150, 150, 0, 2, S::kArpeggiatorSwing::Get().GetText(),
               Format(S::kPercentFormat::Get(), percent, 1.0f));
  DeclarePlain(def, 20, 1, 100, 100, 2, S::kArpeggiatorDuration::Get().GetText(),
               Format(S::kPercentFormat::Get(), percent, 1.0f));
  DeclarePlain(def, 21, 0, 3, 0, 1, S::kArpeggiatorRange::Get().GetText(),
               Enum(TableList(kArpeggiatorRangeValues::kEntries)));
  DeclarePlain(def, 22, 0, 3, 0, 0, S::kArpeggiatorDirection::Get().GetText(),
               Enum(TableList(kArpeggiatorDirectionValues::kEntries)));
  DeclarePlain(def, 23, 0, 1, 0, 0, S::kArpeggiatorHold::Get().GetText(),
               Enum(TableList(kArpeggiatorEnableValues::kEntries)));
}

void Def::AddStandardSettingsGroup(XMLSettingsIO::GroupNode& parent) const {
  using XMLSettingsIO::GroupNode;
  const std::vector<std::string> onOff = {"Off", "On"};
  auto standard = std::make_unique<GroupNode>("Standard");
  standard->AddNode(PlainElement(0, "Polyphony"));
  standard->AddNode(PlainElement(14, "UnisonMultiplier"));
  standard->AddNode(PlainElement(1, "UnisonPolyphony"));
  standard->AddNode(EnumElement(2, "UnisonDetuningMode", {"None", "linear", "log"}));
  const struct {
    PropertyID id;
    const char* name;
  } numbers[] = {{3, "LinearUnisonDetuning"},
                 {4, "LogUnisonDetuning"},
                 {5, "NoteGateThreshold"},
                 {7, "LowerPitchBendRange"},
                 {8, "UpperPitchBendRange"},
                 {9, "PolyMode"},
                 {10, "LegatoMode"},
                 {11, "PortamentoOn"},
                 {12, "PortamentoMode"},
                 {13, "PortamentoTime"},
                 {kCoarseTuning, "CoarseChannelTuning"},
                 {kFineTuning, "FineChannelTuning"}};
  for (const auto& n : numbers) standard->AddNode(PlainElement(n.id, n.name));

  auto arpeggiator = std::make_unique<GroupNode>("Arpeggiator");
  arpeggiator->AddNode(EnumElement(15, "Enable", onOff));
  arpeggiator->AddNode(BitsElement(16, "Pattern", 16));
  arpeggiator->AddNode(PlainElement(17, "PatternLength"));
  arpeggiator->AddNode(SpeedElement(18));
  arpeggiator->AddNode(PlainElement(19, "Swing"));
  arpeggiator->AddNode(PlainElement(20, "Duration"));
  arpeggiator->AddNode(PlainElement(21, "Range"));
  arpeggiator->AddNode(EnumElement(22, "Direction", {"Up", "Down", "UpDown", "AsPlayed"}));
  arpeggiator->AddNode(EnumElement(23, "Hold", onOff));
  standard->AddNode(std::move(arpeggiator));
  parent.AddNode(std::move(standard));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

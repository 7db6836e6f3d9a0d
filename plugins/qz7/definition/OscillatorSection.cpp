// The three oscillators and their patch group, whose wavetable setting is saved by file name.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "ModulatableProperties.h"
#include "Randomization.h"
#include "SectionBuilders.h"
#include "SynthValueDescriptors.h"
#include "core/module/ModuleGlobals.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"

namespace VEXA_QXR_Lumora {

namespace XMLSettingsIO {

namespace {

std::vector<std::string> WavetableFileNames(const MultiResWavetableMgr* tables) {
  std::vector<std::string> names;
  for (int32_t i = 0; tables && i < tables->GetCount(); ++i) {
    names.push_back(
        VexaPluginFramework::ToFileSystemNarrow(tables->GetEntry(i).name + u".wavetable"));
  }
  return names;
}

}  // namespace

WavetableParamDesc::WavetableParamDesc(const MultiResWavetableMgr* tables)
    : ParameterDescriptor("Wavetable"), fNames("Wavetable", WavetableFileNames(tables), 0) {}

void WavetableParamDesc::Format(const SoundSettings& settings, float value,
                                std::string& text) const {
  fNames.Format(settings, value, text);
}

float WavetableParamDesc::Parse(const SoundSettings& settings, const std::string& text) const {
  // Names with a double arrow were saved with an ASCII stand-in for it.
  static const std::string kStandIn = "<->";
  const auto at = text.find(kStandIn);
  if (at == std::string::npos) return fNames.Parse(settings, text);
  std::string name = text;
  name.replace(at, kStandIn.size(), "\xE2\x86\x94");
  return fNames.Parse(settings, name);
}

}  // namespace XMLSettingsIO

namespace AnalogSynth {

using namespace Builders;

namespace {

constexpr int32_t kOscillatorCount = 3;

}  // namespace

void Def::AddOscillatorProperties() {
  using namespace LocalizedStrings;
  namespace S = kSettingNames;
  auto& def = *this;
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    const PropertyID k = OscillatorParamIDBase(n);
    const PropertyID e = OscillatorSubIDBase1(n);
    const PropertyID v = OscillatorSubIDBase2(n);
    const auto name = [n](const LocalStr& key) { return NumberedName(key, n + 1); };
    const bool third = n == 2;

    const struct {
      int32_t offset, mode;
    } listed[] = {{1, 0}, {2, kRandomizeExcluded}, {3, 0}, {4, 4}, {5, 0}, {6, 0}, {7, 3}};
    for (const auto& l : listed) ListInSection(n + 1, k + l.offset, l.mode);

    DeclarePlain(def, k + 8, 0, 1, 0, 0, name(S::kOscEnable::Get()),
                 Enum(TableList(kOscEnableValues::kEntries)));
    DeclarePlain(def, k + 0, 0, 8, 0, 0, name(S::kOscWaveform::Get()),
                 Enum(TableList(kOscWaveValues::kEntries)));
    DeclarePlain(def, k + 9, 0, 255, 0, 1, name(S::kOscWavetable::Get()),
                 std::make_unique<DfltPropValueDesc>());
    DeclareModulatable(def, k + 1, e, v, 0, 0, 1, 0, name(S::kOscWaveNumber::Get()),
                       Formatted("%0.3f", nullptr, 1.0f));
    if (third) {
      DeclareModulatable(def, k + 2, e, v, 1, -2, 2, 1, name(S::kOscKeyFollow::Get()), Percent());
    } else {
      DeclarePlain(def, k + 2, 0, 1, 1, 0, name(S::kOscKeyFollow::Get()),
                   Enum(TableList(kOscKeyFollowValues::kEntries)));
    }
    DeclareModulatable(def, k + 3, e, v, 2, third ? -19200 : -6000, 8400, 0,
                       name(S::kOscPitch::Get()), std::make_unique<OscPitchPropValueDesc>(n));
    DeclareModulatable(def, k + 4, e, v, 3, 0, 1, 0, name(S::kOscFM::Get()), Percent());
    DeclareModulatable(def, k + 5, e, v, 4, 0, 1, 0.5f, name(S::kOscSym::Get()), Percent());
    DeclareModulatable(def, k + 6, e, v, 5, 0, 1, n == 0 ? 1.0f : 0.0f, name(S::kOscGain::Get()),
                       Formatted("%0.2f", nullptr, 1.0f));
    DeclareModulatable(def, k + 7, e, v, 6, 0, 1, 0.5f, name(S::kOscPan::Get()),
                       std::make_unique<PanPropValueDesc>());
  }
}

void Def::AddOscillatorSettingsGroup(XMLSettingsIO::GroupNode& parent) const {
  using namespace XMLSettingsIO;
  auto oscillators = std::make_unique<GroupNode>("Oscillators");
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    const PropertyID k = OscillatorParamIDBase(n);
    const PropertyID e = OscillatorSubIDBase1(n);
    const PropertyID v = OscillatorSubIDBase2(n);
    auto oscillator = std::make_unique<GroupNode>("Oscillator");
    oscillator->AddNode(EnumElement(k + 8, "Enable", {"Off", "On"}));
    oscillator->AddNode(
        EnumElement(k + 0, "Waveform",
                    {"Sine", "Sawtooth", "Rectangle", "DigitalSawtooth", "DigitalRectangle",
                     "WhiteNoise", "PinkNoise", "WaveTable", "BLWavetable"}));
    oscillator->AddNode(std::make_unique<EntityParameterNode>(
        k + 9, std::make_unique<WavetableParamDesc>(fWavetables.get())));
    oscillator->AddNode(BuildModulatorGroup(k + 1, e, v, u"WavetableIndex"));
    oscillator->AddNode(n == 2 ? BuildModulatorGroup(k + 2, e + 16, v + 16, u"Key-Follow")
                               : BuildPlainParameterGroup(k + 2, u"Key-Follow"));
    const struct {
      int32_t offset;
      const char16_t* name;
    } modulated[] = {{3, u"PitchOffset"}, {4, u"FM"}, {5, u"Symmetry"}, {6, u"Gain"}, {7, u"Pan"}};
    for (const auto& m : modulated) {
      const int32_t block = 16 * (m.offset - 1);
      oscillator->AddNode(BuildModulatorGroup(k + m.offset, e + block, v + block, m.name));
    }
    oscillators->AddNode(std::move(oscillator));
  }
  constexpr PropertyID g = GlobalSectionID;
  oscillators->AddNode(EnumElement(g + 2, "OscAnalogDriftMode", {"off", "analog"}));
  oscillators->AddNode(PlainElement(g + 1, "Embiggening"));
  oscillators->AddNode(EnumElement(g + 3, "Osc2Sync", {"unsynched", "synched"}));
  oscillators->AddNode(EnumElement(g + 0, "PitchBendMode", {"Normal", "HeldNotesOnly"}));
  parent.AddNode(std::move(oscillators));
}

}  // namespace AnalogSynth
}  // namespace VEXA_QXR_Lumora

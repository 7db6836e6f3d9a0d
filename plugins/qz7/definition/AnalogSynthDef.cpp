#include "qz7/definition/AnalogSynthDef.h"

#include <stdexcept>

#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/engine/voice/StereoProc.h"
#include "qz7/patches/SoundFactory.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

Def::Def(FSBundle bundle, bool useUserPatchFolder)
    : SoundDef(std::move(bundle), u"QZ7", false, useUserPatchFolder),
      fSettingsTree(std::make_unique<XMLSettingsIO::XMLSettings>()) {
  ScanWavetables();
  AddProperties();
  BuildSettingsTree();
  LoadPatches();
}

Def::~Def() = default;

Def& Def::Register(FSBundle bundle) {
  auto& factory = SoundFactory::Get();
  if (!factory.FindSoundDef(kSoundCode)) {
    factory.Register(std::make_unique<Def>(std::move(bundle)));
  }
  auto* definition = dynamic_cast<Def*>(factory.FindSoundDef(kSoundCode));
  if (!definition) throw std::logic_error("another definition holds the synth's type code");
  return *definition;
}

VEXA_QXR_Lumora::Sound* Def::MakeSound(System* system, SoundOwner* owner, int32_t mode) {
  return new AnalogSynth::Sound(system, owner, this, mode);
}

// The processor reads its rates, tempo and tuning from the system: without one there is none
// (the sound then plays silence).
SoundProcessor* Def::MakeProcessor(System* system, SoundOwner*, VEXA_QXR_Lumora::Sound*, int32_t,
                                   int32_t) {
  if (system == nullptr) return nullptr;
  return new StereoProc(system, GetWavetableMgr());
}

void Def::RandomizeAll(SoundValues& sound, float amount) const {
  VEXA_QXR_Lumora::RandomizeAll(*this, sound, amount);
}

void Def::CopyToSiblingSections(SoundValues& sound, int32_t section, PropertyID id) const {
  VEXA_QXR_Lumora::CopyToSiblingSections(sound, section, id);
}

void Def::AddProperties() {
  AddStandardProperties();
  AddOscillatorProperties();
  BuildGlobalProperties();
  BuildFilterProperties();
  BuildEnvelopeProperties();
  BuildLFOProperties();
  AddRampProperties();
  BuildModRoutingProperties();
  BuildEffect1Properties();
  BuildFlangerProperties();
  AddPhaserProperties();
  BuildEffect2Properties();
  AddReverbProperties();
  AddPatternGateProperties();
}

void Def::BuildSettingsTree() {
  using XMLSettingsIO::GroupNode;
  auto root = std::make_unique<GroupNode>("Settings");
  AddStandardSettingsGroup(*root);
  auto synth = std::make_unique<GroupNode>("QZ7");
  AddOscillatorSettingsGroup(*synth);
  BuildMixerTree(*synth);
  BuildFilterTree(*synth);
  BuildEnvelopeTree(*synth);
  BuildLFOTree(*synth);
  BuildEffectsTree(*synth);
  BuildModRoutingTree(*synth);
  BuildShaperTree(*synth);
  root->AddNode(std::move(synth));
  fSettingsTree->SetRoot(std::move(root));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

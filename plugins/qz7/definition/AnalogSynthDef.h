#pragma once
// QZ7's one sound definition: while it is constructed it declares every property of the synth
// and builds the patch settings tree that maps them to patch documents.
#include <cstdint>
#include <memory>

#include "core/bundle/FSBundle.h"
#include "qz7/patches/ParameterDescriptor.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundSettings.h"
#include "qz7/patches/XMLSettings.h"

namespace VEXA_QXR_Lumora {

class SoundValues;
class MultiResWavetableMgr;

namespace XMLSettingsIO {

// An oscillator's wavetable, saved by file name: value i is entry i of the wavetable list
// followed by ".wavetable". A name saved with "<->" finds the file named with a double arrow.
class WavetableParamDesc : public ParameterDescriptor {
 public:
  explicit WavetableParamDesc(const MultiResWavetableMgr* tables);
  void Format(const SoundSettings& settings, float value, std::string& text) const override;
  float Parse(const SoundSettings& settings, const std::string& text) const override;

 private:
  EnumParamDesc fNames;
};

}  // namespace XMLSettingsIO

namespace AnalogSynth {

// The synth's value set.
class Settings final : public SoundSettings {
 public:
  using SoundSettings::SoundSettings;
  std::unique_ptr<SoundSettings> Clone() const override {
    return std::make_unique<Settings>(*this);
  }
  void OnPrepare() override {}
  void OnUnprepare() override {}
};

class Def : public SoundDef {
 public:
  static constexpr int32_t kSoundCode = 0x414E4C47;  // "ANLG"

  explicit Def(FSBundle bundle, bool useUserPatchFolder = true);
  ~Def() override;

  // The definition registered in the process's sound factory under "ANLG", registered first
  // when there is none.
  static Def& Register(FSBundle bundle);

  bool SupportsChannelCount(int32_t count) const override { return count == 1 || count == 2; }
  bool SupportsOutputMode(int32_t mode) const override { return mode == 0 || mode == 1; }
  int32_t GetTypeCode() const override { return kSoundCode; }
  SoundSettings* MakeSettings(int32_t tag) override { return new Settings(*this, tag); }
  // The sound, and its voice processor.
  VEXA_QXR_Lumora::Sound* MakeSound(System* system, SoundOwner* owner, int32_t mode) override;
  SoundProcessor* MakeProcessor(System* system, SoundOwner* owner, VEXA_QXR_Lumora::Sound* sound,
                                int32_t mode, int32_t extra) override;
  SettingsIO::SettingsIO* GetSettingsIO() override { return fSettingsTree.get(); }
  void AcquireSharedData() override { LoadWaveData(); }
  XMLSettingsIO::XMLSettings& GetSettingsTree() const { return *fSettingsTree; }

  // Every property below 2000 moves towards a uniform draw in its range by `amount`.
  void RandomizeAll(SoundValues& sound, float amount) const;
  void CopyToSiblingSections(SoundValues& sound, int32_t section, PropertyID id) const;

  // The ".wavetable" files of the data folder's "Wavetables" folder, by name; a file whose
  // table cannot be described is left out, a missing folder gives an empty list.
  void ScanWavetables();
  // Once per process: every listed table (one that fails stays unloaded and silent for every
  // sound), then the band-limited tables from their caches in the data folder.
  void LoadWaveData();
  const MultiResWavetableMgr* GetWavetableMgr() const { return fWavetables.get(); }

  // Section builders, in the order the constructor runs them.
  void AddStandardProperties();
  void AddOscillatorProperties();
  void BuildGlobalProperties();
  void BuildFilterProperties();
  void BuildEnvelopeProperties();
  void BuildLFOProperties();
  void BuildModRoutingProperties();
  void BuildEffect1Properties();
  void BuildFlangerProperties();
  void AddRampProperties();
  void AddPhaserProperties();
  void AddReverbProperties();
  void AddPatternGateProperties();
  void BuildEffect2Properties();

  void AddStandardSettingsGroup(XMLSettingsIO::GroupNode& root) const;
  void AddOscillatorSettingsGroup(XMLSettingsIO::GroupNode& parent) const;
  void BuildMixerTree(XMLSettingsIO::GroupNode& parent) const;
  void BuildFilterTree(XMLSettingsIO::GroupNode& parent) const;
  void BuildEnvelopeTree(XMLSettingsIO::GroupNode& parent) const;
  void BuildLFOTree(XMLSettingsIO::GroupNode& parent) const;
  void BuildEffectsTree(XMLSettingsIO::GroupNode& parent) const;
  void BuildModRoutingTree(XMLSettingsIO::GroupNode& parent) const;
  void BuildShaperTree(XMLSettingsIO::GroupNode& parent) const;

 private:
  void AddProperties();
  void BuildSettingsTree();

  std::unique_ptr<MultiResWavetableMgr> fWavetables;
  std::unique_ptr<XMLSettingsIO::XMLSettings> fSettingsTree;
};

}  // namespace AnalogSynth
}  // namespace VEXA_QXR_Lumora

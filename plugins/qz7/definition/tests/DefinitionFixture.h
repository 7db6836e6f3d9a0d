#pragma once
// A definition without patches or settings, and a sound that is only its values.
#include <cstdlib>
#include <map>
#include <string>

#include "TempDir.h"
#include "qz7/definition/SoundValues.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundSettings.h"
#include "qz7/patches/XMLSettings.h"

namespace deftest {

using namespace VEXA_QXR_Lumora;

class PlainSettings final : public SoundSettings {
 public:
  using SoundSettings::SoundSettings;
  std::unique_ptr<SoundSettings> Clone() const override {
    return std::make_unique<PlainSettings>(*this);
  }
  void OnPrepare() override {}
  void OnUnprepare() override {}
};

// Patch documents hold what a derived definition puts under its settings tree's root.
class BareDef : public SoundDef {
 public:
  BareDef() : SoundDef(FSBundle(), u"QZ7", false, false) {}
  bool SupportsChannelCount(int32_t) const override { return true; }
  bool SupportsOutputMode(int32_t) const override { return true; }
  int32_t GetTypeCode() const override { return 0x414E4C47; }
  SoundSettings* MakeSettings(int32_t tag) override { return new PlainSettings(*this, tag); }
  Sound* MakeSound(System*, SoundOwner*, int32_t) override { return nullptr; }
  SoundProcessor* MakeProcessor(System*, SoundOwner*, Sound*, int32_t, int32_t) override {
    return nullptr;
  }
  SettingsIO::SettingsIO* GetSettingsIO() override { return &fIO; }

 protected:
  XMLSettingsIO::XMLSettings fIO;
};

// Values written are recorded in order; unknown values read as 0.
class ValueSound : public SoundValues {
 public:
  float GetParameterValue(PropertyID id) const override {
    auto at = values.find(id);
    return at == values.end() ? 0.0f : at->second;
  }
  void SetParameterValue(PropertyID id, float value, int32_t flags) override {
    values[id] = value;
    writes.push_back(id);
    lastFlags = flags;
  }
  float GetSettingsValue(PropertyID id) const override { return GetParameterValue(id); }
  double GetSampleRate() const override { return sampleRate; }

  std::map<PropertyID, float> values;
  std::vector<PropertyID> writes;
  int32_t lastFlags = -1;
  double sampleRate = 44100.0;
};

// Keeps the definition's patch manager away from the user's folders.
// Here a sound is nothing but its values: the access hands the values object out as the sound.
inline Sound* AsSound(ValueSound& values) { return reinterpret_cast<Sound*>(&values); }
inline const SoundValues* ValuesOf(const Sound* sound) {
  return reinterpret_cast<const ValueSound*>(sound);
}

struct AppDataScope {
  vexatest::TempDir appData{"qz7defappdata"};
  AppDataScope() { setenv("VEXA_APPDATA", appData.Path().c_str(), 1); }
};

}  // namespace deftest

#pragma once
// What the definition's editing operations and value texts need of a sound: its values by
// identifier, its patch settings and its engine's sample rate. The engine's sound implements
// it; the value descriptors reach it from the sound they are handed through SoundValuesOf.
#include <cstdint>

#include "qz7/model/PropertyID.h"

namespace VEXA_QXR_Lumora {

class Sound;

class SoundValues {
 public:
  virtual ~SoundValues() = default;
  virtual float GetParameterValue(PropertyID id) const = 0;
  virtual void SetParameterValue(PropertyID id, float value, int32_t flags) = 0;
  // The value in the sound's patch settings.
  virtual float GetSettingsValue(PropertyID id) const = 0;
  virtual double GetSampleRate() const = 0;
};

// How a Sound is seen as SoundValues; installed once by the engine before any text is made.
using SoundValuesAccess = const SoundValues* (*)(const Sound* sound);
void SetSoundValuesAccess(SoundValuesAccess access);
// Null when nothing is installed or the sound is null.
const SoundValues* SoundValuesOf(const Sound* sound);

}  // namespace VEXA_QXR_Lumora

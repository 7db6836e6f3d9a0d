#pragma once
// Randomizing a sound: one property, one section or everything, the value and optionally the
// modulation slots, blended into the current values by an amount. Each property's mode picks
// the distribution of its random numbers; bit 31 excludes it unless the request forces it.
// The numbers come from the process-wide random state that the noise sources step as well.
#include <cstdint>

#include "DefinitionHelpers.h"
#include "qz7/model/PropertyID.h"

namespace VEXA_QXR_Lumora {

class SoundDef;
class SoundValues;

inline constexpr int32_t kRandomizeExcluded = INT32_MIN;  // bit 31

// The property builders list each property once; a listed property keeps its first mode.
void SetRandomizationMode(PropertyID id, int32_t mode);
// The mode of a listed property, bit 31 alone for any other.
int32_t GetRandomizationMode(PropertyID id);

float NextUniformRandom();  // [0, 1)
float NextBellRandom();     // [0.25, 0.75), around 0.5
float NextSmallRandom();    // [0, 0.25], small values likelier
// 0 (and anything but 1-4) uniform, 1 triangular, 2 small values likelier, 3 bell, 4 small bell.
float RandomByDistribution(int32_t distribution);

// Oscillator Pitch Offset (1003, 1023, 1043) and the first slot of its switches and amounts.
bool IsOscillatorPitchProperty(PropertyID id);
// Whole octaves, then a fourth, a fifth or nothing.
float ApplyPitchRule(float cents);

void RandomizeValue(const SoundDef& definition, SoundValues& sound, PropertyID id, int32_t flags,
                    float amount);
void RandomizeModulationAmount(const SoundDef& definition, SoundValues& sound, PropertyID id);
void RandomizeProperty(const SoundDef& definition, SoundValues& sound, PropertyID id, int32_t flags,
                       float amount, bool force);
void RandomizeSection(const SoundDef& definition, SoundValues& sound, int32_t section,
                      int32_t flags, float amount);
// Every property up to 1999 uniformly, blended by `amount`; no modes, flags or pitch rule.
void RandomizeAll(const SoundDef& definition, SoundValues& sound, float amount);

}  // namespace VEXA_QXR_Lumora

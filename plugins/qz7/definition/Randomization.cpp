#include "Randomization.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ModulatableProperties.h"
#include "SoundValues.h"
#include "qz7/engine/oscillators/RandomSources.h"
#include "qz7/patches/SoundDef.h"

namespace VEXA_QXR_Lumora {

namespace {

using ModeEntry = std::pair<PropertyID, int32_t>;

std::vector<ModeEntry>& Modes() {
  static std::vector<ModeEntry> modes;
  return modes;
}

constexpr PropertyID kFilter1FM = 1205;
constexpr PropertyID kFilter2FM = 1215;
constexpr PropertyID kFilterLayout = 1112;

void SetValue(SoundValues& sound, PropertyID id, float value) {
  if (IsOscillatorPitchProperty(id)) value = ApplyPitchRule(value);
  sound.SetParameterValue(id, value, 0);
}

float SumOfFour() {
  const float a = NextUniformRandom();
  const float b = NextUniformRandom();
  const float c = NextUniformRandom();
  const float d = NextUniformRandom();
  return a + b + c + d - 2.0f;
}

}  // namespace

void SetRandomizationMode(PropertyID id, int32_t mode) {
  auto& modes = Modes();
  auto at = std::lower_bound(modes.begin(), modes.end(), id,
                             [](const ModeEntry& m, PropertyID p) { return m.first < p; });
  if (at == modes.end() || at->first != id) modes.insert(at, {id, mode});
}

int32_t GetRandomizationMode(PropertyID id) {
  const auto& modes = Modes();
  auto at = std::lower_bound(modes.begin(), modes.end(), id,
                             [](const ModeEntry& m, PropertyID p) { return m.first < p; });
  return at != modes.end() && at->first == id ? at->second : kRandomizeExcluded;
}

float NextUniformRandom() { return RandomUnitValue(RandomStep()); }

float NextBellRandom() { return SumOfFour() * 0.125f + 0.5f; }

float NextSmallRandom() { return std::fabs(SumOfFour() * 0.125f); }

float RandomByDistribution(int32_t distribution) {
  switch (distribution) {
    case 1: {
      const float a = NextUniformRandom();
      const float b = NextUniformRandom();
      return (a + b) * 0.5f;
    }
    case 2: {
      const float a = NextUniformRandom();
      const float b = NextUniformRandom();
      return std::fabs(a + b - 1.0f);
    }
    case 3: return NextBellRandom();
    case 4: return NextSmallRandom();
    default: return NextUniformRandom();
  }
}

bool IsOscillatorPitchProperty(PropertyID id) {
  if (id >= 1000 && id <= 1059) {
    int32_t n = 0;
    int32_t k = 0;
    SplitOscillatorParamID(id, n, k);
    return k == 3;
  }
  int32_t n = 0;
  int32_t offset = 0;
  if (id >= 2000 && id <= 3959) {
    SplitOscillatorSubID1(id, n, offset);
    return n >= 0 && n < 3 && offset == 32;
  }
  if (id >= 10300 && id <= 11959) {
    SplitOscillatorSubID2(id, n, offset);
    return n >= 0 && n < 3 && offset == 32;
  }
  return false;
}

float ApplyPitchRule(float cents) {
  float e = std::roundf(cents / 1200.0f) * 1200.0f;
  const long q = std::lroundf(NextUniformRandom() * 2.0f);
  if (q == 0)
    e += 500.0f;
  else if (q == 1)
    e += 700.0f;
  return e;
}

void RandomizeValue(const SoundDef& definition, SoundValues& sound, PropertyID id, int32_t,
                    float amount) {
  const float r = RandomByDistribution(GetRandomizationMode(id) & ~kRandomizeExcluded);
  const float c = definition.DenormalizeValue(id, r);
  const float d = sound.GetParameterValue(id);
  SetValue(sound, id, d * (1.0f - amount) + c * amount);
}

void RandomizeModulationAmount(const SoundDef& definition, SoundValues& sound, PropertyID id) {
  SetValue(sound, id, definition.DenormalizeValue(id, NextBellRandom()) * 0.25f);
}

void RandomizeProperty(const SoundDef& definition, SoundValues& sound, PropertyID id, int32_t flags,
                       float amount, bool force) {
  if (!force && (GetRandomizationMode(id) & kRandomizeExcluded) != 0) return;
  if ((flags & kRandomizeValue) != 0) RandomizeValue(definition, sound, id, flags, amount);
  if ((flags & (kRandomizeModAmounts | kRandomizeModSwitches)) == 0) return;
  const ModulationSlotRecord* slots = FindModulationSlots(id);
  if (slots == nullptr) return;
  if ((flags & kRandomizeModAmounts) != 0)
    for (int32_t j = 0; j < kModSlotCount; ++j)
      RandomizeModulationAmount(definition, sound, slots->valueBase + j);
  if ((flags & kRandomizeModSwitches) != 0)
    for (int32_t j = 0; j < kModSlotCount; ++j) {
      const PropertyID slot = slots->enabledBase + j;
      sound.SetParameterValue(slot, definition.DenormalizeValue(slot, NextSmallRandom()), 0);
    }
}

void RandomizeSection(const SoundDef& definition, SoundValues& sound, int32_t section,
                      int32_t flags, float amount) {
  const SectionPropertyList* list = FindSectionPropertyList(section);
  if (list == nullptr) return;
  for (PropertyID id : list->properties) {
    if (IsOscillatorPitchProperty(id) && (flags & kRandomizeOscPitch) == 0) continue;
    if ((id == kFilter1FM || id == kFilter2FM) && (flags & kRandomizeFilterFM) == 0) continue;
    if (id == kFilterLayout && (flags & kRandomizeFilterLayout) == 0) continue;
    RandomizeProperty(definition, sound, id, flags, amount, false);
  }
}

void RandomizeAll(const SoundDef& definition, SoundValues& sound, float amount) {
  for (int32_t i = 0; i < definition.GetNumScalarProperties(); ++i) {
    const PropertyID id = definition.GetScalarPropertyInfoByIndex(i)->GetID();
    // The channel-tuning properties have identifiers beyond every slot block.
    if (id > 1999) continue;
    const float c = definition.DenormalizeValue(id, NextUniformRandom());
    sound.SetParameterValue(id, (1.0f - amount) * sound.GetParameterValue(id) + c * amount, 0);
  }
}

}  // namespace VEXA_QXR_Lumora

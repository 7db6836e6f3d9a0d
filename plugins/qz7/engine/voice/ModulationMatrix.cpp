#include "qz7/engine/voice/ModulationMatrix.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "qz7/model/StaticConstants.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

namespace {

constexpr std::array<int32_t, kDestinations> BuildPropertyTable() {
  std::array<int32_t, kDestinations> t{};
  for (int32_t n = 0; n < 3; ++n)
    for (int32_t m = 0; m < 7; ++m) t[7 * n + m] = 1000 + 20 * n + m + 1;
  constexpr int32_t global[9] = {1104, 1105, 1106, 1107, 1108, 1110, 1111, 1113, 1114};
  for (int32_t i = 0; i < 9; ++i) t[21 + i] = global[i];
  for (int32_t n = 0; n < 2; ++n)
    for (int32_t m = 0; m < 4; ++m) t[30 + 4 * n + m] = 1200 + 10 * n + m + 2;
  for (int32_t n = 0; n < 4; ++n)
    for (int32_t m = 0; m < 6; ++m) t[38 + 6 * n + m] = 1300 + 10 * n + m + 1;
  constexpr int32_t lfo[4] = {3, 6, 7, 8};
  for (int32_t n = 0; n < 6; ++n)
    for (int32_t m = 0; m < 4; ++m) t[62 + 4 * n + m] = 1400 + 20 * n + lfo[m];
  // Effects: chorus, delay times and feedback, delay filter and mix, flanger and phaser, reverb.
  constexpr int32_t runs[5][3] = {
      {86, 1901, 4}, {90, 1906, 3}, {93, 1910, 4}, {97, 1919, 8}, {105, 1936, 4}};
  for (const auto& r : runs)
    for (int32_t j = 0; j < r[2]; ++j) t[r[0] + j] = r[1] + j;
  return t;
}

constexpr std::array<int32_t, kDestinations> kProperty = BuildPropertyTable();

// Sorted by property id for the bisection of the editor's queries.
struct PropertyEntry {
  int32_t property;
  int32_t destination;
};
const std::array<PropertyEntry, kDestinations>& SortedProperties() {
  static const std::array<PropertyEntry, kDestinations> table = [] {
    std::array<PropertyEntry, kDestinations> t{};
    for (int32_t d = 0; d < kDestinations; ++d) t[d] = {kProperty[d], d};
    std::sort(t.begin(), t.end(), [](const PropertyEntry& a, const PropertyEntry& b) {
      return a.property < b.property;
    });
    return t;
  }();
  return table;
}

// The "Enabled" blocks of the sections: first id of instance 0, stride between instances,
// instances, modulatable parameters per instance, first destination.
struct SlotBlock {
  int32_t base, stride, instances, parameters, firstDestination;
};
constexpr SlotBlock kSlotBlocks[] = {
    {3000, 320, 3, 7, 0},  {4000, 0, 1, 9, 21},   {5600, 160, 2, 4, 30},
    {6000, 160, 4, 6, 38}, {6700, 320, 6, 4, 62}, {8700, 0, 1, 23, 86},
};
constexpr int32_t kValueOffset = 8000;
constexpr int32_t kFirstEnabled = 2000;
constexpr int32_t kFirstValue = 10300;
constexpr int32_t kLastValue = 18299;

// Inclusive bounds; NaN takes the lower bound.
float Clamp(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

}  // namespace

bool ModulatedParameterInfo::CheckInvariants() const {
  int32_t on = 0;
  for (bool e : enabled) on += e ? 1 : 0;
  return on == enabledCount;
}

int32_t DestinationProperty(int32_t destination) {
  return destination >= 0 && destination < kDestinations ? kProperty[destination] : -1;
}

int32_t PropertyDestination(int32_t property) {
  const auto& t = SortedProperties();
  const auto it =
      std::lower_bound(t.begin(), t.end(), property,
                       [](const PropertyEntry& e, int32_t p) { return e.property < p; });
  return it != t.end() && it->property == property ? it->destination : -1;
}

bool DecodeSlotProperty(int32_t id, SlotAddress& out) {
  if (id < kFirstEnabled || id > kLastValue) return false;
  const bool isValue = id >= kFirstValue;
  const int32_t e = isValue ? id - kValueOffset : id;
  for (const SlotBlock& b : kSlotBlocks) {
    const int32_t size = 16 * b.parameters;
    const int32_t stride = b.stride != 0 ? b.stride : size;
    if (e < b.base || e >= b.base + stride * b.instances) continue;
    const int32_t n = (e - b.base) / stride;
    const int32_t within = (e - b.base) % stride;
    if (within >= size) return false;
    const int32_t parameter = within / 16;
    // Oscillators 1 and 2 switch their key-follow on and off: no slots.
    if (b.firstDestination == 0 && parameter == 1 && n < 2) return false;
    out.isValue = isValue;
    out.destination = b.firstDestination + b.parameters * n + parameter;
    out.slot = within % 16;
    return true;
  }
  return false;
}

float ClampVoiceDestination(int32_t d, float v) {
  if (d < 21) {
    switch (d % 7) {
      case 1: return Clamp(v, -2.0f, 2.0f);
      case 2: return Clamp(v, d == 16 ? -19200.0f : -6000.0f, 8400.0f);
      default: return Clamp(v, 0.0f, 1.0f);
    }
  }
  if (d == 24) return Clamp(v, -96.0f, 0.0f);
  if (d < 30) return Clamp(v, 0.0f, 1.0f);
  if (d < 38) {
    switch ((d - 30) % 4) {
      case 0: return Clamp(v, -2.0f, 2.0f);
      case 1: return Clamp(v, -6000.0f, 12000.0f);
      default: return Clamp(v, 0.0f, 1.0f);
    }
  }
  if (d < 62) {
    switch ((d - 38) % 6) {
      case 3: return Clamp(v, 0.0f, 1.0f);
      case 4: {
        // Negative holds run one-shot: -1 ms holds for 19999 ms, -20000 ms not at all.
        const float h = Clamp(v, -20000.0f, 20000.0f);
        if (h == -20000.0f) return -1.1920929e-7f;
        return h < 0.0f ? -20000.0f - h : h;
      }
      default: return Clamp(v, 0.0f, 20000.0f);
    }
  }
  switch ((d - 62) % 4) {
    case 0: return Clamp(v, 0.0f, 1.0f);
    case 1: return Clamp(v, 0.0001f, 25.0f);
    default: return Clamp(v, 0.0f, 5000.0f);
  }
}

float ClampEffectDestination(int32_t d, float v) {
  switch (d) {
    case 86:
    case 97:
    case 101: return Clamp(v, 0.01f, 2.0f);
    case 87: return Clamp(v, 0.0f, 20.0f);
    case 90:
    case 91: return Clamp(v, 0.0f, 2000.0f);
    case 92: return Clamp(v, -1.0f, 1.0f);
    case 99: return Clamp(v, -0.99f, 0.99f);
    case 105: return Clamp(v, qz7::kPitchScaleOf10Hz, qz7::kPitchScaleOf20000Hz);
    case 106: return Clamp(v, 100.0f, 60000.0f);
    case 107: return Clamp(v, 0.0f, 100.0f) * 0.01f;
    default: return Clamp(v, 0.0f, 1.0f);
  }
}

bool ModulationMatrix::OnSlotProperty(int32_t id, float value) {
  SlotAddress a;
  if (!DecodeSlotProperty(id, a)) return false;
  ModulatedParameterInfo& info = fInfo[a.destination];
  if (a.isValue) {
    info.amount[a.slot] = value;
    info.changed = true;
    fShared.amount[a.destination][a.slot].store(value, std::memory_order_relaxed);
    return true;
  }
  const bool on = value != 0.0f;
  if (info.enabled[a.slot] == on) return true;
  info.enabled[a.slot] = on;
  const int32_t step = on ? 1 : -1;
  info.enabledCount += step;
  fUsage[a.slot] += step;
  info.changed = true;
  fShared.enabled[a.destination].fetch_xor(1u << a.slot, std::memory_order_relaxed);
  fShared.usage[a.slot].store(fUsage[a.slot], std::memory_order_relaxed);
  return true;
}

float ModulationMatrix::GetModulatedValue(int32_t property,
                                          const std::array<float, kModulators>& modulators) const {
  const int32_t d = PropertyDestination(property);
  if (d < 0) return kNotModulated;
  const uint32_t on = fShared.enabled[d].load(std::memory_order_relaxed);
  if (on == 0) return kNotModulated;
  float v = fShared.base[d].load(std::memory_order_relaxed);
  for (int32_t j = 0; j < kModulators; ++j)
    if ((on >> j) & 1u) v += modulators[j] * fShared.amount[d][j].load(std::memory_order_relaxed);
  return v;
}

void ModulationMatrix::ListModulatedProperties(int32_t j, std::vector<int32_t>& list) const {
  list.clear();
  if (j < 0 || j >= kModulators) return;
  for (int32_t d = 0; d < kDestinations; ++d)
    if ((fShared.enabled[d].load(std::memory_order_relaxed) >> j) & 1u)
      list.push_back(kProperty[d]);
}

bool ModulationMatrix::CheckInvariants() const {
  std::array<int32_t, kModulators> usage{};
  for (int32_t d = 0; d < kDestinations; ++d) {
    const ModulatedParameterInfo& i = fInfo[d];
    if (!i.CheckInvariants()) return false;
    uint32_t on = 0;
    for (int32_t j = 0; j < kModulators; ++j) {
      usage[j] += i.enabled[j] ? 1 : 0;
      on |= i.enabled[j] ? 1u << j : 0u;
    }
    if (on != fShared.enabled[d].load(std::memory_order_relaxed)) return false;
  }
  for (int32_t j = 0; j < kModulators; ++j)
    if (usage[j] != fShared.usage[j].load(std::memory_order_relaxed)) return false;
  return usage == fUsage;
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

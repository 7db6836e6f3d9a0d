#pragma once
// The modulation matrix of the voice processor: 109 modulatable parameters (destinations), each
// with a base value and 16 slots (switch and amount, one per modulator), the map between
// destinations and their property ids, the decoding of slot properties, the clamps applied
// before a value reaches the signal path, and the editor's queries.
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <vector>

namespace VEXA_QXR_Lumora::AnalogSynth {

inline constexpr int32_t kModulators = 16;
inline constexpr int32_t kDestinations = 109;
inline constexpr int32_t kVoiceDestinations = 86;  // 0..85 per voice, 86..108 the effects
// What the editor gets for a property without modulation: the quiet NaN with the sign set.
inline const float kNotModulated = std::bit_cast<float>(0xFFC00000u);

struct ModulatedParameterInfo {
  bool changed = false;
  float base = 0.0f;
  std::array<bool, kModulators> enabled{};
  std::array<float, kModulators> amount{};
  int32_t enabledCount = 0;

  float Evaluate(const std::array<float, kModulators>& modulators) const {
    if (enabledCount <= 0) return base;
    float v = base;
    for (int32_t j = 0; j < kModulators; ++j)
      if (enabled[j]) v += modulators[j] * amount[j];
    return v;
  }
  bool CheckInvariants() const;
};

// The property id of a destination, and the destination of a property id (-1 for none).
int32_t DestinationProperty(int32_t destination);
int32_t PropertyDestination(int32_t property);

// A slot property ("Enabled" 2000..10299, "Value" 10300..18299) decoded into its destination and
// slot; false for ids outside the blocks or without a modulatable parameter.
struct SlotAddress {
  bool isValue = false;
  int32_t destination = -1;
  int32_t slot = -1;
};
bool DecodeSlotProperty(int32_t id, SlotAddress& out);

// The value a destination takes on the signal path: clamped to its range, the envelope hold
// mapped so that it stays continuous on both sides of 0, the reverb spread scaled to 0..1.
float ClampVoiceDestination(int32_t destination, float value);
float ClampEffectDestination(int32_t destination, float value);

class ModulationMatrix {
 public:
  ModulationMatrix() : fInfo(kDestinations) {}

  ModulatedParameterInfo& Info(int32_t destination) { return fInfo[destination]; }
  const ModulatedParameterInfo& Info(int32_t destination) const { return fInfo[destination]; }

  void SetBase(int32_t destination, float value) {
    fInfo[destination].base = value;
    fInfo[destination].changed = true;
    fShared.base[destination].store(value, std::memory_order_relaxed);
  }
  // An "Enabled" or "Value" property; false when the id is not one.
  bool OnSlotProperty(int32_t id, float value);
  void ClearChanged() {
    for (ModulatedParameterInfo& i : fInfo) i.changed = false;
  }

  // The editor's queries. They read the matrix's shared copy, so any thread may ask while the
  // audio thread changes the matrix. NaN for an id without destination or a destination
  // without a switched-on slot.
  bool IsModulatorUsed(int32_t j) const {
    return j >= 0 && j < kModulators && fShared.usage[j].load(std::memory_order_relaxed) > 0;
  }
  float GetModulatedValue(int32_t property, const std::array<float, kModulators>& modulators) const;
  void ListModulatedProperties(int32_t j, std::vector<int32_t>& list) const;
  int32_t UsageCount(int32_t j) const { return fUsage[j]; }
  bool CheckInvariants() const;

 private:
  // Every word the editor's queries read, stored whole by the thread that changes the matrix
  // (relaxed: each query wants current words, not an order between them).
  struct Shared {
    std::array<std::atomic<float>, kDestinations> base{};
    std::array<std::atomic<uint32_t>, kDestinations> enabled{};  // bit j: slot j switched on
    std::array<std::array<std::atomic<float>, kModulators>, kDestinations> amount{};
    std::array<std::atomic<int32_t>, kModulators> usage{};
  };

  std::vector<ModulatedParameterInfo> fInfo;
  std::array<int32_t, kModulators> fUsage{};
  Shared fShared;
};

}  // namespace VEXA_QXR_Lumora::AnalogSynth

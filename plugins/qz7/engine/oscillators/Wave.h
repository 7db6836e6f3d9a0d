#pragma once
// One single-cycle table read by linear interpolation, and the list of tables of one set.
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/pane/PaneSupport.h"
#include "qz7/engine/oscillators/PhaseRounding.h"

namespace VEXA_QXR_Lumora {

template <class T>
struct LinearInterpolator {};

template <class Interpolator>
class Wave;

// L samples with a guard on either side, samples[-1] = samples[L - 1] and
// samples[L] = samples[0], so that reading across the cycle's end needs no test.
template <>
class Wave<LinearInterpolator<float>> {
 public:
  // Copies `length` (at least 1) samples.
  Wave(const float* samples, uint64_t length);
  Wave(const Wave&) = delete;
  Wave& operator=(const Wave&) = delete;

  const float* Samples() const { return fSamples; }
  float ReadLimit() const { return fReadLimit; }
  uint64_t Length() const { return fLength; }
  float LengthAsFloat() const { return fLengthAsFloat; }

  // The value at `phase` in cycles: x = L·phase, c = ceil(x), u = c - x,
  // samples[c]·(1 - u) + samples[c - 1]·u. A phase outside [0, 1] (float rounding at a run's
  // end, a caller's stray phase) is folded into the cycle rather than read outside it.
  float At(float phase) const {
    float x = fLengthAsFloat * phase;
    if (!(x >= 0.0f && x <= fReadLimit)) x = Fold(x);
    const float c = PhaseCeil(x);
    const float u = c - x;
    const auto i = static_cast<int64_t>(c);
    return fSamples[i] * (1.0f - u) + fSamples[i - 1] * u;
  }

  // At() for a table position x already known to lie in [0, ReadLimit()], without branches:
  // truncation is the floor there, and one compare makes it the ceiling.
  struct Tap {
    int32_t i;
    float u;
  };
  static Tap TapAt(float x) {
    int32_t i = static_cast<int32_t>(x);
    float c = static_cast<float>(i);
    const bool up = c < x;
    i += up;
    c += up ? 1.0f : 0.0f;
    return {i, c - x};
  }
  static float Read(const float* s, Tap t) { return s[t.i] * (1.0f - t.u) + s[t.i - 1] * t.u; }

 private:
  float Fold(float x) const;

  std::unique_ptr<float[]> fStorage;  // L + 2 floats; fSamples = fStorage + 1
  float* fSamples = nullptr;
  uint64_t fLength = 0;
  float fLengthAsFloat = 0.0f;
  float fReadLimit = 0.0f;  // the largest float not above L: c never passes the guard
};

using BLWave = Wave<LinearInterpolator<float>>;

// The tables of one set in table order. It does not own them: their owners live in the store
// that built or read them.
class WaveTable : public virtual Invariable<WaveTable> {
 public:
  WaveTable() = default;
  WaveTable(const WaveTable&) = delete;
  WaveTable& operator=(const WaveTable&) = delete;

  void AddTable(const BLWave* table) { fTables.push_back(table); }
  const BLWave* operator[](size_t i) const { return fTables[i]; }
  size_t Size() const { return fTables.size(); }

 private:
  std::vector<const BLWave*> fTables;
};

}  // namespace VEXA_QXR_Lumora

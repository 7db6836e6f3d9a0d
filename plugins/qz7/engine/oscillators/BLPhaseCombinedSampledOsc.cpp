#include "qz7/engine/oscillators/BLPhaseCombinedSampledOsc.h"

#include <cmath>
#include <cstring>

#include "qz7/engine/oscillators/PhaseRounding.h"

namespace VEXA_QXR_Lumora {

BLPhaseCombinedSampledOsc::BLPhaseCombinedSampledOsc(const WaveTable* tables) : fTables(tables) {}

void BLPhaseCombinedSampledOsc::SetLimits(const float* first, const float* end) {
  fLimitsFirst = first;
  fLimitsEnd = end;
  SelectTables();
  fLower = fUpper = std::numeric_limits<float>::quiet_NaN();
}

void BLPhaseCombinedSampledOsc::Recompute() {
  const float inc = fPhaseIncrement;
  if (fLower <= inc && inc < fUpper)
    fWeight = (inc - fLower) / (fUpper - fLower);
  else
    SelectTables();
}

void BLPhaseCombinedSampledOsc::SelectTables() {
  if (!fTables || fLimitsFirst == fLimitsEnd) return;
  const size_t count = static_cast<size_t>(fLimitsEnd - fLimitsFirst);
  if (fTables->Size() < count) return;
  const float inc = fPhaseIncrement;
  size_t low = 0, high = count;
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (fLimitsFirst[mid] < inc)
      low = mid + 1;
    else
      high = mid;
  }
  const size_t n = low;
  if (n == count) {
    fLower = fLimitsFirst[count - 1];
    fUpper = std::numeric_limits<float>::infinity();
    fLo = fHi = (*fTables)[count - 1];
    fWeight = 1.0f;
  } else if (n == 0) {
    fLower = 0.0f;
    fUpper = fLimitsFirst[0];
    fLo = fHi = (*fTables)[0];
    fWeight = 1.0f;
  } else {
    fLower = fLimitsFirst[n - 1];
    fUpper = fLimitsFirst[n];
    fHi = (*fTables)[n];
    fLo = (*fTables)[n - 1];
    fWeight = (inc - fLower) / (fUpper - fLower);
  }
}

float BLPhaseCombinedSampledOsc::ValueAt(float a) const {
  return ValueAt(a, FractionalPart(a + fWidth));
}

float BLPhaseCombinedSampledOsc::ValueAtPhase() const { return ValueAt(fPhase); }

float BLPhaseCombinedSampledOsc::Tick() {
  fPhase = FractionalPart(fPhase + fPhaseIncrement);
  return ValueAtPhase();
}

namespace {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));

// BLWave::TapAt in four lanes.
inline void Taps(F4 x, I4& i, F4& u) {
  i = __builtin_convertvector(x, I4);
  i -= __builtin_convertvector(i, F4) < x;  // a true compare is -1
  u = __builtin_convertvector(i, F4) - x;
}

// BLWave::Read in four lanes.
inline F4 Read4(const float* s, I4 i, F4 u) {
  const F4 at = {s[i[0]], s[i[1]], s[i[2]], s[i[3]]};
  const F4 before = {s[i[0] - 1], s[i[1] - 1], s[i[2] - 1], s[i[3] - 1]};
  return at * (1.0f - u) + before * u;
}

}  // namespace

// Runs end at the first wrap of either read phase, so inside a run nothing is tested; every
// run is at least one frame long, even when a cycle is shorter than a frame.
template <bool kSyncOut>
void BLPhaseCombinedSampledOsc::RenderRuns(float* out, int32_t n, uint8_t* syncOut) {
  const float inc = fPhaseIncrement, period = fPeriod, width = fWidth;
  float phase = fPhase;
  const bool shared =
      fLo && fHi && fLo->Length() == fHi->Length() && fLo->Length() < (uint64_t{1} << 23);
  int32_t i = 0;
  while (i < n) {
    const int32_t left = n - i;
    const float sum = phase + width;
    const float b0 = FractionalPart(sum);
    const float whole = sum - b0;  // 0 or 1: b = (a + width) - whole until b wraps
    const float k1 = PhaseCeil((1.0f - b0) * period);
    const float k2 = PhaseCeil((1.0f - phase) * period);
    const float k = k1 < k2 ? k1 : k2;
    int32_t r = left;
    if (!(k >= 1.0f))
      r = 1;
    else if (k < static_cast<float>(left))
      r = static_cast<int32_t>(k);
    float a = phase;
    float* o = out + i;
    int32_t j = 0;
    if (shared) {
      // Both tables of the same length: the positions and weights serve both reads, and one
      // table alone is read once.
      const float* lo = fLo->Samples();
      const float* hi = fHi->Samples();
      const float length = fLo->LengthAsFloat(), limit = fLo->ReadLimit();
      const float w = fWeight, w1 = 1.0f - fWeight, gain = fGain, offset = fOffset;
      const bool one = lo == hi;
      auto value = [&](float pa, float pb) {
        const float xa = length * pa, xb = length * pb;
        if (!(xa >= 0.0f && xa <= limit && xb >= 0.0f && xb <= limit)) return ValueAt(pa, pb);
        const BLWave::Tap ta = BLWave::TapAt(xa), tb = BLWave::TapAt(xb);
        const float dl = BLWave::Read(lo, ta) - BLWave::Read(lo, tb);
        const float dh = one ? dl : BLWave::Read(hi, ta) - BLWave::Read(hi, tb);
        return (dl * w1 + dh * w) * gain + offset;
      };
      // Four frames at once: the same operations lane by lane, so the same samples.
      for (; j + 4 <= r; j += 4) {
        const float a1 = a + inc, a2 = a1 + inc, a3 = a2 + inc;
        const F4 pa = {a, a1, a2, a3};
        const F4 pb = (pa + width) - whole;
        const F4 xa = length * pa, xb = length * pb;
        const I4 inside = (xa >= 0.0f) & (xa <= limit) & (xb >= 0.0f) & (xb <= limit);
        if (inside[0] & inside[1] & inside[2] & inside[3]) {
          F4 ua, ub;
          I4 ia, ib;
          Taps(xa, ia, ua);
          Taps(xb, ib, ub);
          const F4 dl = Read4(lo, ia, ua) - Read4(lo, ib, ub);
          const F4 dh = one ? dl : Read4(hi, ia, ua) - Read4(hi, ib, ub);
          const F4 y = (dl * w1 + dh * w) * gain + offset;
          std::memcpy(o + j, &y, sizeof y);
        } else {
          for (int k = 0; k < 4; ++k) o[j + k] = value(pa[k], pb[k]);
        }
        a = a3 + inc;
      }
      for (; j < r; ++j) {
        o[j] = value(a, (a + width) - whole);
        a += inc;
      }
    }
    for (; j < r; ++j) {
      o[j] = ValueAt(a, (a + width) - whole);
      a += inc;
    }
    phase = a;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      if constexpr (kSyncOut) syncOut[i + r - 1] = 1;
    }
    i += r;
  }
  fPhase = phase;
}

// Every frame's phase goes into `out` first; the second pass turns phases into samples.
template <bool kFM, bool kSyncIn, bool kSyncOut>
void BLPhaseCombinedSampledOsc::RenderFrames(float* out, int32_t n, const float* fm, float depth,
                                             const uint8_t* syncIn, uint8_t* syncOut) {
  const float inc = fPhaseIncrement;
  const float scaled = depth * inc;
  float phase = fPhase;
  for (int32_t i = 0; i < n; ++i) {
    if constexpr (kSyncIn)
      if (syncIn[i]) phase = 0.0f;
    out[i] = phase;
    if constexpr (kFM)
      phase = phase + (scaled * fm[i] + inc);
    else
      phase = phase + inc;
    if (phase >= 1.0f) {
      if constexpr (kSyncOut) syncOut[i] = 1;
      phase = phase - PhaseFloor(phase);
    } else if (phase < 0.0f) {
      phase = phase - PhaseFloor(phase);
      if (phase >= 1.0f) phase = 0.0f;  // a phase a hair below 0 rounds up to 1
    }
  }
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    out[i] = ValueAt(out[i]);
    out[i + 1] = ValueAt(out[i + 1]);
    out[i + 2] = ValueAt(out[i + 2]);
    out[i + 3] = ValueAt(out[i + 3]);
  }
  for (; i < n; ++i) out[i] = ValueAt(out[i]);
  fPhase = phase;
}

void BLPhaseCombinedSampledOsc::Render(float* out, void*, int32_t n) {
  RenderRuns<false>(out, n, nullptr);
}
void BLPhaseCombinedSampledOsc::RenderSyncOut(float* out, void*, int32_t n, uint8_t* syncOut) {
  RenderRuns<true>(out, n, syncOut);
}
void BLPhaseCombinedSampledOsc::RenderSyncIn(float* out, void*, int32_t n, const uint8_t* syncIn) {
  RenderFrames<false, true, false>(out, n, nullptr, 0.0f, syncIn, nullptr);
}
void BLPhaseCombinedSampledOsc::RenderSyncInOut(float* out, void*, int32_t n, const uint8_t* syncIn,
                                                uint8_t* syncOut) {
  RenderFrames<false, true, true>(out, n, nullptr, 0.0f, syncIn, syncOut);
}
void BLPhaseCombinedSampledOsc::RenderFM(float* out, void*, int32_t n, const float* fm,
                                         float depth) {
  RenderFrames<true, false, false>(out, n, fm, depth, nullptr, nullptr);
}
void BLPhaseCombinedSampledOsc::RenderFMSyncIn(float* out, void*, int32_t n, const float* fm,
                                               float depth, const uint8_t* syncIn) {
  RenderFrames<true, true, false>(out, n, fm, depth, syncIn, nullptr);
}
void BLPhaseCombinedSampledOsc::RenderFMSyncOut(float* out, void*, int32_t n, const float* fm,
                                                float depth, uint8_t* syncOut) {
  RenderFrames<true, false, true>(out, n, fm, depth, nullptr, syncOut);
}
void BLPhaseCombinedSampledOsc::RenderFMSyncInOut(float* out, void*, int32_t n, const float* fm,
                                                  float depth, const uint8_t* syncIn,
                                                  uint8_t* syncOut) {
  RenderFrames<true, true, true>(out, n, fm, depth, syncIn, syncOut);
}

}  // namespace VEXA_QXR_Lumora

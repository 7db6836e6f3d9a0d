#include "qz7/engine/filters/FilterRenderers.h"

#include <cmath>
#include <type_traits>

namespace VEXA_QXR_Lumora::filter_render {

namespace {

enum class Family { kBandPass, kBandReject, kLowHigh, kLowPass, kHighPass };

// The modulation value limited to -1..1 and mapped to the weight of set 1 (0..1).
inline float SetWeight(float m) {
  return (std::fabs(m + 1.0f) * 0.5f - std::fabs(m - 1.0f) * 0.5f) * 0.5f + 0.5f;
}

struct Band {
  float k1, k2, c1, c2;
};

// Stages of (x ∓ A(x)) in cascade, the normalised-lattice allpass A of each stage on state
// values 2i (inner) and 2i + 1 (outer); the halving of every stage applied once at the end.
template <int kOrder, bool kReject>
inline float BandStages(float x, const Band& c, float* s) {
  constexpr float kScale = 1.0f / static_cast<float>(1 << kOrder);
  float u = x;
  for (int i = 0; i < kOrder; ++i) {
    float& inner = s[2 * i];
    float& outer = s[2 * i + 1];
    const float a = c.k2 * u + c.c2 * outer;
    const float v = kReject ? u + a : u - a;
    const float g = c.c2 * u - c.k2 * outer;
    const float nextOuter = c.k1 * g + c.c1 * inner;
    inner = c.c1 * g - c.k1 * inner;
    outer = nextOuter;
    u = v;
  }
  return u * kScale;
}

struct Biquad {
  float b0, b1, a1, a2;
};
struct OnePole {
  float b0, b1, a1;
};

// A biquad whose output is limited to ±4 (so poles on the unit circle ring at a bounded
// level); b0 stands in for b2. The limit and the products with it are in double precision.
inline float LimitedBiquad(float x, const Biquad& c, float& s1, float& s2) {
  const double y = static_cast<double>(c.b0 * x + s1);
  const double limited = std::fabs(y + 4.0) * 0.5 - std::fabs(y - 4.0) * 0.5;
  s1 = static_cast<float>(static_cast<double>(c.b1 * x) -
                          (static_cast<double>(c.a1) * limited - static_cast<double>(s2)));
  s2 = static_cast<float>(static_cast<double>(c.b0 * x) - static_cast<double>(c.a2) * limited);
  return static_cast<float>(limited);
}

inline float OnePoleStep(float x, const OnePole& c, float& s) {
  const float y = c.b0 * x + s;
  s = c.b1 * x - c.a1 * y;
  return y;
}

// Order 1 one pole, 2 a biquad, 3 a biquad then the pole, 4 two biquads.
template <int kOrder>
inline float Cascade(float x, const Biquad* q, const OnePole& p, float* s) {
  if constexpr (kOrder == 1) {
    return OnePoleStep(x, p, s[4]);
  } else {
    const float y = LimitedBiquad(x, q[0], s[1], s[0]);
    if constexpr (kOrder == 2) return y;
    if constexpr (kOrder == 3) return OnePoleStep(y, p, s[4]);
    if constexpr (kOrder == 4) return LimitedBiquad(y, q[1], s[3], s[2]);
  }
}

inline Band BandOf(const AllpassS0Ladder<float>& b) { return {b.k1, b.k2, b.c1, b.c2}; }
inline Band Difference(const Band& a, const Band& b) {
  return {b.k1 - a.k1, b.k2 - a.k2, b.c1 - a.c1, b.c2 - a.c2};
}
inline Band Blend(const Band& a, const Band& d, float t) {
  return {a.k1 + t * d.k1, a.k2 + t * d.k2, a.c1 + t * d.c1, a.c2 + t * d.c2};
}

// Coefficients for one frame; Fixed ignores the modulation value.
template <Family F, int kOrder, bool kModulated>
struct Kernel;

template <Family F, int kOrder>
struct Kernel<F, kOrder, false> {
  static constexpr bool kBand = F == Family::kBandPass || F == Family::kBandReject;
  Band band;
  Biquad q[2];
  OnePole p;

  Kernel(const FilterCoefficientSet* sets, const AllpassS0Ladder<float>* bands)
      : band(BandOf(bands[0])) {
    for (int i = 0; i < 2; ++i)
      q[i] = {sets[0].sos[i].b0, sets[0].sos[i].b1, sets[0].sos[i].a1, sets[0].sos[i].a2};
    p = {sets[0].fos.b0, sets[0].fos.b1, sets[0].fos.a1};
  }
  float Step(float x, float, float* s) const {
    if constexpr (kBand)
      return BandStages<kOrder, F == Family::kBandReject>(x, band, s);
    else
      return Cascade<kOrder>(x, q, p, s);
  }
};

template <Family F, int kOrder>
struct Kernel<F, kOrder, true> {
  static constexpr bool kBand = F == Family::kBandPass || F == Family::kBandReject;
  // b1 follows b0: ±2·b0 in a biquad, ±b0 in the one-pole.
  static constexpr float kSign = F == Family::kHighPass ? -1.0f : 1.0f;
  Band band, bandChange;
  Biquad q[2], qChange[2];
  OnePole p, pChange;

  Kernel(const FilterCoefficientSet* sets, const AllpassS0Ladder<float>* bands)
      : band(BandOf(bands[0])), bandChange(Difference(band, BandOf(bands[1]))) {
    for (int i = 0; i < 2; ++i) {
      const auto& a = sets[0].sos[i];
      const auto& b = sets[1].sos[i];
      q[i] = {a.b0, 0.0f, a.a1, a.a2};
      qChange[i] = {b.b0 - a.b0, 0.0f, b.a1 - a.a1, b.a2 - a.a2};
    }
    p = {sets[0].fos.b0, 0.0f, sets[0].fos.a1};
    pChange = {sets[1].fos.b0 - p.b0, 0.0f, sets[1].fos.a1 - p.a1};
  }
  float Step(float x, float m, float* s) const {
    const float t = SetWeight(m);
    if constexpr (kBand) {
      return BandStages<kOrder, F == Family::kBandReject>(x, Blend(band, bandChange, t), s);
    } else {
      Biquad now[2];
      for (int i = 0; i < 2; ++i) {
        now[i].b0 = q[i].b0 + t * qChange[i].b0;
        now[i].b1 = 2.0f * kSign * now[i].b0;
        now[i].a1 = q[i].a1 + t * qChange[i].a1;
        now[i].a2 = q[i].a2 + t * qChange[i].a2;
      }
      OnePole pole;
      pole.b0 = p.b0 + t * pChange.b0;
      pole.b1 = kSign * pole.b0;
      pole.a1 = p.a1 + t * pChange.a1;
      return Cascade<kOrder>(x, now, pole, s);
    }
  }
};

template <Family F, int kOrder, bool kModulated, bool kToOutput>
void RenderBlock(const FilterCoefficientSet* sets, const AllpassS0Ladder<float>* bands,
                 const float* input, float* output, const float* modulation, int32_t frames,
                 FilterSectionState& state) {
  if (frames <= 0) return;
  const Kernel<F, kOrder, kModulated> kernel(sets, bands);
  float s[8];
  for (int i = 0; i < 8; ++i) s[i] = state.v[i];
  const float* in = kToOutput ? input : output;
  if constexpr (kModulated) {
#pragma GCC unroll 2
    for (int32_t i = 0; i < frames; ++i) output[i] = kernel.Step(in[i], modulation[i], s);
  } else {
#pragma GCC unroll 4
    for (int32_t i = 0; i < frames; ++i) output[i] = kernel.Step(in[i], 0.0f, s);
  }
  for (int i = 0; i < 8; ++i) state.v[i] = s[i];
}

// Both channels of one section in one loop: two independent recursions side by side, so the
// latency of one overlaps the other; each channel gets exactly its own single-channel result.
template <Family F, int kOrder, bool kModulated, bool kToOutput>
void RenderPairBlock(const FilterCoefficientSet* sets, const AllpassS0Ladder<float>* bands,
                     const float* const input[2], float* const output[2], const float* modulation,
                     int32_t frames, FilterSectionState& left, FilterSectionState& right) {
  if (frames <= 0) return;
  const Kernel<F, kOrder, kModulated> kernel(sets, bands);
  float sl[8], sr[8];
  for (int i = 0; i < 8; ++i) {
    sl[i] = left.v[i];
    sr[i] = right.v[i];
  }
  const float* inL = kToOutput ? input[0] : output[0];
  const float* inR = kToOutput ? input[1] : output[1];
  float* outL = output[0];
  float* outR = output[1];
  for (int32_t i = 0; i < frames; ++i) {
    const float m = kModulated ? modulation[i] : 0.0f;
    const float yl = kernel.Step(inL[i], m, sl);
    const float yr = kernel.Step(inR[i], m, sr);
    outL[i] = yl;
    outR[i] = yr;
  }
  for (int i = 0; i < 8; ++i) {
    left.v[i] = sl[i];
    right.v[i] = sr[i];
  }
}

template <Family F, bool kModulated, bool kToOutput>
constexpr PairRenderer kPairOrders[4] = {
    &RenderPairBlock<F, 1, kModulated, kToOutput>, &RenderPairBlock<F, 2, kModulated, kToOutput>,
    &RenderPairBlock<F, 3, kModulated, kToOutput>, &RenderPairBlock<F, 4, kModulated, kToOutput>};

template <Family F, bool kModulated, bool kToOutput>
constexpr Renderer kOrders[4] = {
    &RenderBlock<F, 1, kModulated, kToOutput>, &RenderBlock<F, 2, kModulated, kToOutput>,
    &RenderBlock<F, 3, kModulated, kToOutput>, &RenderBlock<F, 4, kModulated, kToOutput>};

// A single-channel renderer, or with kPair the two-channel one.
template <bool kPair>
using RendererOf = std::conditional_t<kPair, PairRenderer, Renderer>;

template <bool kPair, Family F, bool kModulated>
RendererOf<kPair> Pick(int32_t order, bool toOutput) {
  if (order < 1 || order > 4) return nullptr;
  if constexpr (kPair)
    return toOutput ? kPairOrders<F, kModulated, true>[order - 1]
                    : kPairOrders<F, kModulated, false>[order - 1];
  else
    return toOutput ? kOrders<F, kModulated, true>[order - 1]
                    : kOrders<F, kModulated, false>[order - 1];
}

template <bool kPair>
RendererOf<kPair> FixedOf(int32_t mode, int32_t order, bool toOutput) {
  switch (mode) {
    case FilterSection::kBandPass: return Pick<kPair, Family::kBandPass, false>(order, toOutput);
    case FilterSection::kBandReject:
      return Pick<kPair, Family::kBandReject, false>(order, toOutput);
    default: return Pick<kPair, Family::kLowHigh, false>(order, toOutput);
  }
}

template <bool kPair>
RendererOf<kPair> ModulatedOf(int32_t mode, int32_t order, bool toOutput) {
  switch (mode) {
    case FilterSection::kLowPass: return Pick<kPair, Family::kLowPass, true>(order, toOutput);
    case FilterSection::kBandPass: return Pick<kPair, Family::kBandPass, true>(order, toOutput);
    case FilterSection::kBandReject: return Pick<kPair, Family::kBandReject, true>(order, toOutput);
    default: return Pick<kPair, Family::kHighPass, true>(order, toOutput);
  }
}

}  // namespace

Renderer SelectFixed(int32_t mode, int32_t order, bool toOutput) {
  return FixedOf<false>(mode, order, toOutput);
}
Renderer SelectModulated(int32_t mode, int32_t order, bool toOutput) {
  return ModulatedOf<false>(mode, order, toOutput);
}
PairRenderer SelectFixedPair(int32_t mode, int32_t order, bool toOutput) {
  return FixedOf<true>(mode, order, toOutput);
}
PairRenderer SelectModulatedPair(int32_t mode, int32_t order, bool toOutput) {
  return ModulatedOf<true>(mode, order, toOutput);
}

}  // namespace VEXA_QXR_Lumora::filter_render

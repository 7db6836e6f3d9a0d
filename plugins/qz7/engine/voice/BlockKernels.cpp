#include "qz7/engine/voice/BlockKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/voice/SampleLoops.h"

namespace VEXA_QXR_Lumora {

namespace {

// The group values a chunk starts from, with disabled terms at gain 0.
RampValues<kMixEntries> GainsOf(const RampValues<kMixEntries>& v, const MixerSwitches& on,
                                bool input) {
  RampValues<kMixEntries> g = v;
  for (int32_t k = 0; k < 3; ++k) {
    if (!on.osc[k]) g.value[k] = g.increment[k] = 0.0f;
  }
  if (!input) g.value[kMixInput] = g.increment[kMixInput] = 0.0f;
  return g;
}

template <bool kRamp, bool kInput>
void MonoRun(int32_t start, int32_t count, const MixerBuffers& b,
             const RampValues<kMixEntries>& g) {
  float* o1 = b.oscLeft[0];
  const float* o2 = b.oscLeft[1];
  const float* o3 = b.oscLeft[2];
  const float* x = b.inputLeft;
  ForEach4(start, count, [&](int32_t i) {
    float g1 = g.value[0], g2 = g.value[1], g3 = g.value[2], gr = g.value[3], gx = g.value[4];
    if constexpr (kRamp) {
      const auto j = static_cast<float>(i - start);
      g1 += j * g.increment[0];
      g2 += j * g.increment[1];
      g3 += j * g.increment[2];
      gr += j * g.increment[3];
      gx += j * g.increment[4];
    }
    const float a = o1[i], c = o2[i];
    float out = g1 * a + g2 * c + g3 * o3[i] + gr * a * c;
    if constexpr (kInput) out += gx * x[i];
    o1[i] = out;
  });
}

struct StereoCoefficients {
  float left[kMixEntries];
  float right[kMixEntries];
};

template <bool kDetune, bool kPairInput>
StereoCoefficients Coefficients(const float* g, const float* p) {
  StereoCoefficients s;
  for (int32_t k = 0; k < kMixEntries; ++k) {
    const bool balance = k == kMixInput ? kPairInput : kDetune;
    const PanGains law = balance ? BalanceLaw(p[k]) : CrossfadeLaw(p[k]);
    s.left[k] = g[k] * law.left;
    s.right[k] = g[k] * law.right;
  }
  return s;
}

template <bool kRamp, bool kDetune, bool kInput, bool kPairInput>
void StereoRun(int32_t start, int32_t count, const MixerBuffers& b,
               const RampValues<kMixEntries>& g, const RampValues<kMixEntries>& p) {
  float* o1 = b.oscLeft[0];
  float* o2 = b.oscLeft[1];
  const float* o3 = b.oscLeft[2];
  const float* r1 = b.oscRight[0];
  const float* r2 = b.oscRight[1];
  const float* r3 = b.oscRight[2];
  const float* xl = b.inputLeft;
  const float* xr = kPairInput ? b.inputRight : b.inputLeft;
  StereoCoefficients fixed{};
  if constexpr (!kRamp) fixed = Coefficients<kDetune, kPairInput>(g.value.data(), p.value.data());
  ForEach4(start, count, [&](int32_t i) {
    StereoCoefficients s;
    if constexpr (kRamp) {
      const auto j = static_cast<float>(i - start);
      float gi[kMixEntries], pi[kMixEntries];
      for (int32_t k = 0; k < kMixEntries; ++k) {
        gi[k] = g.value[k] + j * g.increment[k];
        pi[k] = p.value[k] + j * p.increment[k];
      }
      s = Coefficients<kDetune, kPairInput>(gi, pi);
    } else {
      s = fixed;
    }
    const float a1 = o1[i], a2 = o2[i], a3 = o3[i];
    float left = s.left[0] * a1 + s.left[1] * a2 + s.left[2] * a3 + s.left[3] * (a1 * a2);
    float right;
    if constexpr (kDetune) {
      const float b1 = r1[i], b2 = r2[i];
      right = s.right[0] * b1 + s.right[1] * b2 + s.right[2] * r3[i] + s.right[3] * (b1 * b2);
    } else {
      right = s.right[0] * a1 + s.right[1] * a2 + s.right[2] * a3 + s.right[3] * (a1 * a2);
    }
    if constexpr (kInput) {
      left += s.left[4] * xl[i];
      right += s.right[4] * xr[i];
    }
    o1[i] = left;
    o2[i] = right;
  });
}

template <bool kRamp, bool kDetune>
void StereoDispatch(int32_t start, int32_t count, const MixerBuffers& b, bool input, bool pair,
                    const RampValues<kMixEntries>& g, const RampValues<kMixEntries>& p) {
  if (!input)
    StereoRun<kRamp, kDetune, false, false>(start, count, b, g, p);
  else if (pair)
    StereoRun<kRamp, kDetune, true, true>(start, count, b, g, p);
  else
    StereoRun<kRamp, kDetune, true, false>(start, count, b, g, p);
}

RampValues<kMixEntries> ValuesOf(const MixRamps& group) {
  RampValues<kMixEntries> v;
  for (int32_t k = 0; k < kMixEntries; ++k) {
    v.value[k] = group.ramps[k].value;
    v.increment[k] = group.active ? group.ramps[k].increment : 0.0f;
  }
  return v;
}

template <bool kIntoSecond>
void FilterMix(int32_t n, float* a, const float* b, const LinearRamp& mix) {
  const auto run = [&](int32_t start, int32_t count, float m0, float inc) {
    ForEach4(start, count, [&](int32_t i) {
      const float m = m0 + static_cast<float>(i - start) * inc;
      const float wet = std::fabs(WetGain(m)), dry = std::fabs(DryGain(m));
      a[i] = kIntoSecond ? wet * a[i] + dry * b[i] : dry * a[i] + wet * b[i];
    });
  };
  const int32_t k = mix.increment != 0.0f ? std::min(mix.remaining, n) : 0;
  run(0, k, mix.value, mix.increment);
  run(k, n - k, mix.value + static_cast<float>(k) * mix.increment, 0.0f);
}

struct OutputRamps {
  float gain, gainStep;
  float fade, fadeStep;
  float blend, blendStep;
};

// The gain, fade and blend factors enter only where they are not fixed at 1 or absent.
template <int32_t kChannels, bool kFade, bool kBlend, bool kGainRamp>
void OutputRun(int32_t start, int32_t count, const float* const* s, const float* fund,
               const float* env, float* const* out, const OutputRamps& r) {
  ForEach4(start, count, [&](int32_t i) {
    const auto fi = static_cast<float>(i);
    float factor = env[i];
    if constexpr (kGainRamp)
      factor *= r.gain + fi * r.gainStep;
    else
      factor *= r.gain;
    if constexpr (kFade) factor *= r.fade - fi * r.fadeStep;
    float d = 0.0f;
    if constexpr (kBlend) d = r.blend + static_cast<float>(i - start) * r.blendStep;
    for (int32_t c = 0; c < kChannels; ++c) {
      const float v = kBlend ? d * fund[i] + s[c][i] : s[c][i];
      out[c][i] += v * factor;
    }
  });
}

template <int32_t kChannels, bool kFade, bool kBlend>
void OutputByGain(bool gainRamp, int32_t start, int32_t count, const float* const* s,
                  const float* fund, const float* env, float* const* out, const OutputRamps& r) {
  if (gainRamp)
    OutputRun<kChannels, kFade, kBlend, true>(start, count, s, fund, env, out, r);
  else
    OutputRun<kChannels, kFade, kBlend, false>(start, count, s, fund, env, out, r);
}

template <int32_t kChannels>
void OutputStage(int32_t n, const float* const* s, const float* fund, const float* env,
                 float* const* out, VoiceOutputState& v, float fadeDecrement) {
  if (n <= 0) return;
  const float c = VelocityTermDb(v.velocity, v.velocitySensitivity);
  OutputRamps r{};
  r.gain = OutputGain(v.volume.value, c);
  const bool gainRamp = v.volume.increment != 0.0f;
  if (gainRamp) {
    // The end of the sub-block, or the ramp's end when that comes first.
    const int32_t steps = std::min(n, v.volume.remaining);
    const float end = v.volume.value + v.volume.increment * static_cast<float>(steps);
    r.gainStep = (OutputGain(end, c) - r.gain) / static_cast<float>(n);
  }
  const bool fading = std::isfinite(v.fadeLevel);
  r.fade = v.fadeLevel;
  r.fadeStep = fadeDecrement;
  // The blend moves for the ramp's own samples and holds its target after them.
  const LinearRamp& blend = v.blend;
  const int32_t k = blend.increment != 0.0f ? std::min(blend.remaining, n) : 0;
  const auto segment = [&](int32_t start, int32_t count, float d0, float step) {
    if (count <= 0) return;
    r.blend = d0;
    r.blendStep = step;
    const bool blending = d0 != 0.0f || step != 0.0f;
    if (fading) {
      if (blending)
        OutputByGain<kChannels, true, true>(gainRamp, start, count, s, fund, env, out, r);
      else
        OutputByGain<kChannels, true, false>(gainRamp, start, count, s, fund, env, out, r);
    } else {
      if (blending)
        OutputByGain<kChannels, false, true>(gainRamp, start, count, s, fund, env, out, r);
      else
        OutputByGain<kChannels, false, false>(gainRamp, start, count, s, fund, env, out, r);
    }
  };
  segment(0, k, blend.value, blend.increment);
  segment(k, n - k, k > 0 && k == blend.remaining ? blend.target : blend.value, 0.0f);
  if (fading) v.fadeLevel = v.fadeLevel - static_cast<float>(n) * fadeDecrement;
  v.blend.Advance(n);
  v.volume.Advance(n);
}

}  // namespace

PanGains CrossfadeLaw(float p) { return {std::fabs(DryGain(p)), std::fabs(WetGain(p))}; }

PanGains BalanceLaw(float p) {
  const float d = p - 0.5f;
  const float far = std::fabs(1.0f - 4.0f * d * d);
  return {p > 0.5f ? far : 1.0f, p < 0.5f ? far : 1.0f};
}

void MixMono(int32_t n, const MixerBuffers& b, const MixerSwitches& on, MixRamps& gains) {
  const bool input = on.input && b.inputLeft != nullptr;
  ProcessInChunks(gains, n,
                  [&](int32_t start, int32_t count, const RampValues<kMixEntries>& v, bool ramp) {
                    const RampValues<kMixEntries> g = GainsOf(v, on, input);
                    if (ramp) {
                      if (input)
                        MonoRun<true, true>(start, count, b, g);
                      else
                        MonoRun<true, false>(start, count, b, g);
                    } else {
                      if (input)
                        MonoRun<false, true>(start, count, b, g);
                      else
                        MonoRun<false, false>(start, count, b, g);
                    }
                  });
}

void MixStereo(int32_t n, const MixerBuffers& b, const MixerSwitches& on, bool stereoDetune,
               MixRamps& gains, MixRamps& pans) {
  const bool input = on.input && b.inputLeft != nullptr;
  const bool pair = b.inputRight != nullptr;
  int32_t start = 0;
  while (start < n) {
    const bool ramp = gains.active || pans.active;
    int32_t count = n - start;
    if (gains.active) count = std::min(count, gains.nextEnd);
    if (pans.active) count = std::min(count, pans.nextEnd);
    const RampValues<kMixEntries> g = GainsOf(ValuesOf(gains), on, input);
    const RampValues<kMixEntries> p = ValuesOf(pans);
    if (gains.active) gains.Advance(count);
    if (pans.active) pans.Advance(count);
    if (ramp) {
      if (stereoDetune)
        StereoDispatch<true, true>(start, count, b, input, pair, g, p);
      else
        StereoDispatch<true, false>(start, count, b, input, pair, g, p);
    } else {
      if (stereoDetune)
        StereoDispatch<false, true>(start, count, b, input, pair, g, p);
      else
        StereoDispatch<false, false>(start, count, b, input, pair, g, p);
    }
    start += count;
  }
}

void FilterStage(VoiceFilters& v, int32_t f, int32_t c, float* buffer, int32_t n,
                 const float* osc3Left) {
  FilterSectionState& state = v.state[f][c];
  if (v.fmDepth[f] != 0.0f)
    v.section[f].RenderModulated(buffer, osc3Left, n, state);
  else
    v.section[f].Render(buffer, n, state);
}

void FilterStageTo(VoiceFilters& v, int32_t f, int32_t c, const float* input, float* output,
                   int32_t n, const float* osc3Left) {
  FilterSectionState& state = v.state[f][c];
  if (v.fmDepth[f] != 0.0f)
    v.section[f].RenderModulatedTo(input, output, osc3Left, n, state);
  else
    v.section[f].RenderTo(input, output, n, state);
}

void FilterStagePair(VoiceFilters& v, int32_t f, const float* const input[2],
                     float* const output[2], int32_t n, const float* osc3Left) {
  v.section[f].RenderPair(input, output, v.fmDepth[f] != 0.0f ? osc3Left : nullptr, n,
                          v.state[f][0], v.state[f][1]);
}

void FilterMixIntoSecond(int32_t n, float* a, const float* b, const LinearRamp& mix) {
  FilterMix<true>(n, a, b, mix);
}

void FilterMixIntoFirst(int32_t n, float* a, const float* b, const LinearRamp& mix) {
  FilterMix<false>(n, a, b, mix);
}

float VelocityTermDb(float velocity, float sensitivity) {
  return (velocity - 0.5f) * sensitivity * 24.0f + 12.0f - 24.0f;
}

float OutputGain(float volumeDb, float velocityDb) {
  if (volumeDb <= -96.0f) return 0.0f;
  const float db = volumeDb + velocityDb;
  if (db >= 0.0f) return 1.0f;
  return std::pow(10.0f, db * 0.05f);
}

void OutputStereo(int32_t n, const float* left, const float* right, const float* fund,
                  const float* env, float* out1, float* out2, VoiceOutputState& v,
                  float fadeDecrement) {
  const float* s[2] = {left, right};
  float* out[2] = {out1, out2};
  OutputStage<2>(n, s, fund, env, out, v, fadeDecrement);
}

void OutputMono(int32_t n, const float* s, const float* fund, const float* env, float* out1,
                VoiceOutputState& v, float fadeDecrement) {
  OutputStage<1>(n, &s, fund, env, &out1, v, fadeDecrement);
}

}  // namespace VEXA_QXR_Lumora

#include "qz7/engine/filters/ReverbModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "qz7/engine/filters/FilterDesign.h"

namespace VEXA_QXR_Lumora {

const std::array<int32_t, ReverbModule::kLines> ReverbModule::kLeftLengths = {
    1105, 2935, 2397, 1794, 3452, 1331, 556, 489, 805, 159, 385, 633};
const std::array<int32_t, ReverbModule::kLines> ReverbModule::kRightLengths = {
    1106, 2934, 2396, 1795, 3453, 1330, 555, 490, 804, 158, 386, 632};

namespace {

constexpr float kModulatedGain = 0.6180340051651f;
constexpr std::array<float, 3> kOutputGains = {-0.58687f, -0.5627385f, -0.4249036f};
// Stage s (0..2) runs through these line pairs (+LFO, -LFO) and feeds back through line 6 + s.
constexpr std::array<int, 3> kStageAllpass = {2, 4, 0};

// A Schroeder all-pass whose delay the LFO sweeps: d back from the newest slot before writing.
void ModulatedAllpass(DelayLine<float>& line, float* x, int32_t n, float base, float depth,
                      const float* lfo) {
  for (int32_t t = 0; t < n; ++t) {
    const float d = base + depth * lfo[t];
    const float delayed = line.ReadInterpolated(d - 1.0f);
    const float w = x[t] + kModulatedGain * delayed;
    line.Write(w);
    x[t] = delayed - kModulatedGain * w;
  }
}

// A Schroeder all-pass over the line's full length.
void FixedAllpass(DelayLine<float>& line, float* x, int32_t n, float gain) {
  const int32_t back = line.Length() - 1;
  for (int32_t t = 0; t < n; ++t) {
    const float u = line.ReadBack(back);
    const float w = x[t] + gain * u;
    line.Write(w);
    x[t] = u - gain * w;
  }
}

}  // namespace

ReverbModule::ReverbModule() {
  fDamping.k = 0.0f;
  fDamping.gain = 1.0f;
  fDamping.c1 = 1.0f;
  fDamping.c2 = 0.0f;
  fDamping.sign = 1.0f;
}

void ReverbModule::SetCutFreq(float hz, int32_t n) {
  fCutHz = hz;
  const float w =
      std::clamp(static_cast<float>(6.28318530717958 * hz / fSampleRate), 0.001f, 3.138451f);
  fRamps.SetTarget(0, w, n);
  if (n <= 0) RecomputeDamping();
}

void ReverbModule::SetTime(float ms, int32_t n) {
  fRamps.SetTarget(1, std::clamp(ms, 100.0f, 60000.0f) * 0.001f, n);
  if (n <= 0) RecomputeGain();
}

void ReverbModule::RecomputeGain() {
  const float t = fRamps.Value(1);
  if (!(t > 0.0f)) return;  // not set yet
  fLoopGain = std::max(static_cast<float>(std::pow(10.0, -0.27761904895305634 / t)), 0.01f);
  fTailLength = static_cast<int32_t>(std::max(t, 0.5f) * 3.0f * fSampleRate);
}

void ReverbModule::RecomputeDamping() {
  ShelfCoefficients::Compute(fDamping, fRamps.Value(0), 0.5f, false, ReciprocalSqrt);
}

void ReverbModule::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fLfo.SetSampleRate(rate);
  fLfo.SetFrequency(0.3f);
  SetCutFreq(rate * 0.5f, 0);
  fDepth = std::ceil(rate * 0.0014512471f);
  RecomputeGain();
  Clear();
  if (fLines[0][0].IsAllocated()) Allocate();
}

void ReverbModule::SetBlockSize(int32_t n) {
  if (n == fBlockSize || n < 1) return;
  fBlockSize = n;
  if (fLines[0][0].IsAllocated()) AllocateBuffers();
}

void ReverbModule::AllocateBuffers() {
  fWork = std::make_unique<float[]>(8 * static_cast<size_t>(fBlockSize));
  fLfoValues = std::make_unique<float[]>(static_cast<size_t>(fBlockSize));
}

void ReverbModule::Allocate() {
  fShortest = INT_MAX;
  fLongest = INT_MIN;
  for (int side = 0; side < 2; ++side) {
    const auto& table = side == 0 ? kLeftLengths : kRightLengths;
    for (int i = 0; i < kLines; ++i) {
      const auto base = static_cast<int32_t>(fSampleRate / 44100.0f *
                                             static_cast<float>(table[static_cast<size_t>(i)]));
      fBase[side][static_cast<size_t>(i)] = base;
      const int32_t length = i < 6 ? base + static_cast<int32_t>(fDepth + 5.0f) : base;
      fLines[side][static_cast<size_t>(i)].Resize(length);
      fShortest = std::min(fShortest, base);
      // A gradual clear must reach the modulation room of the swept lines too.
      fLongest = std::max(fLongest, length);
    }
  }
  AllocateBuffers();
  fHouse.EndClearAndTail();
}

void ReverbModule::Free() {
  for (auto& side : fLines)
    for (DelayLine<float>& line : side) line.Free();
  fWork.reset();
  fLfoValues.reset();
}

void ReverbModule::Clear() {
  for (auto& side : fLines)
    for (DelayLine<float>& line : side) line.Clear();
  fDampState = {0.0f, 0.0f};
  fHouse.EndClearAndTail();
}

void ReverbModule::Reset() {
  if (fHouse.pendingClear != 0) return;
  fDampState = {0.0f, 0.0f};
  fHouse.silenceCounter = INT_MAX;
  fHouse.pendingClear = fLongest;
}

void ReverbModule::SetEnabled(bool on) {
  if (on == fHouse.enabled) return;
  fHouse.enabled = on;
  if (!on) Reset();
}

void ReverbModule::ClearSlice(int32_t c) {
  for (auto& side : fLines)
    for (DelayLine<float>& line : side)
      if (line.IsAllocated()) line.ClearAhead(std::min(c, line.Length()));
}

void ReverbModule::AdvanceIdle(int32_t n) {
  if (!fRamps.active) return;
  const bool time = fRamps.ramps[1].Moving(), angle = fRamps.ramps[0].Moving();
  fRamps.Advance(n);
  if (time) RecomputeGain();
  if (angle) RecomputeDamping();
}

void ReverbModule::Render(const EffectBlock& b, EffectVariant variant) {
  // Without lines long enough for one-sample chunks the reverb passes the block through.
  if (!fWork || fShortest < 2) {
    if (variant == EffectVariant::kMonoIn) {
      std::memmove(b.Right(), b.Left(), sizeof(float) * static_cast<size_t>(b.n));
      b.silent[1] = b.silent[0];
    }
    return;
  }
  if (!EffectPrologue(fHouse, *this, variant, b)) return;
  float* left = b.Left();
  float* right = b.Right();
  const bool monoIn = variant == EffectVariant::kMonoIn;
  // Longer blocks than the work buffers hold run in parts.
  for (int32_t start = 0; start < b.n; start += fBlockSize) {
    const int32_t n = std::min(fBlockSize, b.n - start);
    RenderPart(left + start, monoIn ? left + start : right + start, left + start, right + start, n);
  }
}

void ReverbModule::RenderPart(float* inL, float* inR, float* outL, float* outR, int32_t n) {
  fLfo.Render(fLfoValues.get(), nullptr, n);
  const size_t bs = static_cast<size_t>(fBlockSize);
  for (int32_t start = 0; start < n;) {
    const int32_t w =
        std::min({n - start, fRamps.active ? fRamps.nextEnd : INT_MAX, fShortest - 1});
    const float g0 = fLoopGain, k0 = fDamping.k;
    const float m0 = fRamps.Value(2), s0 = fRamps.Value(3);
    bool time = false, angle = false, mixMoved = false;
    if (fRamps.active) {
      angle = fRamps.ramps[0].Moving();
      time = fRamps.ramps[1].Moving();
      mixMoved = fRamps.ramps[2].Moving() || fRamps.ramps[3].Moving();
      fRamps.Advance(w);
    }
    if (time) RecomputeGain();
    if (angle) RecomputeDamping();
    const float g1 = fLoopGain, k1 = fDamping.k;
    const float inv = 1.0f / static_cast<float>(w);
    const float dg = (g1 - g0) * inv, dk = (k1 - k0) * inv;
    // Copies of the inputs: mono-in reads the left channel for both sides, which the left
    // output overwrites.
    float* wet[2] = {fWork.get(), fWork.get() + 4 * bs};
    const float* lfo = fLfoValues.get() + start;
    for (int side = 0; side < 2; ++side) {
      auto& lines = fLines[side];
      const float* in = (side == 0 ? inL : inR) + start;
      float* stage[3] = {wet[side] + bs, wet[side] + 2 * bs, wet[side] + 3 * bs};
      for (int s = 0; s < 3; ++s) {
        DelayLine<float>& fb = lines[static_cast<size_t>(6 + s)];
        const int32_t back = fb.Length() - 1;
        for (int32_t t = 0; t < w; ++t) stage[s][t] = in[t] + fb.ReadBack(back - t);
        const size_t a = static_cast<size_t>(kStageAllpass[static_cast<size_t>(s)]);
        const auto& base = fBase[side];
        ModulatedAllpass(lines[a], stage[s], w, static_cast<float>(base[a]), fDepth, lfo);
        ModulatedAllpass(lines[a + 1], stage[s], w, static_cast<float>(base[a + 1]), -fDepth, lfo);
      }
      float g = g0, k = k0, sState = fDampState[static_cast<size_t>(side)];
      const float c1 = fDamping.c1, c2 = fDamping.c2;
      for (int32_t t = 0; t < w; ++t) {
        if (time) g += dg;
        if (angle) k += dk;
        const float x1 = stage[0][t], x2 = stage[1][t], x3 = stage[2][t];
        const float sum = x1 + x2 + x3;
        stage[0][t] = g * x3;
        stage[1][t] = g * x1;
        stage[2][t] = g * x2;
        const float e = sum - k * sState;
        wet[side][t] = (e * k + sState) * c2 + sum * c1;
        sState = e;
      }
      fDampState[static_cast<size_t>(side)] = sState;
      for (int s = 0; s < 3; ++s) lines[static_cast<size_t>(6 + s)].WriteBlock(w, stage[s]);
      for (int o = 0; o < 3; ++o)
        FixedAllpass(lines[static_cast<size_t>(9 + o)], wet[side], w,
                     kOutputGains[static_cast<size_t>(o)]);
    }
    // Spread and mix, stepped across the chunk when they moved.
    const auto gains = [](float m, float s) {
      return std::array<float, 4>{0.5f - s / 2.0f, 0.5f + s / 2.0f, WetGain(m) / 8.0f, DryGain(m)};
    };
    std::array<float, 4> c = gains(m0, s0);
    std::array<float, 4> step{};
    if (mixMoved) {
      const std::array<float, 4> end = gains(fRamps.Value(2), fRamps.Value(3));
      for (size_t i = 0; i < 4; ++i) step[i] = (end[i] - c[i]) * inv;
    }
    for (int32_t t = 0; t < w; ++t) {
      if (mixMoved)
        for (size_t i = 0; i < 4; ++i) c[i] += step[i];
      const float wl = wet[0][t], wr = wet[1][t];
      const float xl = inL[start + t], xr = inR[start + t];
      outL[start + t] = (wr * c[0] + wl * c[1]) * c[2] + xl * c[3];
      outR[start + t] = (wl * c[0] + wr * c[1]) * c[2] + xr * c[3];
    }
    start += w;
  }
}

}  // namespace VEXA_QXR_Lumora

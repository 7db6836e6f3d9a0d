#include "Modulation.h"

#include <algorithm>
#include <cmath>

#include "VectorAdd.h"

namespace ovrane {

const float kCutoffMin = static_cast<float>(std::log2(330.0));
const float kCutoffMax = static_cast<float>(std::log2(20000.0));

const Destination& DestinationOf(int32_t bankEntry) {
  static const Destination kTable[kBankSize] = {
      {1, 64, 73, 46, 55, 0.0f, 1.0f},
      {2, 65, 74, 47, 56, 0.0f, 1.0f},
      {3, 66, 75, 48, 57, 0.0f, 1.0f},
      {4, 67, 76, 49, 58, 0.0f, 1.0f},
      {5, 68, 77, 50, 59, kCutoffMin, kCutoffMax},
      {6, 69, 78, 51, 60, 0.0f, 1.0f},
      {7, 70, 79, 52, 61, kCutoffMin, kCutoffMax},
      {8, 71, 80, 53, 62, 0.0f, 1.0f},
      {9, 72, 81, 54, 63, 0.0f, 1.0f},
      {89, 92, 93, 90, 91, -1.0f, 1.0f},
  };
  return kTable[bankEntry];
}

namespace {
float Clamp(float v, float low, float high) { return v <= low ? low : v >= high ? high : v; }
}  // namespace

RampPair ApplyMacro(RampPair base, RampPair amount, RampPair macro, int32_t selector, int32_t n,
                    float low, float high) {
  if (selector == 0 || amount.IsZero() || macro.IsZero()) return base;
  const float range = high - low;
  const float fn = static_cast<float>(n);
  const float start = Clamp(base.value + macro.value * amount.value * range, low, high);
  const float end =
      Clamp((base.value + fn * base.change) +
                (macro.value + fn * macro.change) * (amount.value + fn * amount.change) * range,
            low, high);
  return {start, (end - start) / fn};
}

void UpdateRampBank(RampPair* bank, const RampPair* params, int32_t n, bool stereo) {
  const int32_t entries = stereo ? kBankSize : kPanOrWidth;
  for (int32_t b = 0; b < entries; ++b) {
    const Destination& d = DestinationOf(b);
    const int32_t selector = TruncateToInt(params[d.macroSelector].value);
    // Only selectors 1 and 2 name a macro.
    if (selector != 1 && selector != 2) {
      bank[b] = params[d.base];
      continue;
    }
    const RampPair macro = params[selector == 1 ? kMacro1Entry : kMacro2Entry];
    bank[b] = ApplyMacro(params[d.base], params[d.macroAmount], macro, selector, n, d.low, d.high);
  }
}

float Modulate(float c, float depth, float y, int32_t modulator, float low, float high) {
  switch (modulator) {
    case 1:
    case 2:
    case 3:
    case 6: {
      const float d = depth > 0.0f   ? std::min(depth, high - c)
                      : depth < 0.0f ? std::max(depth, low - c)
                                     : 0.0f;
      return c + d * y;
    }
    case kLfo1:
    case kLfo2: {
      const float r = std::max(high - c, c - low);
      const float d = depth > 0.0f ? std::min(depth, r) : depth < 0.0f ? std::max(depth, -r) : 0.0f;
      return Clamp(c + d * y, low, high);
    }
    default: return c;
  }
}

namespace {

// The per-frame value of a destination over a segment.
struct ModulatedRamp {
  const float* row;
  RampPair value, amount;
  int32_t modulator;
  float low, high;
  int32_t m;

  ModulatedRamp(const float* row_, RampPair value_, RampPair amount_, int32_t modulator_,
                float low_, float high_, int32_t m_)
      : row(row_),
        value(value_),
        amount(amount_),
        modulator(modulator_),
        low(low_),
        high(high_),
        m(m_) {
    if (!row || modulator == kNoModulator || amount.IsZero()) row = nullptr;
  }
  bool Modulated() const { return row != nullptr; }
  float At(int32_t i) const {
    const float c = value.At(m + i);
    if (!row) return c;
    return Modulate(c, amount.At(m + i) * (high - low), row[i], modulator, low, high);
  }
};

}  // namespace

void ApplyGain(const float* row, float* const* channels, RampPair gain, RampPair amount,
               int32_t modulator, int32_t channelCount, int32_t n, int32_t m) {
  const ModulatedRamp g(row, gain, amount, modulator, 0.0f, 1.0f, m);
  for (int32_t i = 0; i < n; ++i) {
    const float v = g.At(i);
    for (int32_t c = 0; c < channelCount; ++c) channels[c][m + i] *= v;
  }
}

void ApplyGainCopy(const float* row, float* const* destinations, const float* const* sources,
                   RampPair gain, RampPair amount, int32_t modulator, int32_t channelCount,
                   int32_t n, int32_t m) {
  const ModulatedRamp g(row, gain, amount, modulator, 0.0f, 1.0f, m);
  for (int32_t i = 0; i < n; ++i) {
    const float v = g.At(i);
    for (int32_t c = 0; c < channelCount; ++c) destinations[c][m + i] = v * sources[c][m + i];
  }
}

void ApplyAmp(const float* row, float* const* bus, float* const* outputs, RampPair gain,
              RampPair amount, int32_t modulator, int32_t channelCount, int32_t n, int32_t m,
              bool keepSeparate) {
  ApplyGain(row, bus, gain, amount, modulator, channelCount, n, m);
  if (!keepSeparate) AddBuses(bus, outputs, channelCount, n, m);
}

FilterModulation ComputeFilterControl(const float* cutoffModRow, const float* resonanceModRow,
                                      float* cutoffRow, float* resonanceRow, RampPair cutoff,
                                      RampPair resonance, RampPair cutoffAmount,
                                      RampPair resonanceAmount, int32_t cutoffModulator,
                                      int32_t resonanceModulator, int32_t n, int32_t m) {
  const ModulatedRamp f(cutoffModRow, cutoff, cutoffAmount, cutoffModulator, kCutoffMin, kCutoffMax,
                        m);
  const ModulatedRamp r(resonanceModRow, resonance, resonanceAmount, resonanceModulator, 0.0f, 1.0f,
                        m);
  if (f.Modulated())
    for (int32_t i = 0; i < n; ++i) cutoffRow[i] = f.At(i);
  if (r.Modulated())
    for (int32_t i = 0; i < n; ++i) resonanceRow[i] = r.At(i);
  return {f.Modulated(), r.Modulated()};
}

namespace {
struct PanGains {
  float b, a;
};
PanGains GainsOf(float p) { return {p * p * -0.20710677f + 0.70710677f, p / 2.0f}; }
}  // namespace

void ApplyPan(const float* bus, float* left, float* right, const float* row, RampPair pan,
              RampPair amount, int32_t modulator, int32_t n, int32_t m) {
  const ModulatedRamp p(row, pan, amount, modulator, -1.0f, 1.0f, m);
  for (int32_t i = 0; i < n; ++i) {
    const PanGains g = GainsOf(p.At(i));
    const float x = bus[m + i];
    left[m + i] += (g.b - g.a) * x;
    right[m + i] += (g.b + g.a) * x;
  }
}

void ApplyWidth(const float* busLeft, const float* busRight, float* left, float* right,
                const float* row, RampPair width, RampPair amount, int32_t modulator, int32_t n,
                int32_t m) {
  const ModulatedRamp w(row, width, amount, modulator, -1.0f, 1.0f, m);
  for (int32_t i = 0; i < n; ++i) {
    const PanGains g = GainsOf(w.At(i));
    const float l = busLeft[m + i], r = busRight[m + i];
    left[m + i] += (g.b + g.a) * l + (g.b - g.a) * r;
    right[m + i] += (g.b - g.a) * l + (g.b + g.a) * r;
  }
}

void AddBuses(const float* const* sources, float* const* destinations, int32_t channelCount,
              int32_t n, int32_t m) {
  if (n <= 0) return;
  for (int32_t c = 0; c < channelCount; ++c)
    AddFloatInPlace(sources[c] + m, destinations[c] + m, n);
}

void Route(const float* const* channels, float routing, float* const* filter1Bus,
           float* const* filter2Bus, float* const* ampBus, float* const* outputs,
           int32_t channelCount, int32_t n, int32_t m) {
  float* const* destination = nullptr;
  switch (TruncateToInt(routing)) {
    case kToFilter1: destination = filter1Bus; break;
    case kToFilter2: destination = filter2Bus; break;
    case kToAmp: destination = ampBus; break;
    case kToOutput: destination = outputs; break;
    default: return;
  }
  AddBuses(channels, destination, channelCount, n, m);
}

}  // namespace ovrane

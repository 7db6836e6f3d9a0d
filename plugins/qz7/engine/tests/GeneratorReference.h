#pragma once
// The frame-by-frame rule every render operation of a generator answers to, written from the
// contract rather than from any class: reset, value, advance (linear FM), wrap, sync flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lumora/Generator.h"

namespace qz7test {

enum Variant : int { kFM = 1, kReset = 2, kSync = 4 };

inline const char* VariantName(int v) {
  static const char* names[] = {"Render",          "RenderFM",         "RenderSyncIn",
                                "RenderFMSyncIn",  "RenderSyncOut",    "RenderFMSyncOut",
                                "RenderSyncInOut", "RenderFMSyncInOut"};
  return names[v];
}

struct Block {
  std::vector<float> out;
  std::vector<uint8_t> sync;
  float phase = 0.0f;
  std::vector<float> advanced;  // reference only: the phase after each advance, before a wrap
};

// `wrapFloor`: the wrap removes the integer part (else subtracts 1) without FM too. `value`
// may keep state of its own (one call per sample); `onWrap` runs at each wrap past 1.
inline Block Reference(const std::function<float(float)>& value, float phase, float inc, int n,
                       int variant, const std::vector<float>& fm, float depth,
                       const std::vector<uint8_t>& reset, bool wrapFloor,
                       const std::function<void()>& onWrap = {}) {
  Block b;
  b.out.assign(size_t(n), 0.0f);
  b.sync.assign(size_t(n), 0);
  const float scaled = depth * inc;
  for (int i = 0; i < n; ++i) {
    if ((variant & kReset) && reset[size_t(i)]) phase = 0.0f;
    b.out[size_t(i)] = value(phase);
    phase = (variant & kFM) ? phase + (scaled * fm[size_t(i)] + inc) : phase + inc;
    b.advanced.push_back(phase);
    if (phase >= 1.0f) {
      if (variant & kSync) b.sync[size_t(i)] = 1;
      phase = ((variant & kFM) || wrapFloor) ? phase - std::floor(phase) : phase - 1.0f;
      if (onWrap) onWrap();
    } else if ((variant & kFM) && phase < 0.0f) {
      phase = phase - std::floor(phase);
    }
  }
  b.phase = phase;
  return b;
}

// One call of the variant on `osc`, over buffers the caller cleared.
inline Block Call(VEXA_QXR_Lumora::Generator& osc, int n, int variant, const std::vector<float>& fm,
                  float depth, const std::vector<uint8_t>& reset) {
  Block b;
  b.out.assign(size_t(n) + 1, -7.0f);  // one sentinel past the end
  b.sync.assign(size_t(n) + 1, 0);
  float* o = b.out.data();
  uint8_t* s = b.sync.data();
  const float* m = fm.data();
  const uint8_t* r = reset.data();
  switch (variant) {
    case 0: osc.Render(o, nullptr, n); break;
    case kFM: osc.RenderFM(o, nullptr, n, m, depth); break;
    case kReset: osc.RenderSyncIn(o, nullptr, n, r); break;
    case kFM | kReset: osc.RenderFMSyncIn(o, nullptr, n, m, depth, r); break;
    case kSync: osc.RenderSyncOut(o, nullptr, n, s); break;
    case kFM | kSync: osc.RenderFMSyncOut(o, nullptr, n, m, depth, s); break;
    case kReset | kSync: osc.RenderSyncInOut(o, nullptr, n, r, s); break;
    default: osc.RenderFMSyncInOut(o, nullptr, n, m, depth, r, s); break;
  }
  EXPECT_EQ(b.out[size_t(n)], -7.0f) << "wrote past the block";
  EXPECT_EQ(b.sync[size_t(n)], 0) << "flagged past the block";
  b.out.resize(size_t(n));
  b.sync.resize(size_t(n));
  b.phase = osc.GetPhase();
  return b;
}

// The same call cut into blocks of 1, then `grow`(size) frames, as a host would.
template <class Grow>
Block CallSplit(VEXA_QXR_Lumora::Generator& osc, int n, int variant, const std::vector<float>& fm,
                float depth, const std::vector<uint8_t>& reset, Grow grow) {
  Block parts;
  for (int start = 0, size = 1; start < n; start += size, size = grow(size)) {
    const int m = std::min(size, n - start);
    const Block b = Call(osc, m, variant, std::vector<float>(fm.begin() + start, fm.end()), depth,
                         std::vector<uint8_t>(reset.begin() + start, reset.end()));
    parts.out.insert(parts.out.end(), b.out.begin(), b.out.end());
    parts.sync.insert(parts.sync.end(), b.sync.begin(), b.sync.end());
    parts.phase = b.phase;
  }
  return parts;
}

// Bit for bit.
inline void ExpectSame(const Block& ref, const Block& got, const std::string& what) {
  ASSERT_EQ(ref.out.size(), got.out.size());
  for (size_t i = 0; i < ref.out.size(); ++i) {
    ASSERT_EQ(ref.out[i], got.out[i]) << what << " sample " << i;
    ASSERT_EQ(ref.sync[i], got.sync[i]) << what << " flag " << i;
  }
  EXPECT_EQ(ref.phase, got.phase) << what;
}

// Within float rounding: samples within `tolerance`; each flag on its sample, or one sample
// off where the reference's phase came within rounding of 1 there.
inline void ExpectClose(const Block& ref, const Block& got, float tolerance,
                        const std::string& what) {
  ASSERT_EQ(ref.out.size(), got.out.size());
  const size_t n = ref.out.size();
  auto nearOne = [&](size_t i) { return std::fabs(ref.advanced[i] - 1.0f) < 1e-5f; };
  int refFlags = 0, gotFlags = 0;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(ref.out[i], got.out[i], tolerance) << what << " sample " << i;
    refFlags += ref.sync[i];
    gotFlags += got.sync[i];
    if (ref.sync[i] == got.sync[i]) continue;
    const bool shifted = nearOne(i) || (i > 0 && nearOne(i - 1)) || (i + 1 < n && nearOne(i + 1));
    EXPECT_TRUE(shifted) << what << " flag " << i;
  }
  EXPECT_LE(std::abs(refFlags - gotFlags), 1) << what;
  const float d = std::fabs(ref.phase - got.phase);
  EXPECT_LT(std::fmin(d, 1.0f - d), 1e-4f) << what;
}

}  // namespace qz7test

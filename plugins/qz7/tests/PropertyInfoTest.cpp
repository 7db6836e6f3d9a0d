#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Numpy.h"
#include "qz7/model/PropertyInfo.h"

using namespace VEXA_QXR_Lumora;

namespace {

ScalarPropertyInfo MakeProperty(float min, float max,
                                int32_t kind = ScalarPropertyInfo::kContinuous,
                                int32_t storage = 3) {
  return ScalarPropertyInfo(
      1234, storage, kind, min, max, min, std::make_unique<DfltPropertyIncrementer>(1.0f),
      std::make_unique<DfltPropDesc>(u"Cutoff"), std::make_unique<DfltPropValueDesc>());
}

TEST(ScalarPropertyInfo, DerivedFields) {
  const struct {
    float min, max;
    float step;
    int32_t zeroCode;
    bool bipolar;
  } rows[] = {
      {0, 1, 1e-7f, INT32_MIN, false},    {-1, 1, 2e-7f, 0, true},
      {-100, 0, 1e-5f, INT32_MAX, false}, {-100, -10, 9e-6f, INT32_MAX, false},
      {-1, 3, 4e-7f, -1073741824, true},  {20, 20000, 1.998e-3f, INT32_MIN, false},
  };
  for (const auto& r : rows) {
    const ScalarPropertyInfo p = MakeProperty(r.min, r.max);
    SCOPED_TRACE(testing::Message() << r.min << ".." << r.max);
    EXPECT_EQ((r.max - r.min) / 10000000.0f, p.GetStep());
    EXPECT_FLOAT_EQ(r.step, p.GetStep());
    EXPECT_EQ(float((double(r.max) - r.min) / 4294967295.0), p.GetScale());
    EXPECT_EQ(r.zeroCode, p.GetZeroCode());
    EXPECT_EQ(r.bipolar, p.IsBipolar());
  }
}

TEST(ScalarPropertyInfo, QuantizeCases) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float min, max;
    int32_t kind;
    float in, out;
  } rows[] = {
      {0, 1, 2, 0.5f, 0.5f},         {0, 1, 2, 1.5f, 1.0f},
      {0, 1, 2, -0.1f, 0.0f},        {0, 1, 2, nan, 1.0f},
      {0, 1, 2, inf, 1.0f},          {0, 1, 2, -inf, 0.0f},
      {-1, 1, 2, 0.0f, 0.0f},        {-1, 1, 2, -0.0f, 0.0f},
      {-1, 1, 2, 1e-12f, 0.0f},      {-1, 1, 2, 1e-9f, 0.0f},
      {-1, 1, 2, -1e-9f, 0.0f},      {-1, 1, 2, 0.3f, 0.29999995f},
      {-1, 1, 2, 1.0f, 1.0f},        {-1, 1, 2, -1.0f, -1.0f},
      {0, 127, 0, 2.5f, 3.0f},       {0, 127, 0, 3.49999f, 3.0f},
      {0, 127, 0, -0.5f, 0.0f},      {0, 127, 0, 200.0f, 127.0f},
      {0, 127, 1, nan, 127.0f},      {-24, 24, 1, -2.5f, -3.0f},
      {-24, 24, 1, 2.5f, 3.0f},      {-24, 24, 0, 0.49999997f, 0},
      {-24, 24, 0, -0.49999997f, 0}, {0, 1e9f, 0, 8388609.0f, 8388609.0f},
  };
  for (const auto& r : rows) {
    const ScalarPropertyInfo p = MakeProperty(r.min, r.max, r.kind);
    const float q = p.Quantize(r.in);
    EXPECT_EQ(r.out, q) << r.min << ".." << r.max << " kind " << r.kind << ": " << r.in;
    EXPECT_FALSE(std::signbit(q) && q == 0) << "a negative zero from " << r.in;
  }
}

// numpy follows the grid's steps (float difference, double products, halves away from zero,
// saturation, the zero snap, the clamp) for values in and around several ranges.
TEST(ScalarPropertyInfo, QuantizeMatchesNumpyOnTheGrid) {
  const float ranges[][2] = {{0, 1},      {-1, 1},       {-24, 24},  {-100, 0},
                             {20, 20000}, {-4800, 4800}, {-0.5f, 3}, {0, 22000}};
  std::vector<float> mins, maxs, values;
  std::mt19937 random(1971);
  for (const auto& r : ranges) {
    const float span = r[1] - r[0];
    std::uniform_real_distribution<float> around(r[0] - 0.1f * span, r[1] + 0.1f * span);
    std::vector<float> v = {
        r[0],   r[1],    0,     -0.0f, std::nextafter(r[0], r[1]), std::nextafter(r[1], r[0]),
        1e-10f, -1e-10f, 3e-10f};
    for (int i = 0; i < 2000; ++i) v.push_back(around(random));
    for (float x : v) {
      mins.push_back(r[0]);
      maxs.push_back(r[1]);
      values.push_back(x);
    }
  }
  vexatest::Numpy np;
  np.Write("min", mins);
  np.Write("max", maxs);
  np.Write("v", values);
  ASSERT_EQ(0, np.Run(R"(
f32, f64 = np.float32, np.float64
lo = np.fromfile(d + 'min', dtype=f32); hi = np.fromfile(d + 'max', dtype=f32)
v = np.fromfile(d + 'v', dtype=f32)
scale = ((hi.astype(f64) - lo.astype(f64)) / 4294967295.0).astype(f32)
inv = (f32(1) / scale).astype(f32)
bip = (lo < 0) & (hi > 0)
def code_of(x):
    r = np.sign(x) * np.floor(np.abs(x) + 0.5)
    return np.clip(r, -2.0**31, 2.0**31 - 1)
zero = np.where(hi <= 0, 2.0**31 - 1, np.where(lo >= 0, -2.0**31,
       code_of((0.0 - lo.astype(f64)) * inv.astype(f64) - 2.0**31)))
code = np.where(v >= hi, 2.0**31 - 1, np.where(v <= lo, -2.0**31,
       code_of((v - lo).astype(f32).astype(f64) * inv.astype(f64) - 2.0**31)))
q = ((code + 2.0**31) * scale.astype(f64) + lo.astype(f64)).astype(f32)
q = np.where(bip & ((v == 0) | (code == zero)), f32(0), q)
q = np.where(lo > q, lo, np.where(hi >= q, q, hi)).astype(f32)
q.tofile(d + 'q')
)"));
  const auto expected = np.Read<float>("q");
  ASSERT_EQ(values.size(), expected.size());
  int mismatches = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const float q = MakeProperty(mins[i], maxs[i]).Quantize(values[i]);
    if (std::memcmp(&q, &expected[i], 4) != 0 && ++mismatches < 8)
      ADD_FAILURE() << mins[i] << ".." << maxs[i] << ": " << values[i] << " gives " << q
                    << ", numpy " << expected[i];
  }
  EXPECT_EQ(0, mismatches);
}

TEST(ScalarPropertyInfo, QuantizeChange) {
  const struct {
    float min, max;
    int32_t kind;
    float value, previous;
    bool changed;
    float stored;
  } rows[] = {
      {0, 1, 2, 0.50000005f, 0.5f, false, 0.50000006f},  // within the step
      {0, 1, 2, 0.5000003f, 0.5f, true, 0.5000003f},
      {0, 1, 2, 1.0f, 0.99999994f, true, 1.0f},  // the maximum compares exactly
      {0, 1, 2, 2.0f, 1.0f, false, 1.0f},
      {0, 1, 2, 0.0f, 0.00000001f, true, 0.0f},  // so does the minimum
      {0, 127, 0, 3.4f, 3.0f, false, 3.0f},
      {0, 127, 0, 3.6f, 3.0f, true, 4.0f},
  };
  for (const auto& r : rows) {
    const ScalarPropertyInfo p = MakeProperty(r.min, r.max, r.kind);
    float value = r.value;
    EXPECT_EQ(r.changed, p.QuantizeChange(value, r.previous)) << r.value << " after " << r.previous;
    EXPECT_NEAR(r.stored, value, 1e-7f);
  }
}

TEST(ScalarPropertyInfo, EntityAnswers) {
  const struct {
    int32_t storage;
    bool read, written;
  } rows[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const auto& r : rows) {
    ScalarPropertyInfo p = MakeProperty(-5, 5, 1, r.storage);
    EXPECT_EQ(r.read, p.IsRead());
    EXPECT_EQ(r.written, p.IsWritten());
  }
  ScalarPropertyInfo p = MakeProperty(-5, 5, 1);
  PropertyEntity& entity = p;
  EXPECT_EQ(1234, entity.GetID());
  WideString name;
  entity.GetName(name);
  EXPECT_EQ(u"Cutoff", name);
  EXPECT_EQ(&p, entity.AsPropertyInfo());
  EXPECT_EQ(&p, entity.AsScalarPropertyInfo());
  PropertyInfo plain(7, 3, std::make_unique<DfltPropDesc>(u"Name"));
  EXPECT_EQ(&plain, plain.AsPropertyInfo());
  EXPECT_EQ(nullptr, static_cast<PropertyEntity&>(plain).AsScalarPropertyInfo());
  EXPECT_EQ(-5, p.GetMin());
  EXPECT_EQ(5, p.GetMax());
  EXPECT_EQ(-5, p.GetDefault());
  EXPECT_EQ(1, p.GetValueKind());
  ASSERT_NE(nullptr, p.GetValueDescriptor());
  ASSERT_NE(nullptr, p.GetIncrementer());
}

TEST(DfltPropertyIncrementer, StepsByDirectionAndLeavesLimitsToTheCaller) {
  const DfltPropertyIncrementer one(1.0f);
  const struct {
    float value, direction, out;
  } rows[] = {{3, -0.5f, 2}, {3, 0, 3}, {3, 0.01f, 4}, {127, 1, 128}, {-0.5f, -2, -1.5f}};
  for (const auto& r : rows) EXPECT_EQ(r.out, one.Increment(nullptr, r.value, r.direction));
}

}  // namespace

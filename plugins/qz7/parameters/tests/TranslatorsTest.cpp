// The control scales and the editor's translators over plain kernel-held parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Numpy.h"
#include "TestKernel.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/parameters/Translators.h"

using namespace qz7;
using qz7::test::FloatStore;
using Kernel = qz7::test::TestKernel;

namespace {

// A kernel-held float parameter with its definition.
struct Param {
  Param(Kernel& kernel, int32_t id, float lo, float hi, float dflt, float value)
      : def(id, u"P", lo, hi, dflt, std::make_unique<FloatStore>(id)), live(def, kernel) {
    kernel.values[id] = value;
  }
  PrivateTypedParameterDef<float> def;
  TypedParameter<float> live;
};

struct Counter final : ParameterListener {
  void ParameterChanged(ParameterBase* p, int32_t) override { ids.push_back(p->GetID()); }
  std::vector<int32_t> ids;
};

template <typename T>
struct Holder {  // retains a translator for the test's scope
  explicit Holder(T* t) : p(t) { p->Retain(); }
  ~Holder() { p->Release(); }
  T* operator->() const { return p; }
  T* p;
};

}  // namespace

TEST(ControlScales, EnvelopeBreakpointsHoldBothWays) {
  struct Case {
    const MultiSlopeControlScale* scale;
    double position;
    double value;
  };
  const auto* time = &EnvelopeTimeScale();
  const auto* hold = &EnvelopeHoldScale();
  const auto* level = &EnvelopeLevelScale();
  for (const Case& c :
       {Case{time, 0.0, 0.0}, Case{time, 0.1, 1.0}, Case{time, 0.2, 10.0}, Case{time, 0.7, 500.0},
        Case{time, 1.0, 20000.0}, Case{time, 0.45, 255.0}, Case{hold, 0.0, -20000.0},
        Case{hold, 0.1, -19999.0}, Case{hold, 0.2, -19990.0}, Case{hold, 0.3, -19500.0},
        Case{hold, 0.5, 0.0}, Case{hold, 0.6, 1.0}, Case{hold, 0.7, 10.0}, Case{hold, 0.8, 500.0},
        Case{hold, 1.0, 20000.0}, Case{level, 0.0, 0.0}, Case{level, 0.75, 0.5},
        Case{level, 1.0, 1.0}, Case{level, 0.375, 0.25}}) {
    EXPECT_NEAR(c.value, c.scale->PositionToValue(c.position), 1e-9 * (1 + std::abs(c.value)))
        << c.position;
    EXPECT_NEAR(c.position, c.scale->ValueToPosition(c.value), 1e-12) << c.value;
  }
  double v = 25000.0;
  time->Clamp(v);
  EXPECT_EQ(20000.0, v);
  // Each segment steps by its own pair: (step, fine step) of 0.1/0.1, 1/1, 10/1, 100/10.
  EXPECT_DOUBLE_EQ(2.0, time->StepBy(1.0, 1));
  EXPECT_DOUBLE_EQ(0.9, time->StepBy(1.0, -1));
  EXPECT_DOUBLE_EQ(60.0, time->StepBy(50.0, 1));
  EXPECT_DOUBLE_EQ(51.0, time->FineStepBy(50.0, 1));
  EXPECT_DOUBLE_EQ(700.0, time->StepBy(600.0, 1));
  EXPECT_DOUBLE_EQ(20000.0, time->StepBy(20000.0, 1));
}

// Between breakpoints both directions are straight lines: numpy's interp over the breakpoint
// tables, on a grid of positions and a grid of values.
TEST(ControlScales, EnvelopeScalesMatchNumpyInterp) {
  std::vector<double> positions;
  for (int i = 0; i <= 1000; ++i) positions.push_back(i / 1000.0);
  std::vector<double> values;
  for (int i = 0; i <= 4000; ++i) values.push_back(-20000.0 + i * 10.0);
  for (double v = 0.0; v <= 600.0; v += 0.25) values.push_back(v);
  for (double v = -20000.0; v <= -19400.0; v += 0.25) values.push_back(v);
  for (double v = 0.0; v <= 1.0; v += 1.0 / 512) values.push_back(v);
  vexatest::Numpy np;
  np.Write("p", positions);
  np.Write("v", values);
  ASSERT_EQ(0, np.Run(R"(
p = np.fromfile(d + 'p'); v = np.fromfile(d + 'v')
tables = {
  'time': ([0, 0.1, 0.2, 0.7, 1.0], [0, 1, 10, 500, 20000]),
  'hold': ([0, 0.1, 0.2, 0.3, 0.5, 0.6, 0.7, 0.8, 1.0],
           [-20000, -19999, -19990, -19500, 0, 1, 10, 500, 20000]),
  'level': ([0, 0.75, 1.0], [0, 0.5, 1.0]),
}
for name, (xp, fp) in tables.items():
  np.interp(p, xp, fp).tofile(d + name + '_value')
  np.interp(np.clip(v, fp[0], fp[-1]), fp, xp).tofile(d + name + '_position')
)"));
  const std::pair<const char*, const MultiSlopeControlScale*> scales[] = {
      {"time", &EnvelopeTimeScale()},
      {"hold", &EnvelopeHoldScale()},
      {"level", &EnvelopeLevelScale()}};
  for (const auto& [name, scale] : scales) {
    const auto expectedValues = np.Read<double>(std::string(name) + "_value");
    const auto expectedPositions = np.Read<double>(std::string(name) + "_position");
    ASSERT_EQ(positions.size(), expectedValues.size());
    ASSERT_EQ(values.size(), expectedPositions.size());
    int failures = 0;
    for (size_t i = 0; i < positions.size() && failures < 5; ++i) {
      const double got = scale->PositionToValue(positions[i]);
      if (std::abs(got - expectedValues[i]) > 1e-9 * (1.0 + std::abs(expectedValues[i])))
        ADD_FAILURE() << name << " at " << positions[i] << ": " << got << ++failures;
    }
    for (size_t i = 0; i < values.size() && failures < 5; ++i) {
      const double got = scale->ValueToPosition(values[i]);
      if (std::abs(got - expectedPositions[i]) > 1e-12)
        ADD_FAILURE() << name << " of " << values[i] << ": " << got << ++failures;
    }
  }
}

TEST(ControlScales, CreateControlScaleChoosesByKneeAndSigns) {
  // Linear without a knee, stepping by the first pair.
  auto linear = CreateControlScale(-5.0, 15.0, 0.0, 3.0, 2.0, 0.5, 9.0, 9.0);
  EXPECT_DOUBLE_EQ(5.0, linear->PositionToValue(0.5));
  EXPECT_DOUBLE_EQ(2.0, linear->GetStep());
  EXPECT_DOUBLE_EQ(0.5, linear->GetFineStep());
  EXPECT_NE(nullptr, dynamic_cast<DualSlopeControlScale*>(
                         CreateControlScale(0.0, 1.0, 0.75, 0.5, 0.1, 0.01, 0.1, 0.01).get()));
  // Opposite signs: -knee at 1 - kneePosition, +knee at kneePosition.
  auto both = CreateControlScale(-100.0, 100.0, 0.75, 10.0, 1.0, 0.1, 10.0, 1.0);
  EXPECT_EQ(nullptr, dynamic_cast<DualSlopeControlScale*>(both.get()));
  struct Case {
    double position, value;
  };
  for (const Case& c :
       {Case{0.0, -100.0}, Case{0.25, -10.0}, Case{0.5, 0.0}, Case{0.75, 10.0}, Case{1.0, 100.0}}) {
    EXPECT_DOUBLE_EQ(c.value, both->PositionToValue(c.position));
    EXPECT_DOUBLE_EQ(c.position, both->ValueToPosition(c.value));
  }
  EXPECT_DOUBLE_EQ(1.0, both->StepBy(0.0, 1));
  EXPECT_DOUBLE_EQ(30.0, both->StepBy(20.0, 1));

  // Without segments a multi-slope scale is straight and steps by 0.1 and 0.01.
  MultiSlopeControlScale plain(0.0, 2.0);
  EXPECT_DOUBLE_EQ(0.5, plain.PositionToValue(0.25));
  EXPECT_DOUBLE_EQ(0.1, plain.GetStep());
  EXPECT_DOUBLE_EQ(0.01, plain.GetFineStep());
  EXPECT_THROW(MultiSlopeControlScale(0.0, 1.0, {{0.1, 0.1, 0.5, 0.5}, {0.1, 0.1, 1.0, 0.4}}),
               std::invalid_argument);

  CountingNumberControlScale counting(0.0, 0.0);
  counting.SetRange(1.0, 8.0);
  EXPECT_TRUE(counting.IsDiscrete());
  EXPECT_DOUBLE_EQ(5.0, counting.PositionToValue(0.5));  // 4.5 rounds away from zero
  EXPECT_DOUBLE_EQ(8.0, counting.StepBy(8.0, 1));
}

TEST(Translators, EnvelopePositionsWriteTheirProperties) {
  Kernel kernel;
  Param attack(kernel, 1, 0.0f, 20000.0f, 0.0f, 10.0f);
  Param amount(kernel, 2, -20000.0f, 20000.0f, 0.0f, 0.0f);
  Param hold(kernel, 3, -20000.0f, 20000.0f, 0.0f, 0.0f);

  // The attack point at x = -0.2: scaling by -1, then the time scale.
  auto* time = new TimeTranslator(&attack.live);
  Holder scaled(new ScalingParameterTranslator<float>(time, -1.0f));
  EXPECT_EQ(1, time->GetReferenceCount());
  EXPECT_FLOAT_EQ(-1.0f, scaled->GetMinValue());
  EXPECT_FLOAT_EQ(0.0f, scaled->GetMaxValue());
  scaled->SetValue(-0.2f, 0, nullptr);
  EXPECT_FLOAT_EQ(10.0f, kernel.values[1]);
  EXPECT_FLOAT_EQ(-0.2f, scaled->GetValue());

  // The modulated attack point at x = -0.45 with Attack 10: 255 - 10 = 245.
  auto* mod = new ModTimeTranslator(&amount.live, &attack.live);
  Holder modScaled(new ScalingParameterTranslator<float>(mod, -1.0f));
  modScaled->SetValue(-0.45f, 0, nullptr);
  EXPECT_FLOAT_EQ(245.0f, kernel.values[2]);
  EXPECT_FLOAT_EQ(0.45f, mod->GetValue());
  EXPECT_FLOAT_EQ(1.0f, mod->GetMaxValue());
  EXPECT_FLOAT_EQ(0.5f, mod->GetDefaultValue());
  kernel.values[1] = 20000.0f;
  kernel.values[2] = 5000.0f;
  EXPECT_FLOAT_EQ(1.0f, mod->GetValue()) << "the sum is clamped before mapping";

  Holder h(new HoldTranslator(&hold.live));
  struct Case {
    float hold, x;
  };
  for (const Case& c : {Case{-20000.0f, -1.0f}, Case{0.0f, 0.0f}, Case{20000.0f, 1.0f}}) {
    kernel.values[3] = c.hold;
    EXPECT_FLOAT_EQ(c.x, h->GetValue()) << c.hold;
  }
  EXPECT_FLOAT_EQ(-1.0f, h->GetMinValue());
  EXPECT_FLOAT_EQ(1.0f, h->GetMaxValue());
  kernel.values[3] = 77.0f;
  h->SetValue(0.0f, 0, nullptr);
  EXPECT_FLOAT_EQ(0.0f, kernel.values[3]);

  Param level(kernel, 4, 0.0f, 1.0f, 0.0f, 0.0f);
  Holder l(new LevelTranslator(&level.live));
  l->SetValue(0.75f, 0, nullptr);
  EXPECT_FLOAT_EQ(0.5f, kernel.values[4]);
}

TEST(Translators, ShiftCastAndReferenceCounts) {
  Kernel kernel;
  Param p(kernel, 5, 0.0f, 10.0f, 2.0f, 4.0f);
  auto* shift = new ShiftParameterTranslator<float>(&p.live, 1.5f);
  EXPECT_EQ(0, shift->GetReferenceCount());
  shift->Retain();
  EXPECT_FLOAT_EQ(5.5f, shift->GetValue());
  EXPECT_FLOAT_EQ(3.5f, shift->GetDefaultValue());
  shift->SetOffset(-1.0f);
  shift->SetValue(6.0f, 0, nullptr);
  EXPECT_FLOAT_EQ(7.0f, kernel.values[5]);

  {
    Holder cast(new CastParameterTranslator<double, float>(shift));
    EXPECT_EQ(2, shift->GetReferenceCount());
    EXPECT_DOUBLE_EQ(6.0, cast->GetValue());
  }
  EXPECT_EQ(1, shift->GetReferenceCount());
  shift->Release();  // deletes it; the sanitizer would catch a leak or a double free

  kernel.values[6] = 3.0f;
  PrivateTypedParameterDef<int32_t> def(6, u"I", -10, 10, 0,
                                        std::make_unique<qz7::test::KernelStore<int32_t>>(6));
  TypedParameter<int32_t> live(def, kernel);
  // The cast holds the shift's only reference.
  Holder toDouble(new CastParameterTranslator<double, int32_t>(
      new ShiftParameterTranslator<int32_t>(&live, 1)));
  toDouble->SetValue(-2.9, 0, nullptr);  // -2 toward zero, minus the offset
  EXPECT_FLOAT_EQ(-3.0f, kernel.values[6]);
  EXPECT_DOUBLE_EQ(-2.0, toDouble->GetValue());
}

TEST(Translators, MultiplexerSelectsAndBroadcasts) {
  Kernel kernel;
  std::vector<std::unique_ptr<Param>> slots;
  for (int32_t i = 0; i < 16; ++i)
    slots.push_back(std::make_unique<Param>(kernel, 100 + i, 0.0f, 1.0f, 0.0f, 0.01f * i));
  Holder mux(new MultiplexerTranslator<float>(&slots[0]->live, false));
  for (int32_t i = 1; i < 16; ++i) mux->Append(&slots[size_t(i)]->live);
  Counter listener;
  mux->AddListener(&listener);

  mux->Select(3);
  EXPECT_EQ((std::vector<int32_t>{103}), listener.ids);
  EXPECT_THROW(mux->Select(16), std::out_of_range);
  mux->SetValue(0.5f, 0, nullptr);
  EXPECT_FLOAT_EQ(0.5f, kernel.values[103]);
  EXPECT_FLOAT_EQ(0.02f, kernel.values[102]);
  EXPECT_TRUE(mux->IsParameter(&slots[3]->live));
  EXPECT_FALSE(mux->IsParameter(&slots[2]->live));

  mux->SetBroadcast(true);
  for (int32_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(0.5f, mux->GetValueAt(i)) << i;
  mux->SetValue(0.25f, 0, nullptr);
  for (int32_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(0.25f, kernel.values[100 + i]) << i;
}

TEST(Translators, PairWritesOnlyTheCoordinateThatChanged) {
  Kernel kernel;
  Param x(kernel, 7, 0.0f, 1.0f, 0.0f, 0.2f);
  Param y(kernel, 8, 0.0f, 1.0f, 0.0f, 0.3f);
  Holder pair(new PairSplitterTranslator(&x.live, &y.live));
  Counter listener;
  pair->AddListener(&listener);
  pair->SetValue({0.2f, 0.9f}, 0, nullptr);
  EXPECT_EQ((std::vector<int32_t>{8}), listener.ids);
  EXPECT_FLOAT_EQ(0.9f, kernel.values[8]);
  // With the option both are written, whatever they hold.
  pair->SetValue({0.2f, 0.9f}, 1, nullptr);
  EXPECT_EQ((std::vector<int32_t>{8, 7}), listener.ids);
  EXPECT_TRUE(pair->IsParameter(&y.live));
  EXPECT_EQ((std::pair<float, float>{0.2f, 0.9f}), pair->GetValue());
}

// The editor's graphs over the real kernel, engine and synth definition: the parameter table
// is the one the plug-in registers, values change as the host's edits do, and the curves come
// from the engine's own filter sections and preview generators. The filter response is
// checked against scipy's sosfreqz of the same sections; the four graphs are drawn to a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "PaneWindowTest.h"
#include "PanelShot.h"
#include "SynthDefFixture.h"
#include "TempDir.h"
#include "core/module/ModuleGlobals.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/editor/EnvelopeGraph.h"
#include "qz7/editor/FilterGraph.h"
#include "qz7/editor/ImageList.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/WaveGraphs.h"
#include "qz7/model/PropertyID.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/StereoZunKernel.h"

namespace {

using namespace qz7;
constexpr double kPi = std::numbers::pi;

// The kernel with its host ramps and the parameter table the plug-in registers over it.
struct Rig {
  RampSetRecord record;
  std::unique_ptr<StereoZunKernel> kernel;
  VariantInfo variant{0, 0};
  std::unique_ptr<VEXA_QXR_Lumora::SoundDefGlue> definition;
  std::unique_ptr<ParameterMgr> manager;

  Rig() {
    vexahost::HostModel::Get().Reset();
    record.rampSet = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
    record.rampIter = ZunEffectRampSet_GetRampIter(record.rampSet);
    VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
    for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
      const auto* info = def.GetScalarPropertyInfoByIndex(i);
      const int32_t id = info->GetID();
      if (id >= 2000 && (static_cast<uint32_t>(id) >> 16) != 0x4000u) continue;
      VexaErrorInfo error{};
      ZunEffectRampSet_AddRamp(record.rampSet, &error, id, info->GetDefault());
      ++record.rampCount;
    }
    kernel = std::make_unique<StereoZunKernel>(record, 48000.0f, 64,
                                               VEXA_QXR_Lumora::CreateEngineGlue(FSBundle()));
    definition = std::make_unique<VEXA_QXR_Lumora::SoundDefGlue>(def);
    RegisterKernelParameters(variant, *definition);
    manager = std::make_unique<ParameterMgr>(variant, *kernel);
  }
  ~Rig() {
    manager.reset();
    kernel.reset();
    ZunEffectRampSet_Delete(record.rampSet);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  const ParameterTable& Table() const { return manager->GetTable(); }
  // As a host edit arrives: written, then seen by the listeners.
  void Set(int32_t id, double value) {
    ScalarParameter& p = Table().GetById(id);
    p.SetValueAsEditFromDouble(value);
    p.Refresh();
  }
  double Get(int32_t id) const { return Table().GetById(id).GetValueAsDouble(); }
};

// The read-out as the settings view keeps it.
struct Readout final : ReadoutBinder {
  void BindReadout(ParameterBase* base, ParameterBase* amount, bool bipolar) override {
    bound.push_back({base ? base->GetID() : -1, amount ? amount->GetID() : -1, bipolar});
  }
  void UnbindReadout(ParameterBase* base) override { unbound.push_back(base->GetID()); }
  bool IsModulatorBipolar(int32_t slot) override { return slot % 2 == 1; }
  struct Binding {
    int32_t base, amount;
    bool bipolar;
    bool operator==(const Binding&) const = default;
  };
  std::vector<Binding> bound;
  std::vector<int32_t> unbound;
};

// A drag of a point by the user, as the graph pane runs it: press, moves, release.
void Drag(GraphControlPoint& point, float x, float y) {
  point.BeginDrag();
  point.DragTo(x, y);
  point.EndDrag();
}

// ---- the pane -----------------------------------------------------------------------------

TEST(GraphPaneTest, PointsKeepWithinLimitsAndVisibleAxes) {
  GraphPane pane;
  pane.SetFrame(QD::Rect(0, 0, 50, 100));
  pane.SetXMin(0.001f);
  pane.SetXMax(10.0f);
  pane.SetXLogarithmic(true);
  pane.SetYMin(-1.0f);
  pane.SetYMax(1.0f);
  GraphControlPoint* point = pane.AddControlPoint(std::make_unique<GraphControlPoint>());
  const struct {
    float x0, x1, y0, y1;  // limits
    float x, y;            // a move
    float heldX, heldY;
  } cases[] = {
      {-INFINITY, INFINITY, -INFINITY, INFINITY, 50.0f, -3.0f, 10.0f, -1.0f},  // the axes
      {-INFINITY, INFINITY, -INFINITY, INFINITY, -5.0f, 0.5f, 0.001f, 0.5f},
      {0.01f, 0.1f, 0.0f, 0.0f, 5.0f, 0.5f, 0.1f, 0.0f},  // the limits
      {0.01f, 0.1f, 0.0f, 0.0f, NAN, 0.5f, 0.01f, 0.0f},  // a NaN on the lower limit
  };
  for (const auto& c : cases) {
    point->SetLimits(c.x0, c.x1, c.y0, c.y1);
    point->MoveTo(c.x, c.y);
    EXPECT_EQ(point->GetX(), c.heldX) << c.x;
    EXPECT_EQ(point->GetY(), c.heldY) << c.y;
  }
  // New limits hold the point at once.
  point->SetLimits(1.0f, 2.0f, 0.25f, 0.5f);
  EXPECT_EQ(point->GetX(), 1.0f);
  EXPECT_EQ(point->GetY(), 0.25f);
  // A decade is a quarter of the width; pixels map back.
  EXPECT_NEAR(pane.ToPixels(0.01, 0.0).x, 25.0f, 1e-4);
  EXPECT_NEAR(pane.ToPixels(1.0, 0.5).y, 37.5f, 1e-4);
  const CG::Point back = pane.FromPixels(75.0, 12.5);
  EXPECT_NEAR(back.x, 1.0f, 1e-5);
  EXPECT_NEAR(back.y, -0.5f, 1e-6);
}

TEST(GraphPaneTest, DataSpacingEndsExactlyAtTheEnd) {
  const IdentityGraphDataFunc identity;
  GraphData even;
  even.Compute(-0.3f, 0.7f, 7, identity);
  ASSERT_EQ(even.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(even.X()[i], -0.3 + i / 6.0, 1e-6);
    EXPECT_EQ(even.Y()[i], even.X()[i]);
  }
  EXPECT_EQ(even.X()[6], 0.7f);
  GraphData log;
  log.ComputeLogSpaced(FilterGraph::kMinRadians, FilterGraph::kMaxRadians, 50, identity);
  EXPECT_EQ(log.X()[0], FilterGraph::kMinRadians);
  EXPECT_EQ(log.X()[49], FilterGraph::kMaxRadians);
  for (int i = 1; i < 49; ++i)
    EXPECT_NEAR(log.X()[i] / log.X()[i - 1], std::pow(1e4, 1 / 49.0), 1e-5);
}

// ---- envelope ------------------------------------------------------------------------------

constexpr int32_t kEnv = 1;  // the second envelope
const int32_t kEnvBase = EnvelopeParamIDBase(kEnv);
const int32_t kAttack = kEnvBase + 2, kDecay = kEnvBase + 3, kSustain = kEnvBase + 4,
              kHold = kEnvBase + 5, kRelease = kEnvBase + 6;
int32_t AttackEnabled(int s) { return EnvelopeSubIDBase1(kEnv) + 16 + s; }
int32_t AttackAmount(int s) { return EnvelopeSubIDBase2(kEnv) + 16 + s; }
int32_t ReleaseEnabled(int s) { return EnvelopeSubIDBase1(kEnv) + 80 + s; }
int32_t ReleaseAmount(int s) { return EnvelopeSubIDBase2(kEnv) + 80 + s; }

struct EnvelopeTest : ::testing::Test {
  Rig rig;
  Readout readout;
  EnvelopeGraph graph{kEnv, QD::Rect(0, 0, 96, 236), &readout, rig.Table(), rig.kernel.get()};
  GraphControlPoint& P(EnvelopeGraph::Point p) { return graph.GetPoint(p); }
};

TEST_F(EnvelopeTest, ShapeFollowsTheProperties) {
  using G = EnvelopeGraph;
  const struct {
    int32_t id;
    double value;
    G::Point point;
    float x;  // where the point sits; NaN: the hold marker's x
    float y;
  } cases[] = {
      {kAttack, 0, G::kAttackPoint, 0.0f, 0.0f},       // at the peak
      {kAttack, 20000, G::kAttackPoint, -1.0f, 0.0f},  // at the start
      {kAttack, 10, G::kAttackPoint, -0.2f, 0.0f},     // 10 ms at position 0.2
      {kDecay, 500, G::kDecayPoint, 0.7f, 0.75f},      // sustain 0.5 at three quarters
      {kHold, 0, G::kHoldPoint, NAN, 0.75f},           // on the marker
  };
  rig.Set(kSustain, 0.5);
  for (const auto& c : cases) {
    rig.Set(c.id, c.value);
    const float x = std::isnan(c.x) ? graph.GetHoldMarker().X()[0] : c.x;
    EXPECT_NEAR(P(c.point).GetX(), x, 1e-5) << c.id << " " << c.value;
    EXPECT_NEAR(P(c.point).GetY(), c.y, 1e-6) << c.id << " " << c.value;
  }
  // The plateau: both sustain corners at three quarters of the height, the hold point on
  // the decay point's x for -20000 and two units right of it for 20000.
  const GraphData& shape = graph.GetShape();
  EXPECT_FLOAT_EQ(shape.Y()[2], 0.75f);
  EXPECT_FLOAT_EQ(shape.Y()[3], 0.75f);
  EXPECT_FLOAT_EQ(shape.Y()[1], 1.0f);
  const float dx = shape.X()[2];
  rig.Set(kHold, -20000);
  EXPECT_FLOAT_EQ(P(G::kHoldPoint).GetX(), dx);
  rig.Set(kHold, 20000);
  EXPECT_FLOAT_EQ(P(G::kHoldPoint).GetX(), dx + 2.0f);
  EXPECT_FLOAT_EQ(shape.X()[3], dx + 2.0f);
}

TEST_F(EnvelopeTest, DecayMovesHoldMarkerAndReleaseTogether) {
  rig.Set(kHold, 5);
  rig.Set(kDecay, 10);
  const float hold0 = P(EnvelopeGraph::kHoldPoint).GetX();
  const float marker0 = graph.GetHoldMarker().X()[0];
  const float release0 = graph.GetReleaseCurve().X()[0];
  const float mod0 = graph.GetModReleaseCurve().X()[0];
  const float point0 = P(EnvelopeGraph::kReleasePoint).GetX();
  struct Count final : ParameterListener {
    void ParameterChanged(ParameterBase*, int32_t) override { ++n; }
    int n = 0;
  } holdNews;
  rig.Table().GetTypedById<float>(kHold).AddListener(&holdNews);
  rig.Set(kDecay, 500);  // position 0.2 -> 0.7
  const float d = 0.5f;
  EXPECT_NEAR(P(EnvelopeGraph::kHoldPoint).GetX() - hold0, d, 1e-5);
  EXPECT_NEAR(graph.GetHoldMarker().X()[0] - marker0, d, 1e-5);
  EXPECT_NEAR(graph.GetReleaseCurve().X()[0] - release0, d, 1e-5);
  EXPECT_NEAR(graph.GetModReleaseCurve().X()[0] - mod0, d, 1e-5);
  EXPECT_NEAR(P(EnvelopeGraph::kReleasePoint).GetX() - point0, d, 1e-5);
  EXPECT_DOUBLE_EQ(rig.Get(kHold), 5.0);
  EXPECT_EQ(holdNews.n, 0) << "moving the hold point's limits neither writes nor announces Hold";
}

TEST_F(EnvelopeTest, ReleaseCurveFallsToOnePercentAtItsPosition) {
  rig.Set(kSustain, 1.0);
  rig.Set(kRelease, 500);  // position 0.7
  const GraphData& curve = graph.GetReleaseCurve();
  ASSERT_EQ(curve.Count(), 100);
  const float x0 = graph.GetShape().X()[3] - graph.GetUnitsPerPixel();
  EXPECT_FLOAT_EQ(curve.X()[0], x0);
  EXPECT_FLOAT_EQ(curve.X()[99], 4.0f);
  EXPECT_FLOAT_EQ(P(EnvelopeGraph::kReleasePoint).GetX(), x0 + 0.7f);
  for (int i = 0; i < 100; ++i) {
    const double expected = std::pow(0.01, (curve.X()[i] - x0) / 0.7);
    EXPECT_NEAR(curve.Y()[i], expected, 1e-5) << i;
  }
  // Release 0: the sustain level at x0, nothing right of it.
  rig.Set(kRelease, 0);
  EXPECT_FLOAT_EQ(curve.Y()[0], 1.0f);
  for (int i = 1; i < 100; ++i) EXPECT_EQ(curve.Y()[i], 0.0f) << i;
}

TEST_F(EnvelopeTest, ModulatedSidesShowForTheSelectedSlot) {
  GraphPane& pane = graph.GetGraph();
  auto shown = [&] {
    return std::vector<bool>{pane.IsDataVisible(&graph.GetModAttackLine()),
                             P(EnvelopeGraph::kModAttackPoint).IsVisible(),
                             pane.IsDataVisible(&graph.GetModReleaseCurve()),
                             P(EnvelopeGraph::kModReleasePoint).IsVisible()};
  };
  rig.Set(AttackEnabled(3), 1);
  rig.Set(ReleaseEnabled(3), 1);
  rig.Set(ReleaseEnabled(5), 1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false})) << "none selected";
  rig.Set(kModulatorSelection, 5);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true}));
  rig.Set(kModulatorSelection, 3);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
  rig.Set(AttackEnabled(3), 0);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true}));
  rig.Set(kModulatorSelection, -1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));

  // The amount: attack 10 ms and 245 ms more put the line and its point at 255 ms (0.45).
  rig.Set(kModulatorSelection, 3);
  rig.Set(AttackEnabled(3), 1);
  rig.Set(kAttack, 10);
  rig.Set(AttackAmount(3), 245);
  EXPECT_NEAR(graph.GetModAttackLine().X()[0], -0.45f, 1e-5);
  EXPECT_NEAR(P(EnvelopeGraph::kModAttackPoint).GetX(), -0.45f, 1e-5);
  // Dragging the modulated point writes the amount only.
  Drag(P(EnvelopeGraph::kModAttackPoint), -0.7f, 0.0f);
  EXPECT_NEAR(rig.Get(AttackAmount(3)), 490.0, 1e-3);
  EXPECT_DOUBLE_EQ(rig.Get(kAttack), 10.0);
  // Release amount: the dashed curve reaches 1 % at the sum's position.
  rig.Set(kRelease, 10);
  rig.Set(ReleaseAmount(3), 490);
  const GraphData& mod = graph.GetModReleaseCurve();
  const float x0 = mod.X()[0];
  for (int i = 0; i < 100; i += 11)
    EXPECT_NEAR(mod.Y()[i], graph.GetShape().Y()[3] * std::pow(0.01, (mod.X()[i] - x0) / 0.7),
                1e-5);
}

TEST_F(EnvelopeTest, PointsWriteThroughTheirTranslators) {
  using G = EnvelopeGraph;
  rig.Set(kSustain, 0.5);
  // The hold point dragged vertically changes the sustain level, as the decay point does.
  Drag(P(G::kHoldPoint), P(G::kHoldPoint).GetX(), 1.0f);
  EXPECT_NEAR(rig.Get(kSustain), 1.0, 1e-6);
  Drag(P(G::kDecayPoint), P(G::kDecayPoint).GetX(), 0.75f);
  EXPECT_NEAR(rig.Get(kSustain), 0.5, 1e-6);
  Drag(P(G::kAttackPoint), -0.2f, 0.5f);  // horizontal: y stays
  EXPECT_NEAR(rig.Get(kAttack), 10.0, 1e-3);
  EXPECT_EQ(P(G::kAttackPoint).GetY(), 0.0f);
  // Beyond the limits the point stops at them.
  Drag(P(G::kAttackPoint), -3.0f, 0.0f);
  EXPECT_NEAR(rig.Get(kAttack), 20000.0, 1e-2);

  // Presses show the property (and the selected amount) in the read-out.
  rig.Set(kModulatorSelection, 1);
  rig.Set(ReleaseEnabled(1), 1);
  readout.bound.clear();
  Drag(P(G::kReleasePoint), P(G::kReleasePoint).GetX(), 0.0f);
  Drag(P(G::kAttackPoint), -0.5f, 0.0f);
  EXPECT_EQ(readout.bound, (std::vector<Readout::Binding>{{kRelease, ReleaseAmount(1), true},
                                                          {kAttack, -1, false}}));
  EXPECT_EQ(readout.unbound.back(), kAttack);
}

// ---- filter --------------------------------------------------------------------------------

constexpr int32_t kFilter = 0;
const int32_t kFilterBase = FilterParamIDBase(kFilter);
const int32_t kMode = kFilterBase, kOrder = kFilterBase + 1, kFrequency = kFilterBase + 3,
              kResonance = kFilterBase + 4;
int32_t FrequencyEnabled(int s) { return FilterSubIDBase1(kFilter) + 16 + s; }
int32_t ResonanceEnabled(int s) { return FilterSubIDBase1(kFilter) + 32 + s; }
int32_t ResonanceAmount(int s) { return FilterSubIDBase2(kFilter) + 32 + s; }

struct FilterTest : ::testing::Test {
  Rig rig;
  Readout readout;
  FilterGraph graph{kFilter, &readout, rig.Table(), rig.kernel.get()};
  FilterTest() { graph.SetFrame(QD::Rect(0, 0, 96, 236)); }
};

// sosfreqz of the kernel's sections at the graph's frequencies, in dB, one line per value.
std::vector<double> SosFreqz(const std::vector<std::array<double, 5>>& sections,
                             const GraphData& data) {
  static vexatest::TempDir folder{"qz7graphs"};
  const auto file = folder.Path() / "sections.txt";
  {
    std::ofstream out(file);
    out.precision(17);
    for (const auto& s : sections)
      out << s[0] << ' ' << s[1] << ' ' << s[2] << ' ' << s[3] << ' ' << s[4] << '\n';
    out << "x";
    for (int i = 0; i < data.Count(); ++i) out << ' ' << data.X()[i];
    out << '\n';
  }
  const std::string script =
      "import sys, numpy as np; from scipy.signal import sosfreqz\n"
      "lines = open(sys.argv[1]).read().split('\\n')\n"
      "rows = [list(map(float, l.split())) for l in lines if l and l[0] != 'x']\n"
      "x = np.array([float(v) for v in [l for l in lines if l.startswith('x')][0].split()[1:]])\n"
      "sos = np.array([[r[0], r[1], r[2], 1.0, r[3], r[4]] for r in rows])\n"
      "w, h = sosfreqz(sos, worN=x)\n"
      "with np.errstate(divide='ignore'):\n"
      "  print('\\n'.join(repr(v) for v in 20 * np.log10(np.abs(h))))\n"
      "print('logspace', np.max(np.abs(x / np.logspace(np.log10(np.pi / 1e4), np.log10(np.pi), "
      "50) - 1)))\n";
  const auto py = folder.Path() / "oracle.py";
  std::ofstream(py) << script;
  const std::string out =
      deftest::RunTool("/usr/bin/python3 '" + py.string() + "' '" + file.string() + "'");
  std::istringstream lines(out);
  std::vector<double> db;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("logspace", 0) == 0) {
      EXPECT_LT(std::stod(line.substr(9)), 1e-6) << "x values are numpy's logspace";
      continue;
    }
    db.push_back(line == "-inf" ? -INFINITY : std::stod(line));
  }
  return db;
}

TEST_F(FilterTest, ResponseMatchesScipyOfTheSameSections) {
  const struct {
    int mode, order;
    double frequency, resonance;
  } cases[] = {{0, 2, 12000, 0},  {0, 4, 3000, 0.8}, {3, 1, 6000, 0.3},
               {1, 2, 9000, 0.5}, {2, 4, 7000, 0.2}, {3, 3, -2000, 1.0}};
  for (const auto& c : cases) {
    rig.Set(kMode, c.mode);
    rig.Set(kOrder, c.order);
    rig.Set(kFrequency, c.frequency);
    rig.Set(kResonance, c.resonance);
    double b0[8], b1[8], b2[8], a1[8], a2[8];
    const int32_t n = rig.kernel->GetFilterResponse(c.mode, c.order, float(c.frequency),
                                                    float(c.resonance), 8, b0, b1, b2, a1, a2);
    ASSERT_GT(n, 0);
    std::vector<std::array<double, 5>> sections;
    for (int32_t i = 0; i < n; ++i) sections.push_back({b0[i], b1[i], b2[i], a1[i], a2[i]});
    const GraphData& r = graph.GetResponse();
    const std::vector<double> db = SosFreqz(sections, r);
    ASSERT_EQ(db.size(), 50u);
    int finite = 0;
    for (int i = 0; i < 50; ++i) {
      if (!std::isfinite(db[i])) continue;
      ++finite;
      EXPECT_NEAR(r.Y()[i], db[i], 0.01) << "mode " << c.mode << " order " << c.order << " " << i;
    }
    EXPECT_GT(finite, 40);
    EXPECT_FLOAT_EQ(r.X()[49], FilterGraph::kMaxRadians);
  }
}

TEST_F(FilterTest, PointSitsAtCutoffAndResonance) {
  GraphControlPoint& point = graph.GetBasePoint();
  rig.Set(kMode, 0);
  rig.Set(kOrder, 2);
  rig.Set(kFrequency, 12000);
  rig.Set(kResonance, 0);
  EXPECT_NEAR(point.GetX(), kPi / 2, 1e-6);
  EXPECT_EQ(point.GetY(), 0.0f);
  rig.Set(kResonance, 1);
  EXPECT_EQ(point.GetY(), 20.0f);
  // Below the axis the point is held at the axis minimum.
  rig.Set(kFrequency, -6000);
  EXPECT_FLOAT_EQ(point.GetX(), FilterGraph::kMinRadians);

  const struct {
    float x, y;
    double frequency, resonance;
  } drags[] = {{float(kPi), 10.0f, 12000, 0.5},
               {FilterGraph::kMinRadians, 20.0f, 1200 * std::log2(1e-4) + 13200, 1.0},
               {float(kPi / 8), 0.0f, 9600, 0.0}};
  for (const auto& d : drags) {
    Drag(point, d.x, d.y);
    EXPECT_NEAR(rig.Get(kFrequency), d.frequency, 0.01) << d.x;
    EXPECT_NEAR(rig.Get(kResonance), d.resonance, 1e-6) << d.y;
  }
  EXPECT_NEAR(rig.Get(kFrequency) - 0, 9600, 0.01);
  EXPECT_EQ(readout.bound.size(), 3u);
  EXPECT_EQ(readout.unbound, (std::vector<int32_t>(3, kFrequency)));
}

TEST_F(FilterTest, ModulatedResponseAndPointFollowTheSelection) {
  GraphPane& pane = graph.GetGraph();
  rig.Set(ResonanceEnabled(2), 1);
  rig.Set(ResonanceAmount(2), 0.75);
  EXPECT_FALSE(pane.IsDataVisible(&graph.GetModulatedResponse()));
  EXPECT_FALSE(graph.GetModulatedPoint().IsVisible());
  rig.Set(kModulatorSelection, 2);  // resonance only: the dashed response, no point
  EXPECT_TRUE(pane.IsDataVisible(&graph.GetModulatedResponse()));
  EXPECT_FALSE(graph.GetModulatedPoint().IsVisible());
  // Its values are the response at base + amount.
  FilterGraph plain(kFilter, nullptr, rig.Table(), rig.kernel.get());
  GraphData expected(0);
  expected.ComputeLogSpaced(FilterGraph::kMinRadians, FilterGraph::kMaxRadians, 50,
                            IdentityGraphDataFunc());
  plain.ComputeResponse(int32_t(rig.Get(kMode)), int32_t(rig.Get(kOrder)),
                        float(rig.Get(kFrequency)), float(rig.Get(kResonance)) + 0.75f, expected);
  for (int i = 0; i < 50; ++i)
    EXPECT_FLOAT_EQ(graph.GetModulatedResponse().Y()[i], expected.Y()[i]);
  rig.Set(FrequencyEnabled(2), 1);
  EXPECT_TRUE(graph.GetModulatedPoint().IsVisible());
  rig.Set(kModulatorSelection, -1);
  EXPECT_FALSE(pane.IsDataVisible(&graph.GetModulatedResponse()));
  EXPECT_FALSE(graph.GetModulatedPoint().IsVisible());
}

// The graph pane runs the drag: a press on the point, moves, the release.
struct FilterMouse : PaneWindowTest {
  Rig rig;
  Readout readout;
};

TEST_F(FilterMouse, DraggingThePointSetsCutoffAndResonance) {
  auto* graph =
      root->Adopt(std::make_unique<FilterGraph>(kFilter, &readout, rig.Table(), rig.kernel.get()),
                  QD::Rect(100, 50, 196, 286));
  rig.Set(kFrequency, 7200);
  rig.Set(kResonance, 0.25);
  const GraphControlPoint& point = graph->GetBasePoint();
  const CG::Point px = graph->GetGraph().ToPixels(point.GetX(), point.GetY());
  const int x = 50 + static_cast<int>(std::floor(px.x));
  const int y = 196 - static_cast<int>(std::floor(px.y)) - 1;
  // The square, exactly: its pixels hit, the next ones beside it do not.
  const GraphPane& pane = graph->GetGraph();
  auto local = [](int h, int v) {
    QD::Point p;
    p.Set(static_cast<int16_t>(h - 50), static_cast<int16_t>(v - 100));
    return p;
  };
  EXPECT_EQ(pane.HitPoint(local(x, y)), &point);
  EXPECT_EQ(pane.HitPoint(local(x - 1, y + 1)), &point);
  EXPECT_EQ(pane.HitPoint(local(x + 3, y)), nullptr);
  EXPECT_EQ(pane.HitPoint(local(x, y - 4)), nullptr);
  HelpTagRequest help;
  ASSERT_TRUE(graph->GetGraph().GetHelpTag(local(x, y), help));
  EXPECT_EQ(help.text, u"Filter frequency");
  EXPECT_TRUE(help.hotRect.Contains(QD::Point(static_cast<int16_t>(y), static_cast<int16_t>(x))));
  // Right beyond the pane holds at the axis end; up to 9.69 dB (less the grab) is resonance
  // 0.484.
  ASSERT_LT(x + 100, 400);
  Drag(x, y, {{x + 30, 150}, {x + 100, 116}});
  EXPECT_NEAR(rig.Get(kFrequency), 12000.0, 0.01);
  const double grab = (196 - y - 0.5) - px.y;
  EXPECT_NEAR(rig.Get(kResonance), (-40.0 + 60.0 * (79.5 - grab) / 96.0) / 20.0, 0.001);
  EXPECT_EQ(readout.bound, (std::vector<Readout::Binding>{{kFrequency, -1, false}}));
  EXPECT_EQ(readout.unbound, (std::vector<int32_t>{kFrequency}));
}

// ---- LFO and oscillator --------------------------------------------------------------------

constexpr int32_t kLFO = 2;
const int32_t kLFOBase = LFOParamIDBase(kLFO);

struct WaveTest : ::testing::Test {
  Rig rig;
};

TEST_F(WaveTest, LFODelayAndRampTakeTheirPoints) {
  LFOGraph graph(kLFO, rig.Table(), rig.kernel.get());
  rig.Set(kLFOBase + 0, 0);  // sine
  rig.Set(kLFOBase + 6, 25.0);
  rig.Set(kLFOBase + 7, 5000);
  const std::vector<float> reference(graph.GetData().Y(), graph.GetData().Y() + 400);
  rig.Set(kLFOBase + 8, 5000);
  const float* y = graph.GetData().Y();
  for (int i = 0; i < 140; ++i) {
    ASSERT_EQ(reference[i], 0.0f) << i;
    ASSERT_EQ(y[i], 0.0f) << i;
  }
  // The ramp scales the wave by a rising factor below 1; the last 120 points are the wave.
  double lastFactor = 0.0;
  for (int i = 140; i < 280; ++i) {
    EXPECT_LE(std::fabs(y[i]), std::fabs(reference[i]) + 1e-6) << i;
    if (std::fabs(reference[i]) > 0.5f) {
      const double factor = y[i] / reference[i];
      EXPECT_GT(factor, lastFactor - 0.02) << i;
      EXPECT_LT(factor, 1.0) << i;
      lastFactor = factor;
    }
  }
  EXPECT_GT(lastFactor, 0.9);
  for (int i = 280; i < 400; ++i) EXPECT_EQ(y[i], reference[i]) << i;
}

// Sign changes from above to below zero.
int FallingCrossings(const float* y, int n) {
  int count = 0;
  for (int i = 1; i < n; ++i)
    if (y[i - 1] > 0.0f && y[i] <= 0.0f) ++count;
  return count;
}

TEST_F(WaveTest, LFORateSetsCyclesAndPhase361DrawsAsZero) {
  LFOGraph graph(kLFO, rig.Table(), rig.kernel.get());
  rig.Set(kLFOBase + 0, 0);
  rig.Set(kLFOBase + 1, 0);
  const struct {
    double rate;
    int cycles;
  } cases[] = {{0.0001, 1}, {25.0, 10}, {0.0001 + 24.9999 * 4 / 9, 5}};
  for (const auto& c : cases) {
    rig.Set(kLFOBase + 6, c.rate);
    EXPECT_EQ(FallingCrossings(graph.GetData().Y(), 400), c.cycles) << c.rate;
  }
  rig.Set(kLFOBase + 4, 0);
  const std::vector<float> zero(graph.GetData().Y(), graph.GetData().Y() + 400);
  rig.Set(kLFOBase + 4, 90);
  EXPECT_NE(zero[0], graph.GetData().Y()[0]);
  rig.Set(kLFOBase + 4, 361);
  EXPECT_EQ(zero, std::vector<float>(graph.GetData().Y(), graph.GetData().Y() + 400));
  // Another waveform and back: the same drawing from the same start phase.
  rig.Set(kLFOBase + 0, 1);
  EXPECT_NE(zero, std::vector<float>(graph.GetData().Y(), graph.GetData().Y() + 400));
  rig.Set(kLFOBase + 0, 0);
  EXPECT_EQ(zero, std::vector<float>(graph.GetData().Y(), graph.GetData().Y() + 400));
}

// Each of the four properties redraws the shape the kernel gives for the current values.
TEST_F(WaveTest, OscGraphRedrawsOnItsFourProperties) {
  constexpr int32_t n = 2;  // the third oscillator: 1040, 1041, 1045, 1049
  OscGraph graph(n, rig.Table(), rig.kernel.get());
  EXPECT_EQ(graph.GetData().Count(), 200);
  EXPECT_EQ(graph.GetGraph().GetYAxis().min, -1.1f);
  EXPECT_EQ(graph.GetGraph().GetYAxis().max, 1.1f);
  EXPECT_EQ(graph.GetData().X()[199], 1.0f);
  const int32_t k = OscillatorParamIDBase(n);
  ASSERT_EQ(k, 1040);
  auto fresh = [&] {
    std::vector<float> out(200);
    rig.kernel->GetOscillatorDisplay(int32_t(rig.Get(k)), int32_t(rig.Get(k + 9)),
                                     float(rig.Get(k + 1)), float(rig.Get(k + 5)), 200, out.data());
    return out;
  };
  auto shown = [&] { return std::vector<float>(graph.GetData().Y(), graph.GetData().Y() + 200); };
  const struct {
    int32_t id;
    double value;
  } changes[] = {{k + 0, 2}, {k + 5, 0.2}, {k + 0, 1}, {k + 9, 1}, {k + 1, 0.6}};
  for (const auto& c : changes) {
    // Poisoned first: only an update fills the points again (without wavetables the last
    // two changes draw the same silence).
    float* y = const_cast<GraphData&>(graph.GetData()).Y();
    std::fill(y, y + 200, NAN);
    rig.Set(c.id, c.value);
    EXPECT_EQ(shown(), fresh()) << c.id;
  }
  EXPECT_NE(fresh(), std::vector<float>(200, 0.0f));
}

struct Layout final : InterfaceForPluginSubpane {
  void RequestFocus(PluginSubpane*) override {}
  PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane>, int, int,
                                     PluginCompoundPane*) override {
    return nullptr;
  }
  QD::Rect GetLayoutRect(int set, int index) override {
    asked.push_back({set, index});
    return QD::Rect(20, 8, 80, 108);
  }
  std::vector<std::pair<int, int>> asked;
};

TEST_F(WaveTest, OscillatorPaneFramesItsGraph) {
  Layout layout;
  OscillatorPane pane(0, nullptr, rig.Table(), layout, rig.kernel.get());
  EXPECT_EQ(layout.asked, (std::vector<std::pair<int, int>>{{1004, 4003}}));
  EXPECT_EQ(pane.GetGraph().GetFrame(), QD::Rect(20, 8, 80, 108));
  EXPECT_EQ(pane.GetGraph().GetGraph().GetFrame(), QD::Rect(0, 0, 60, 100));
}

// The settings view's read-out shows what the graph's pressed point sets.
TEST_F(WaveTest, SettingsReadoutShowsThePressedPoint) {
  // The settings view's modulation pane draws its meter from the bundle's images.
  LoadImages(VexaPluginFramework::MakeNarrowPathWString(QZ7_IMAGES));
  Layout layout;
  SettingsPane settings(rig.Table(), &layout, rig.kernel.get());
  EnvelopeGraph graph(kEnv, QD::Rect(0, 0, 96, 236), &settings, rig.Table(), rig.kernel.get());
  rig.Set(kModulatorSelection, 4);
  rig.Set(ReleaseEnabled(4), 1);
  GraphControlPoint& release = graph.GetPoint(EnvelopeGraph::kModReleasePoint);
  release.BeginDrag();
  const ReadoutPane& readout = *settings.GetReadoutPane();
  ASSERT_NE(readout.GetBase(), nullptr);
  EXPECT_EQ(readout.GetBase()->GetID(), kRelease);
  ASSERT_NE(readout.GetAmount(), nullptr);
  EXPECT_EQ(readout.GetAmount()->GetID(), ReleaseAmount(4));
  release.EndDrag();
  EXPECT_EQ(readout.GetBase(), nullptr);
}

// ---- the picture ---------------------------------------------------------------------------

void LoadGraphImages() { LoadImages(VexaPluginFramework::MakeNarrowPathWString(QZ7_IMAGES)); }

TEST_F(WaveTest, FourGraphsDrawAsAPanel) {
  LoadGraphImages();
  rig.Set(kSustain, 0.5);
  rig.Set(kAttack, 30);
  rig.Set(kDecay, 200);
  rig.Set(kHold, 40);
  rig.Set(kRelease, 400);
  rig.Set(kMode, 0);
  rig.Set(kOrder, 4);
  rig.Set(kFrequency, 6500);
  rig.Set(kResonance, 0.7);
  rig.Set(kModulatorSelection, 0);
  rig.Set(AttackEnabled(0), 1);
  rig.Set(AttackAmount(0), 120);
  rig.Set(ReleaseEnabled(0), 1);
  rig.Set(ReleaseAmount(0), 1600);
  rig.Set(FilterSubIDBase1(kFilter) + 16, 1);
  rig.Set(FilterSubIDBase2(kFilter) + 16, 2400);
  rig.Set(kLFOBase + 0, 0);
  rig.Set(kLFOBase + 6, 8.0);
  rig.Set(kLFOBase + 7, 800);
  rig.Set(kLFOBase + 8, 2000);
  rig.Set(OscillatorParamIDBase(0) + 0, 2);  // a pulse
  rig.Set(OscillatorParamIDBase(0) + 5, 0.3);

  test::Panel panel;
  panel.SetFrame(QD::Rect(0, 0, 232, 452));
  Readout readout;
  std::unique_ptr<PluginSubpane> env = std::make_unique<EnvelopeGraph>(
      kEnv, QD::Rect(12, 12, 108, 248), &readout, rig.Table(), rig.kernel.get());
  auto* envelope = static_cast<EnvelopeGraph*>(panel.AddChild(env));
  std::unique_ptr<PluginSubpane> fil =
      std::make_unique<FilterGraph>(kFilter, &readout, rig.Table(), rig.kernel.get());
  fil->SetFrame(QD::Rect(124, 12, 220, 248));
  panel.AddChild(fil);
  std::unique_ptr<PluginSubpane> osc = std::make_unique<OscGraph>(0, rig.Table(), rig.kernel.get());
  osc->SetFrame(QD::Rect(12, 264, 72, 364));
  panel.AddChild(osc);
  std::unique_ptr<PluginSubpane> lfo =
      std::make_unique<LFOGraph>(kLFO, rig.Table(), rig.kernel.get());
  lfo->SetFrame(QD::Rect(124, 264, 196, 336));
  panel.AddChild(lfo);

  const Shot shot = test::DrawPanel(panel, "qz7_graphs.png");
  // The sustain plateau is a green line three quarters up the envelope's y range.
  const GraphPane& g = envelope->GetGraph();
  const CG::Point plateau =
      g.ToPixels((envelope->GetShape().X()[2] + envelope->GetShape().X()[3]) / 2, 0.75);
  const int px = 12 + static_cast<int>(plateau.x);
  const int py = 12 + 96 - static_cast<int>(std::lround(plateau.y));
  EXPECT_GT(shot.Green(px, py), 200u) << px << "," << py;
  EXPECT_LT(shot.Red(px, py), 60u);
  // Outside the LFO's round window the bezel's panel colour, at its centre the black glass
  // with the green wave or nothing.
  EXPECT_EQ(shot.Red(264 + 1, 124 + 1), 23u);
  EXPECT_EQ(shot.Blue(264 + 1, 124 + 1), 31u);
  EXPECT_EQ(shot.Red(264 + 36, 124 + 20), 0u);
}

}  // namespace

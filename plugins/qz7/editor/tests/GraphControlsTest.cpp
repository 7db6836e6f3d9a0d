// Graph points bound to one parameter or a pair of them, and the pane switcher, over
// kernel-held parameters.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "TestKernel.h"
#include "qz7/editor/GraphControls.h"
#include "qz7/parameters/Translators.h"

using namespace qz7;
using Kernel = qz7::test::TestKernel;

namespace {

struct Param {
  Param(Kernel& kernel, int32_t id, float lo, float hi, float value)
      : def(id, u"P", lo, hi, lo, std::make_unique<qz7::test::FloatStore>(id)), live(def, kernel) {
    kernel.values[id] = value;
  }
  PrivateTypedParameterDef<float> def;
  TypedParameter<float> live;
};

struct Moves final : GraphControlPointListener {
  void PointMoved(GraphControlPoint*, float x, float y) override { seen.push_back({x, y}); }
  std::vector<std::pair<float, float>> seen;
};

struct Changes final : ParameterListener {
  void ParameterChanged(ParameterBase* p, int32_t) override { ids.push_back(p->GetID()); }
  std::vector<int32_t> ids;
};

}  // namespace

TEST(GraphControls, PairPointWritesOnlyWhatMovedAndFollowsTheParameters) {
  Kernel kernel;
  Param x(kernel, 1, 0, 1, 0.25f);
  Param y(kernel, 2, 0, 1, 0.5f);
  auto* pair = new PairSplitterTranslator(&x.live, &y.live);
  GraphControlPoint point(0, 1, 0, 1);
  Moves others;
  others.Listen(&point);
  ControllerOwner owner;
  pair->Retain();
  auto* c = owner.Adopt(std::make_unique<GraphControlPointController>(pair, &point));
  pair->Release();
  EXPECT_FLOAT_EQ(0.25f, point.GetX());
  EXPECT_FLOAT_EQ(0.5f, point.GetY());
  EXPECT_EQ(1u, others.seen.size()) << "the other listeners hear the controller's move";

  Changes changes;
  x.live.AddListener(&changes);
  y.live.AddListener(&changes);
  point.BeginDrag();
  EXPECT_TRUE(c->IsEditing());
  point.MoveTo(0.25f, 2.0f);  // clamped to the limit
  point.EndDrag();
  EXPECT_FLOAT_EQ(1.0f, y.live.GetValue());
  EXPECT_FLOAT_EQ(0.25f, x.live.GetValue());
  EXPECT_EQ(std::vector<int32_t>{2}, changes.ids);

  // From elsewhere, even during a drag (the point has no editing test).
  point.BeginDrag();
  x.live.SetValue(0.75f, 0, nullptr);
  EXPECT_FLOAT_EQ(0.75f, point.GetX());
  point.EndDrag();
  // A NaN in the parameter always counts as a change and is pushed into the point.
  x.live.SetValue(std::numeric_limits<float>::quiet_NaN(), 0, nullptr);
  EXPECT_FLOAT_EQ(0.0f, point.GetX()) << "the point keeps within its limits";
}

TEST(GraphControls, HorizontalPointMovesOnTheAxis) {
  Kernel kernel;
  Param x(kernel, 3, -1, 1, 0.5f);
  GraphControlPoint point(-1, 1, -1, 1);
  point.MoveTo(0.0f, 0.7f);
  ControllerOwner owner;
  owner.Adopt(std::make_unique<HorizontalGraphControlPointController>(&x.live, &point));
  EXPECT_FLOAT_EQ(0.5f, point.GetX());
  EXPECT_FLOAT_EQ(0.0f, point.GetY()) << "a programmatic move puts the point at y = 0";
  point.BeginDrag();
  point.MoveTo(-0.5f, 0.3f);
  point.EndDrag();
  EXPECT_FLOAT_EQ(-0.5f, x.live.GetValue());
  EXPECT_FLOAT_EQ(0.3f, point.GetY());
  x.live.SetValue(0.25f, 0, nullptr);
  EXPECT_FLOAT_EQ(0.25f, point.GetX());
  EXPECT_FLOAT_EQ(0.0f, point.GetY());
}

TEST(GraphControls, SwitcherShowsTheMappedPage) {
  Kernel kernel;
  kernel.values[4] = 1.0f;
  PrivateTypedParameterDef<int32_t> def(4, u"Page", -1, 5, 0,
                                        std::make_unique<qz7::test::KernelStore<int32_t>>(4));
  TypedParameter<int32_t> page(def, kernel);
  PluginSubpane a, b, c;
  PaneSwitcher switcher({&a, &b, &c}, &page, std::make_unique<PaneSwitcher::IdentityMapping>());
  EXPECT_EQ(1, switcher.GetShownPage());
  EXPECT_FALSE(a.IsVisible());
  EXPECT_TRUE(b.IsVisible());
  EXPECT_FALSE(c.IsVisible());
  page.SetValue(2, 0, nullptr);
  EXPECT_TRUE(c.IsVisible());
  EXPECT_FALSE(b.IsVisible());
  page.SetValue(5, 0, nullptr);  // names no page
  EXPECT_EQ(-1, switcher.GetShownPage());
  EXPECT_FALSE(c.IsVisible());
  EXPECT_THROW(PaneSwitcher({}, &page, std::make_unique<PaneSwitcher::IdentityMapping>()),
               std::invalid_argument);
}

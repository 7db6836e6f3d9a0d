// Arc sliders driven by injected mouse input in a headless window: tracking along the arc,
// the ends, fine mode, double-click reset, and the base-value and modulation controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "EditorParams.h"
#include "PaneWindowTest.h"
#include "PanelShot.h"
#include "TestKernel.h"
#include "gui/controls/ControlScale.h"
#include "qz7/editor/ArcSliderControllers.h"
#include "qz7/parameters/Translators.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/Keyboard.h"
#include "win/SystemSettings.h"

using namespace qz7;
using namespace win;
using Kernel = qz7::test::TestKernel;

namespace {

using Param = qz7::test::FloatParam;

struct Edits final : ParameterListener {
  void ParameterChanged(ParameterBase*, int32_t) override { ++changes; }
  int changes = 0;
};

// Frame (100, 100)-(160, 160): the centre is (130, 130); the arc starts at 135 degrees and
// sweeps 270 clockwise at radius 17, so position 0.5 stands at (130, 113).
class ArcSliders : public PaneWindowTest {
 protected:
  template <class Pane>
  Pane* Add(int top = 100, int left = 100) {
    return root->Adopt(
        std::make_unique<Pane>(ArcGeometry{}, std::make_shared<LinearControlScale>(0, 1)),
        QD::Rect(top, left, top + 60, left + 60));
  }
  Kernel kernel;
};

}  // namespace

TEST_F(ArcSliders, DragFollowsTheArcAndHoldsAtItsEnds) {
  Param p(kernel, 1, 0, 1, 0.25f, 0.5f);
  auto* slider = Add<ArcSliderPane>();
  ControllerOwner owner;
  owner.Adopt(std::make_unique<ArcSliderController>(p.asDouble, slider));
  EXPECT_DOUBLE_EQ(0.5, slider->GetValue());
  const QD::Point thumb = slider->GetThumb().GetCurrentPoint();
  EXPECT_EQ(130, thumb.h);
  EXPECT_EQ(113, thumb.v);

  struct Case {
    int x, y;
    double value;
  };
  for (const Case& c : {Case{147, 130, 225.0 / 270.0},  // 0 degrees: 225 along the arc
                        Case{135, 150, 1.0},            // in the gap, nearer the end
                        Case{125, 150, 0.0},            // in the gap, nearer the start
                        Case{113, 130, 45.0 / 270.0}}) {
    const QD::Point from = slider->GetThumb().GetCurrentPoint();
    Drag(from.h, from.v, {{c.x, c.y}});
    EXPECT_NEAR(c.value, slider->GetValue(), 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(c.value, p.live.GetValue(), 1e-6) << c.x << "," << c.y;
    EXPECT_EQ(0, slider->GetThumb().GetDirection());
  }
  // A press outside the thumb's hit rectangle, or on its edge, is not a drag.
  const QD::Rect hit = slider->GetThumb().GetHitRect();
  Drag(hit.left, hit.top + 3, {{147, 130}});
  EXPECT_NEAR(45.0 / 270.0, p.live.GetValue(), 1e-6);
}

TEST_F(ArcSliders, DoubleClickOnTheSameThumbResets) {
  Param a(kernel, 1, 0, 1, 0.25f, 0.5f);
  Param b(kernel, 2, 0, 1, 0.75f, 0.5f);
  auto* first = Add<ArcSliderPane>();
  auto* second = Add<ArcSliderPane>(200, 200);
  ControllerOwner owner;
  owner.Adopt(std::make_unique<ArcSliderController>(a.asDouble, first));
  owner.Adopt(std::make_unique<ArcSliderController>(b.asDouble, second));

  Drag(130, 113, {});
  Drag(230, 213, {});  // another thumb in between
  Drag(130, 113, {});
  EXPECT_DOUBLE_EQ(0.5, a.live.GetValue());
  fakeclock::Advance(GetDoubleClickTime() + 1.0);
  Drag(130, 113, {});  // too late for a double click
  EXPECT_DOUBLE_EQ(0.5, a.live.GetValue());
  Drag(130, 113, {});
  EXPECT_DOUBLE_EQ(0.25, a.live.GetValue());
  EXPECT_DOUBLE_EQ(0.25, first->GetValue());
  EXPECT_DOUBLE_EQ(0.5, b.live.GetValue());
}

TEST_F(ArcSliders, CommandTracksFinelyAndReleasingItDoesNotJump) {
  Param p(kernel, 1, 0, 1, 0.25f, 0.5f);
  auto* slider = Add<ArcSliderPane>();
  ControllerOwner owner;
  owner.Adopt(std::make_unique<ArcSliderController>(p.asDouble, slider));

  InjectKey(VK_CONTROL, true);
  Drag(130, 113, {{140, 113}});  // ten pixels right: ten fine steps of the scale
  InjectKey(VK_CONTROL, false);
  EXPECT_NEAR(0.6, p.live.GetValue(), 1e-6);

  // Fine from the press, then Ctrl goes up: tracking resumes from where the thumb stands.
  InjectKey(VK_CONTROL, true);
  const QD::Point from = slider->GetThumb().GetCurrentPoint();
  const double t = fakeclock::NowMs();
  fakeclock::ScheduleAt(t + 10, [from] { InjectMouseMove(from.h + 4, from.v); });
  fakeclock::ScheduleAt(t + 20, [] { InjectKey(VK_CONTROL, false); });
  fakeclock::ScheduleAt(t + 30, [] { InjectMouseButton(0, false); });
  Press(from.h, from.v);
  EXPECT_NEAR(0.64, p.live.GetValue(), 1e-6) << "4 fine pixels, then no jump";

  // Without fine mode allowed Ctrl changes nothing.
  slider->SetFineAllowed(false);
  InjectKey(VK_CONTROL, true);
  const QD::Point at = slider->GetThumb().GetCurrentPoint();
  Drag(at.h, at.v, {{113, 130}});
  InjectKey(VK_CONTROL, false);
  EXPECT_NEAR(45.0 / 270.0, p.live.GetValue(), 1e-6);
}

TEST_F(ArcSliders, ModulationControllerBindsDefaultsWithinTheWidth) {
  struct Case {
    int mode;
    float dflt;  // the parameter's range is -2..2
    bool hasDefault;
    double baseDefault;
    double modDefault;  // the pane's range stays 0..1 (width 1) in modulation mode
  };
  for (const Case& c : {Case{0, 1.5f, true, 1.5, 0.0}, Case{0, 2.5f, false, 0.0, 0.0},
                        Case{0, -2.0f, true, -2.0, 0.0}, Case{1, 1.5f, true, 0.0, 1.0},
                        Case{1, -1.5f, true, 0.0, -1.0}, Case{1, 0.5f, true, 0.0, 0.5},
                        Case{1, -2.5f, false, 0.0, 0.0}}) {
    Param p(kernel, 5, -2, 2, c.dflt, 0.25f);
    auto* slider = Add<ModArcSliderPane>();
    {
      ControllerOwner owner;
      owner.Adopt(std::make_unique<ModArcSliderController>(p.asDouble, slider, c.mode));
      EXPECT_DOUBLE_EQ(c.mode == 0 ? 4.0 : 1.0, slider->GetRangeWidth()) << c.mode;
      EXPECT_EQ(c.hasDefault, slider->HasDefault()) << c.mode << " " << c.dflt;
      EXPECT_DOUBLE_EQ(c.baseDefault, slider->GetDefault()) << c.mode << " " << c.dflt;
      EXPECT_DOUBLE_EQ(c.modDefault, slider->GetDefaultModulationAmount()) << c.dflt;
      EXPECT_DOUBLE_EQ(0.25, c.mode == 0 ? slider->GetBaseValue() : slider->GetModulationAmount());
    }
    root->RemoveChild(slider);
  }
}

TEST_F(ArcSliders, AltDragEditsOnlyTheModulationAmount) {
  Param base(kernel, 1, 0, 1, 0, 0.5f);
  Param amount(kernel, 2, -1, 1, 0, 0);
  auto* slider = Add<ModArcSliderPane>();
  ControllerOwner owner;
  owner.Adopt(std::make_unique<ModArcSliderController>(base.asDouble, slider, 0));
  owner.Adopt(std::make_unique<ModArcSliderController>(amount.asDouble, slider, 1));
  Edits baseEdits;
  base.live.AddListener(&baseEdits);

  InjectKey(VK_MENU, true);
  Drag(130, 113, {{147, 130}});
  InjectKey(VK_MENU, false);
  EXPECT_DOUBLE_EQ(0.5, base.live.GetValue());
  EXPECT_NEAR(225.0 / 270.0 - 0.5, amount.live.GetValue(), 1e-6);
  EXPECT_EQ(0, baseEdits.changes);

  Drag(130, 113, {{113, 130}});
  EXPECT_NEAR(45.0 / 270.0, base.live.GetValue(), 1e-6);
  EXPECT_NEAR(225.0 / 270.0 - 0.5, amount.live.GetValue(), 1e-6);
  // From elsewhere: the amount follows its parameter.
  amount.live.SetValue(-0.5f, 0, nullptr);
  EXPECT_DOUBLE_EQ(-0.5, slider->GetModulationAmount());
}

namespace {

using qz7::test::Panel;

bool Near(uint32_t pixel, const CG::Color& c) {
  auto channel = [pixel](int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
  return std::abs(channel(16) - static_cast<int>(c.red * 255)) <= 40 &&
         std::abs(channel(8) - static_cast<int>(c.green * 255)) <= 40 &&
         std::abs(channel(0) - static_cast<int>(c.blue * 255)) <= 40;
}

// Whether the colour shows at a point (frame coordinates, y down) or a pixel next to it.
bool ShowsAt(const Shot& shot, const CG::Point& p, const CG::Color& c) {
  const int x = static_cast<int>(std::lround(p.x));
  const int y = static_cast<int>(std::lround(p.y));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Near(shot.At(x + dx, y + dy), c)) return true;
  return false;
}

}  // namespace

TEST_F(ArcSliders, WidgetsDrawTheirArcs) {
  Panel panel;
  panel.SetFrame(QD::Rect(0, 0, 80, 160));
  auto add = [&panel](auto pane, int left) {
    auto* raw = pane.get();
    raw->SetFrame(QD::Rect(10, left, 70, left + 60));
    std::unique_ptr<PluginSubpane> owned(std::move(pane));
    panel.AddChild(owned);
    return raw;
  };
  auto* plain = add(
      std::make_unique<ArcSliderPane>(ArcGeometry{}, std::make_shared<LinearControlScale>(0, 1)),
      10);
  auto* mod = add(
      std::make_unique<ModArcSliderPane>(ArcGeometry{}, std::make_shared<LinearControlScale>(0, 1)),
      90);
  plain->SetValue(0.7);
  mod->SetValue(0.3);
  mod->SetModulationAmount(0.4, ModifierKeys::Modifiers());

  const Shot shot = qz7::test::DrawPanel(panel, "qz7_arc_sliders.png");

  const CG::Color valueColour{0.95f, 0.62f, 0.18f, 1.0f};
  const CG::Color trackColour{0.22f, 0.24f, 0.27f, 1.0f};
  const CG::Color modColour{0.35f, 0.8f, 0.95f, 1.0f};
  EXPECT_TRUE(ShowsAt(shot, plain->PointForPosition(0.35), valueColour));
  EXPECT_TRUE(ShowsAt(shot, plain->PointForPosition(0.9), trackColour));
  EXPECT_FALSE(ShowsAt(shot, plain->PointForPosition(0.9), valueColour));
  EXPECT_TRUE(ShowsAt(shot, mod->PointForPosition(0.15), valueColour));
  EXPECT_TRUE(ShowsAt(shot, mod->PointForPosition(0.5), trackColour));
  EXPECT_FALSE(ShowsAt(shot, mod->PointForPosition(0.5), valueColour));
  // The modulation arc runs outside the track from 0.3 to 0.7.
  const CG::Point c = mod->GetCenter();
  for (double pos : {0.35, 0.5, 0.65, 0.85}) {
    const double a = (pos * 270.0 + 135.0) * std::numbers::pi / 180.0;
    const CG::Point p(static_cast<float>(c.x + 23.0 * std::cos(a)),
                      static_cast<float>(c.y + 23.0 * std::sin(a)));
    EXPECT_EQ(pos < 0.7, ShowsAt(shot, p, modColour)) << pos;
  }
  EXPECT_TRUE(Near(shot.At(2, 2), CG::Color{0.09f, 0.1f, 0.12f, 1.0f}));
}

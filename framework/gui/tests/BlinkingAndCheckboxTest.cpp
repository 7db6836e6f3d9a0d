// The activity lamp on the fake clock, and the check box's layout, frames and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "DrawingTestSupport.h"
#include "gui/controls/BlinkingPane.h"
#include "gui/controls/CheckboxDrawer.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/pane/PluginCompoundPane.h"
#include "win/Clock.h"

namespace {

struct RecordingRoot : PluginCompoundPane {
  int invalidations = 0;
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void InvalRect(const QD::Rect&) override { ++invalidations; }
};

class Blinking : public ::testing::Test {
 protected:
  void SetUp() override { win::fakeclock::Install(); }
  void TearDown() override { win::fakeclock::Uninstall(); }

  BlinkingPane* AddLamp(int period, bool inverted) {
    std::unique_ptr<PluginSubpane> p =
        std::make_unique<BlinkingPane>(nullptr, 1, 0, period, inverted);
    p->SetFrame(QD::Rect(0, 0, 10, 10));
    return static_cast<BlinkingPane*>(root.AddChild(p));
  }
  // The lamp's frame after each idle tick, one tick every `stepMs`.
  static std::vector<int> Ticks(BlinkingPane& lamp, int count, double stepMs) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
      lamp.Idle();
      frames.push_back(lamp.CurrentFrame());
      win::fakeclock::Advance(stepMs);
    }
    return frames;
  }

  RecordingRoot root;
};

TEST_F(Blinking, HalvesOfThePeriodFollowTheClock) {
  // Ticks every 125 ms: a period of 30 sixtieths is lit for 250 ms, dark for 250 ms; 60 is
  // lit and dark for half a second each. The first half of every period is dark unless
  // inverted.
  struct Row {
    int period;
    bool inverted;
    std::vector<int> frames;
  } rows[] = {
      {30, false, {0, 0, 1, 1, 0, 0, 1, 1}},
      {30, true, {1, 1, 0, 0, 1, 1, 0, 0}},
      {60, false, {0, 0, 0, 0, 1, 1, 1, 1}},
  };
  for (const Row& r : rows) {
    win::fakeclock::Install();
    BlinkingPane* lamp = AddLamp(r.period, r.inverted);
    lamp->SetBlinking(true);
    EXPECT_EQ(r.frames, Ticks(*lamp, 8, 125.0)) << r.period << (r.inverted ? " inverted" : "");
  }
}

TEST_F(Blinking, SteadyShowsTheDarkFrameAndEqualValuesCostNothing) {
  BlinkingPane* lamp = AddLamp(60, true);
  EXPECT_FALSE(lamp->IsBlinking());
  EXPECT_TRUE(lamp->IsLit());
  EXPECT_EQ(0, lamp->CurrentFrame()) << "steady and lit still shows the dark frame";
  root.invalidations = 0;
  lamp->SetBlinking(false);
  lamp->Idle();
  EXPECT_EQ(0, root.invalidations);
  EXPECT_EQ(std::vector<int>({0, 0, 0}), Ticks(*lamp, 3, 400.0)) << "a steady lamp keeps still";

  lamp->SetBlinking(true);
  EXPECT_EQ(1, root.invalidations);
  lamp->SetBlinking(true);
  EXPECT_EQ(1, root.invalidations);
  // Inverted, so lit in the first half: 1200 ms lies in the third half period (lit).
  lamp->Idle();
  EXPECT_EQ(1, lamp->CurrentFrame());
  EXPECT_EQ(1, root.invalidations) << "no change of phase, no drawing";
  win::fakeclock::Advance(500.0);
  lamp->Idle();
  EXPECT_EQ(0, lamp->CurrentFrame());
  EXPECT_EQ(2, root.invalidations);
  lamp->SetBlinking(false);
  EXPECT_EQ(0, lamp->CurrentFrame());
  EXPECT_EQ(3, root.invalidations);
}

TEST_F(Blinking, DrawsTheFrameOfItsState) {
  // Two frames of 10 x 10 one above the other: frame 0 red (top), frame 1 blue.
  BlinkingPane lamp(ColourFrames(1, 10, 10, {{1, 0, 0, 1}, {0, 0, 1, 1}}), 1, 0, 60, true);
  auto draw = [&] {
    auto canvas = CG::BitmapContext::Create(10, 10);
    lamp.Draw(*canvas, lamp.GetFrame());
    return Snap(*canvas).At(5, 5);
  };
  EXPECT_EQ(0xFFFF0000u, draw());
  lamp.SetBlinking(true);  // lit from the start
  EXPECT_EQ(0xFF0000FFu, draw());
}

std::unique_ptr<StringDrawer> Label() {
  Text::TextDrawer::Settings s;
  s.style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 12.0, CG::Color{1, 1, 1, 1});
  s.justification = 0;
  s.verticalAlignment = 1;
  return std::make_unique<StandardCGStringDrawer>(s, true, 0.5f);
}

TEST(CheckboxDrawer, LayoutByPlacement) {
  // Box 12 x 8, gap 4, button frame 20 high and 100 wide at (10, 30).
  const QD::Rect frame(10, 30, 30, 130);
  struct Row {
    int placement;
    QD::Rect label;
    CG::Point labelOrigin, boxOrigin;
  } rows[] = {
      {0, QD::Rect(10, 46, 30, 130), {16, 0}, {0, 6}},
      {1, QD::Rect(22, 30, 30, 130), {0, 0}, {44, 12}},
      {2, QD::Rect(10, 30, 30, 114), {0, 0}, {88, 6}},
      {7, QD::Rect(10, 30, 18, 130), {0, 12}, {44, 0}},
  };
  for (const Row& r : rows) {
    CheckboxDrawer d(u"Sync", Label(), r.placement, 4, nullptr, 12, 8, 0, 0, -1);
    d.FrameWillChange(frame);
    EXPECT_EQ(r.label, d.GetLabelDrawer()->GetBounds()) << r.placement;
    EXPECT_EQ(r.labelOrigin.x, d.LabelOrigin().x) << r.placement;
    EXPECT_EQ(r.labelOrigin.y, d.LabelOrigin().y) << r.placement;
    EXPECT_EQ(r.boxOrigin.x, d.BoxOrigin().x) << r.placement;
    EXPECT_EQ(r.boxOrigin.y, d.BoxOrigin().y) << r.placement;
    EXPECT_EQ(u"Sync", d.GetLabelDrawer()->GetText());
  }
}

TEST(CheckboxDrawer, FrameIndexByState) {
  CheckboxDrawer without(u"", Label(), 0, 4, nullptr, 12, 8, 0, 2,
                         CheckboxDrawer::kNoDisabledFrames);
  CheckboxDrawer with(u"", Label(), 0, 4, nullptr, 12, 8, 0, 2, 4);
  struct Row {
    int state;
    bool highlighted, enabled;
    int without, with;
  } rows[] = {
      {0, false, true, 0, 0},  {1, false, true, 1, 1}, {1, true, true, 3, 3},
      {0, false, false, 0, 4}, {1, true, false, 3, 5},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.without, without.FrameIndex(r.state, r.highlighted, r.enabled));
    EXPECT_EQ(r.with, with.FrameIndex(r.state, r.highlighted, r.enabled));
  }
}

TEST(CheckboxDrawer, DrawsBoxAndLabelSideBySide) {
  // Frames of 12 x 12: 0 opaque green, 1 opaque blue. Label left of the box.
  CheckboxDrawer d(u"Use host", Label(), CheckboxDrawer::kLabelLeft, 4,
                   ColourFrames(2, 12, 12, {{0, 1, 0, 1}, {0, 0, 1, 1}}), 12, 12, 0, 0, -1);
  const QD::Rect frame(0, 0, 20, 120);
  d.FrameWillChange(frame);
  for (int state : {0, 1}) {
    for (bool enabled : {true, false}) {
      auto canvas = CG::BitmapContext::Create(120, 20);
      d.Draw(*canvas, frame, state, false, enabled, false);
      const Shot s = Snap(*canvas);
      // The box at the right edge, centred vertically, at full opacity even when disabled.
      EXPECT_EQ(state ? 0xFF0000FFu : 0xFF00FF00u, s.At(113, 10)) << state << enabled;
      EXPECT_EQ(0u, s.At(113, 2));
      // White label ink left of the box, never inside the gap or the box; dimmed when disabled.
      unsigned labelAlpha = 0;
      int rightmost = -1;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
          if (s.Red(x, y) > 0 && s.Green(x, y) > 0 && s.Blue(x, y) > 0 && x < 104) {
            labelAlpha = std::max(labelAlpha, s.Alpha(x, y));
            rightmost = std::max(rightmost, x);
          }
      EXPECT_GT(rightmost, 20);
      EXPECT_LT(rightmost, 104);
      if (enabled)
        EXPECT_GT(labelAlpha, 200u);
      else
        EXPECT_LE(labelAlpha, 130u);
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobDrawer.h"
#include "gui/graphics/BitmapContext.h"

namespace {

TEST(LinearControlScale, MapsClampsAndSteps) {
  LinearControlScale s(0, 10);
  EXPECT_DOUBLE_EQ(2.5, s.PositionToValue(0.25));
  EXPECT_DOUBLE_EQ(0.75, s.ValueToPosition(7.5));
  EXPECT_DOUBLE_EQ(1.0, s.ValueToPosition(10));  // the last value belongs to the last segment
  double v = std::nan("");
  s.Clamp(v);
  EXPECT_EQ(10, v);
  v = -3;
  s.Clamp(v);
  EXPECT_EQ(0, v);
  // Steps snap to the grid: 0.1 steps from 1.234 land on 1.5 after three.
  EXPECT_NEAR(1.5, s.StepBy(1.234, 3), 1e-12);
  EXPECT_NEAR(1.21, s.FineStepBy(1.234, -2), 1e-12);
  EXPECT_EQ(10, s.StepBy(9.99, 5));
}

TEST(LinearControlScale, DetentsHoldTheirZoneAndFollowTheRange) {
  LinearControlScale s(0, 10);
  s.AddDetent(5);
  for (double p : {0.45, 0.5, 0.55}) EXPECT_DOUBLE_EQ(5, s.PositionToValue(p)) << p;
  EXPECT_DOUBLE_EQ(0.5, s.ValueToPosition(5));
  // Outside the zone the two halves stay linear: 0 .. 0.45 holds 0 .. 5, 0.55 .. 1 holds 5 .. 10.
  EXPECT_NEAR(2.5, s.PositionToValue(0.225), 1e-12);
  EXPECT_NEAR(1.0, s.PositionToValue(0.09), 1e-12);
  EXPECT_NEAR(0.775, s.ValueToPosition(7.5), 1e-12);
  EXPECT_NEAR(0.91, s.ValueToPosition(9), 1e-12);

  LinearControlScale narrow(0, 10);
  narrow.AddDetent(5);
  narrow.SetRange(0, 4);  // 5 is outside: the detent goes
  EXPECT_EQ(1u, narrow.Segments().size());

  s.SetRange(0, 20);  // kept, its zone recomputed around 0.25
  ASSERT_EQ(3u, s.Segments().size());
  EXPECT_DOUBLE_EQ(0.2, s.Segments()[1][0]);
  EXPECT_DOUBLE_EQ(0.3, s.Segments()[1][1]);
  EXPECT_DOUBLE_EQ(5, s.PositionToValue(0.27));
}

TEST(LinearControlScale, CloseDetentsKeepPositionsInOrder) {
  LinearControlScale s(0, 10);
  s.AddDetent(5);
  s.AddDetent(5.2);
  double last = -1;
  for (const auto& seg : s.Segments()) {
    EXPECT_LE(seg[0], seg[1]);
    EXPECT_GE(seg[0], last);
    last = seg[1];
  }
  // Positions still map monotonically onto values.
  double prev = -1;
  for (int i = 0; i <= 100; ++i) {
    double v = s.PositionToValue(i / 100.0);
    EXPECT_GE(v, prev);
    prev = v;
  }
}

// A strip of `count` frames of 10 x 10: frame n has its left n + 1 columns opaque.
std::shared_ptr<CGIconSet> Strip(int count) {
  auto bitmap = CG::BitmapContext::Create(10, static_cast<uint32_t>(10 * count));
  bitmap->SetRGBFillColor(1, 0, 0, 1);
  for (int n = 0; n < count; ++n) {
    // Row 0 of the strip is the top of the image; y is up.
    float bottom = static_cast<float>(10 * (count - 1 - n));
    bitmap->FillRect(CG::Rect(0, bottom, static_cast<float>(n + 1), 10));
  }
  return std::make_shared<CGIconSet>(bitmap->CreateImage(), 1, count);
}

TEST(IconButtonDrawer, PixelHitTestFollowsTheDrawnFrame) {
  IconButtonDrawer d(Strip(6), 0, 2, true);
  QD::Rect frame(100, 50, 110, 60);
  struct Row {
    int state;
    bool pressed;
    int h;
    bool hit;
  } rows[] = {
      {0, false, 50, true},                         // frame 0: one opaque column
      {0, false, 51, false},                        // transparent pixel inside the frame
      {0, true, 52, true},                          // pressed: frame 2 has three columns
      {0, true, 53, false},  {1, false, 51, true},  // state 1: frame 1
      {1, true, 53, true},                          // frame 3
  };
  for (auto& r : rows)
    EXPECT_EQ(r.hit, d.HitTest(frame, r.state, r.pressed, true, true,
                               QD::Point(105, static_cast<int16_t>(r.h))))
        << r.state << " " << r.pressed << " " << r.h;
  EXPECT_FALSE(d.HitTest(frame, 0, false, true, true, QD::Point(111, 50)));
  IconButtonDrawer plain(Strip(2), 0, 1, false);
  EXPECT_TRUE(plain.HitTest(frame, 0, false, true, true, QD::Point(110, 60)));  // edges count
}

TEST(IconKnobDrawer, PositionPicksTheNearestFrame) {
  IconKnobDrawer d(Strip(4), 64, 0.5f, 3, false);
  EXPECT_TRUE(d.SetPosition(0.5, true, false));
  EXPECT_EQ(3 + 32, d.CurrentFrame());  // 31.5 rounds away from zero
  EXPECT_FALSE(d.SetPosition(0.5, false, false));
  d.SetPosition(7, true, false);
  EXPECT_EQ(3 + 63, d.CurrentFrame());
  d.SetPosition(-1, true, false);
  EXPECT_EQ(3, d.CurrentFrame());
  IconKnobDrawer alt(Strip(4), 11, 0.5f, 0, true);
  alt.SetPosition(0, true, true);
  EXPECT_EQ(10, alt.CurrentFrame());
}

}  // namespace

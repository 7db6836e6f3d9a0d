#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "DrawingTestSupport.h"
#include "gui/controls/LabelledIconButtonDrawer.h"
#include "gui/graphics/BitmapContext.h"

namespace {

// Two frames of 60 x 24: grey released, dark pressed.
std::shared_ptr<CGIconSet> Faces() {
  auto b = CG::BitmapContext::Create(60, 48);
  b->SetRGBFillColor(0.8f, 0.8f, 0.8f, 1);
  b->FillRect(CG::Rect(0, 24, 60, 24));
  b->SetRGBFillColor(0.3f, 0.3f, 0.3f, 1);
  b->FillRect(CG::Rect(0, 0, 60, 24));
  return std::make_shared<CGIconSet>(b->CreateImage(), 1, 2);
}

std::unique_ptr<StringDrawer> Label(float gray) {
  Text::TextDrawer::Settings s;
  s.style = std::make_shared<Text::Style>("Arial", 2, 0, 0, 12.0, CG::Color{gray, 0, 0, 1});
  s.justification = 2;
  s.verticalAlignment = 1;
  return std::make_unique<StandardCGStringDrawer>(s, true, 0.5f);
}

// Where a kind of ink lies within one 60 x 24 cell: its bounding box, or empty.
struct Ink {
  int left = 1000, top = 1000, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
  int CenterTimesTwo() const { return left + right; }
};

template <class IsInk>
Ink FindInk(const Shot& shot, int cellLeft, IsInk isInk) {
  Ink ink;
  for (int y = 0; y < 24; ++y)
    for (int x = cellLeft; x < cellLeft + 60; ++x)
      if (shot.Alpha(x, y) > 200 && isInk(shot.Red(x, y), shot.Green(x, y), shot.Blue(x, y))) {
        ink.left = std::min(ink.left, x - cellLeft);
        ink.right = std::max(ink.right, x - cellLeft);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST(LabelledIconButtonDrawer, StatesPickFramesAndLabels) {
  // Released label of state 0 in pure red, pressed label of state 0 in black; the other states
  // have none of their own and fall back to the red one.
  LabelledIconButtonDrawer d(u"Go", Label(1.0f), Label(0.0f), nullptr, nullptr, {2, 4, 2, 4}, 1, 1,
                             0, Faces(), 0, 1, -1);
  const QD::Rect frame(0, 0, 24, 60);
  d.FrameWillChange(frame);
  auto canvas = CG::BitmapContext::Create(280, 24);
  struct Cell {
    int state;
    bool pressed, enabled;
  } cells[] = {{0, false, true}, {0, true, true}, {1, false, true}, {0, false, false}};
  for (int i = 0; i < 4; ++i) {
    CG::ContextStateSaver saver(*canvas);
    canvas->TranslateCTM(i * 70.0f, 0);
    d.Draw(*canvas, frame, cells[i].state, cells[i].pressed, cells[i].enabled, false);
  }
  Shot shot = Snap(*canvas);
  // Pressed with pressed mode 1: the icon sinks one unit, so its top row is empty.
  EXPECT_GT(shot.Alpha(5, 0), 200u);
  EXPECT_EQ(0u, shot.Alpha(75, 0));
  EXPECT_GT(shot.Alpha(75, 23), 200u);
  // State 1 shows frame 1 (dark); disabled with mode 0 draws at half alpha.
  EXPECT_LT(shot.Red(145, 20), 100u);
  EXPECT_NEAR(128.0, double(shot.Alpha(212, 20)), 3.0);

  // The labels: red ink has red well above green; black ink is darker than either face.
  auto red = [](unsigned r, unsigned g, unsigned) { return r > 150 && g + 100 < r; };
  auto black = [](unsigned r, unsigned g, unsigned b) { return r < 50 && g < 50 && b < 50; };
  const Ink released = FindInk(shot, 0, red), pressed = FindInk(shot, 70, black),
            other = FindInk(shot, 140, red);
  ASSERT_FALSE(released.Empty()) << "state 0 released shows the red label";
  ASSERT_FALSE(pressed.Empty()) << "state 0 pressed shows the black label";
  ASSERT_FALSE(other.Empty()) << "state 1 falls back to the red label";
  EXPECT_TRUE(FindInk(shot, 0, black).Empty());
  EXPECT_TRUE(FindInk(shot, 70, red).Empty()) << "the pressed label replaces the released one";
  // Inside the insets (4 left and right, 2 top and bottom), centred across the 60 units.
  for (const Ink& ink : {released, pressed, other}) {
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 55);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 21);
    EXPECT_NEAR(59, ink.CenterTimesTwo(), 4);
  }
  // Label shift mode 1: the pressed label sits one unit lower.
  EXPECT_EQ(released.top + 1, pressed.top);
  EXPECT_EQ(released.bottom + 1, pressed.bottom);
  EXPECT_EQ(released.top, other.top);

  const char* dir = std::getenv("VEXA_BINARY_DIR");
  auto out = gfx::Bitmap::Create(280, 24);
  std::copy(shot.pixels.begin(), shot.pixels.end(), out->Lock());
  out->Unlock();
  out->SavePng(std::string(dir ? dir : ".") + "/labelled_buttons.png");
}

// One label drawer for every state: pressed and in state 1 the same red label shows.
TEST(LabelledIconButtonDrawer, OneLabelServesEveryState) {
  LabelledIconButtonDrawer d(u"Go", Label(1.0f), {2, 4, 2, 4}, 1, 1, 0, Faces(), 0, 1, -1);
  const QD::Rect frame(0, 0, 24, 60);
  d.FrameWillChange(frame);
  auto canvas = CG::BitmapContext::Create(210, 24);
  const std::pair<int, bool> cells[] = {{0, false}, {0, true}, {1, false}};
  for (int i = 0; i < 3; ++i) {
    CG::ContextStateSaver saver(*canvas);
    canvas->TranslateCTM(i * 70.0f, 0);
    d.Draw(*canvas, frame, cells[i].first, cells[i].second, true, false);
  }
  Shot shot = Snap(*canvas);
  auto red = [](unsigned r, unsigned g, unsigned) { return r > 150 && g + 100 < r; };
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(FindInk(shot, i * 70, red).Empty()) << "cell " << i;
}

}  // namespace

#include <gtest/gtest.h>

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

TEST(LabelledIconButtonDrawer, StatesPickFramesAndLabels) {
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
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  auto out = gfx::Bitmap::Create(280, 24);
  std::copy(shot.pixels.begin(), shot.pixels.end(), out->Lock());
  out->Unlock();
  out->SavePng(std::string(dir ? dir : ".") + "/labelled_buttons.png");
}

}  // namespace

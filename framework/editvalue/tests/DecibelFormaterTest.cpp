// The decibel formatter against the decibel arithmetic done here in double precision, and the
// icon edit-pane drawer's text box and background.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DrawingTestSupport.h"
#include "editvalue/DecibelValueFormater.h"
#include "editvalue/IconEditPaneDrawer.h"
#include "gui/graphics/BitmapContext.h"

namespace {

double GainOf(double decibels) { return std::pow(10.0, decibels / 20.0); }

TEST(DecibelValueFormater, ValueToText) {
  // floor -60 dB, 60 steps (1 dB), plus sign shown; the range widened where a row needs it.
  struct Row {
    double gain;
    float max;
    const char16_t* text;
  } rows[] = {
      {0.0, 1.0f, u"-\u221E"},           {1.0, 1.0f, u"0"},          {0.5, 1.0f, u"-6"},
      {GainOf(-60.4), 1.0f, u"-\u221E"},                              // below the floor
      {GainOf(-59.6), 1.0f, u"-60"},     {GainOf(-0.3), 1.0f, u"0"},  // rounds to zero: no "-0"
      {GainOf(-2.5), 1.0f, u"-3"},                                    // half away from zero
      {GainOf(1.0), 2.0f, u"+1"},        {GainOf(0.2), 2.0f, u"0"},
  };
  for (const Row& r : rows) {
    DecibelValueFormater f(true, -60.0f, 60);
    f.SetRange(0.0f, r.max);
    EXPECT_EQ(std::u16string(r.text), f.ValueToText(r.gain)) << r.gain;
  }
  DecibelValueFormater noPlus(false, -100.0f, 64);
  EXPECT_EQ(u"6", noPlus.ValueToText(2.0));
  EXPECT_EQ(u"-80", noPlus.ValueToText(0.0001));
  EXPECT_EQ(u"-\u221E", noPlus.ValueToText(0.000009));
}

TEST(DecibelValueFormater, TextToValueAndValidity) {
  DecibelValueFormater f(true, -60.0f, 60);
  struct Row {
    const char16_t* text;
    double gain;  // NaN: no number
    bool valid;
  } rows[] = {
      {u"-6", GainOf(-6), true}, {u"  -6 dB", GainOf(-6), true},
      {u"0", 1.0, true},         {u"-80", GainOf(-80), true},  // the floor plays no part in reading
      {u"+3", GainOf(3), false},                               // above the default maximum of 1
      {u"abc", NAN, false},      {u"", NAN, false},
      {u"-\u221E", NAN, false},
  };
  for (const Row& r : rows) {
    const float x = f.TextToValue(r.text);
    if (std::isnan(r.gain))
      EXPECT_TRUE(std::isnan(x)) << std::string(r.text, r.text + 1);
    else
      EXPECT_NEAR(r.gain, x, r.gain * 1e-5);
    EXPECT_EQ(r.valid, f.IsValidText(r.text));
  }
  f.SetRange(0.0f, 2.0f);
  EXPECT_TRUE(f.IsValidText(u"+3"));
}

TEST(DecibelValueFormater, StepsByWholeDecibelsBetweenSilenceAndTheFloor) {
  DecibelValueFormater f(false, -60.0f, 60);
  EXPECT_FLOAT_EQ(1.0f, f.GetStepDecibels());
  EXPECT_EQ(static_cast<float>(GainOf(-60)), f.Step(0.0, true, 0));
  EXPECT_EQ(0.0f, f.Step(f.Step(0.0, true, 0), false, 0));
  EXPECT_EQ(0.0f, f.Step(GainOf(-61), false, 0));
  EXPECT_NEAR(GainOf(-5), f.Step(GainOf(-6), true, 0), 1e-5);
  EXPECT_NEAR(GainOf(-7), f.Step(GainOf(-6), false, 0), 1e-5);
  EXPECT_EQ(1.0f, f.Step(1.0, true, 0));  // +1 dB lies above the maximum
  f.SetRange(0.0f, 2.0f);
  EXPECT_NEAR(GainOf(1), f.Step(1.0, true, 0), 1e-5);
  f.SetRange(0.1f, 1.0f);
  EXPECT_EQ(0.1f, f.Step(GainOf(-20.5), false, 0));

  // The level field's formatter: 100 dB in 64 steps.
  DecibelValueFormater level(false, -100.0f, 64);
  EXPECT_FLOAT_EQ(1.5625f, level.GetStepDecibels());
  EXPECT_NEAR(GainOf(-1.5625), level.Step(1.0, false, 0), 1e-6);
}

TEST(IconEditPaneDrawer, FixedTextBoxAndIconBackground) {
  // Two 20 x 10 frames side by side: red, then green.
  auto icons = ColourFrames(2, 20, 10, {{1, 0, 0, 1}, {0, 1, 0, 1}});

  const CG::Rect box(3, 2, 14, 6);
  IconEditPaneDrawer drawer(icons, 1, box);
  for (const CG::Rect& bounds : {CG::Rect(0, 0, 20, 10), CG::Rect(5, 5, 300, 1), CG::Rect()}) {
    const CG::Rect r = drawer.GetTextRect(bounds);
    EXPECT_EQ(box.x, r.x);
    EXPECT_EQ(box.y, r.y);
    EXPECT_EQ(box.width, r.width);
    EXPECT_EQ(box.height, r.height);
  }

  auto canvas = CG::BitmapContext::Create(30, 10);
  drawer.Draw(*canvas, CG::Rect(0, 0, 30, 10));
  CG::Pixels p = canvas->LockPixels();
  const uint32_t* px = p.Data();
  EXPECT_EQ(0xFF00FF00u, px[5 * 30 + 10]);  // frame 1, at the origin
  EXPECT_EQ(0u, px[5 * 30 + 25]);           // nothing beyond the cell
}

}  // namespace

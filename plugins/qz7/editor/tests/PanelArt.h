#pragma once
// The panels' artwork for the tests, painted here: value-box wells, lit and dark buttons with
// their words, the delay's lamps and filter-mode cells, menu wells; and the layouts of the
// panels and their controls.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "PanesFixture.h"
#include "gui/text/TextDrawer.h"
#include "qz7/editor/SharedMenus.h"

namespace qz7::test {

inline void Circle(CG::Context& c, float x, float y, float r, float red, float green, float blue) {
  c.BeginPath();
  c.AddCircle(x, y, r, 0);
  c.SetRGBFillColor(red, green, blue, 1.0f);
  c.FillPath();
}

inline void Word(CG::Context& c, const WideString& text, float w, float h, float size,
                 const CG::Color& color) {
  Text::TextDrawer::Settings s;
  s.style = std::make_shared<Text::Style>("Lucida Grande", 2, 0, 0, size, color);
  s.justification = 2;
  s.verticalAlignment = 1;
  auto t = Text::TextDrawer::Create(s);
  t->SetWidth(w);
  t->SetHeight(h);
  t->SetText(text);
  t->Draw(c);
}

// A rounded-looking button: frames 2k off and 2k + 1 on (pressed frames alike, a shade darker).
inline std::shared_ptr<CGIconSet> WordButton(int w, int h, int frames, const WideString& text,
                                             float r, float g, float b) {
  return Strip(w, h, frames, [=](int n, CG::Context& c) {
    const bool on = n % 2 == 1;
    const bool pressed = (n / 2) % 2 == 1;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Box(c, 0, 0, fw, fh, 0.02f, 0.02f, 0.025f);
    const float shade = pressed ? 0.8f : 1.0f;
    if (on)
      Box(c, 1, 1, fw - 2, fh - 2, r * shade, g * shade, b * shade);
    else
      Box(c, 1, 1, fw - 2, fh - 2, 0.2f * shade, 0.21f * shade, 0.24f * shade);
    Box(c, 1, fh - 2, fw - 2, 1, on ? 1.0f : 0.3f, on ? 0.9f : 0.31f, on ? 0.7f : 0.34f);
    if (!text.empty())
      Word(c, text, fw, fh, 6.5,
           on ? CG::Color{0.08f, 0.06f, 0.03f, 1.0f} : CG::Color{0.75f, 0.76f, 0.8f, 1.0f});
  });
}

// The filter modes' curves: lowpass, bandpass, notch, highpass (frames 0 to 3).
inline std::shared_ptr<CGIconSet> FilterCurves(int w, int h) {
  return Strip(w, h, 4, [w, h](int n, CG::Context& c) {
    c.BeginPath();
    for (int x = 2; x <= w - 2; ++x) {
      const double u = (x - 2.0) / (w - 4.0);  // 0..1
      double y = 0;
      switch (n) {
        case 0: y = u < 0.5 ? 0.7 : 0.7 * std::exp(-12 * (u - 0.5) * (u - 0.5) * 4); break;
        case 1: y = 0.75 * std::exp(-40 * (u - 0.5) * (u - 0.5)); break;
        case 2: y = 0.7 * (1 - std::exp(-60 * (u - 0.5) * (u - 0.5))); break;
        default: y = u > 0.5 ? 0.7 : 0.7 * std::exp(-12 * (u - 0.5) * (u - 0.5) * 4); break;
      }
      const auto px = static_cast<float>(x), py = static_cast<float>(2 + y * (h - 4));
      if (x == 2)
        c.MoveToPoint(px, py);
      else
        c.AddLineToPoint(px, py);
    }
    c.SetRGBStrokeColor(0.95f, 0.95f, 0.97f, 1.0f);
    c.SetLineWidth(1.2f);
    c.StrokePath();
  });
}

// A menu well: dark, with a small pointer at the left where the text does not go.
inline std::shared_ptr<CGIconSet> MenuWell(int w, int h) {
  return Strip(w, h, 1, [w, h](int, CG::Context& c) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Box(c, 0, 0, fw, fh, 0.02f, 0.02f, 0.025f);
    Box(c, 1, 1, fw - 2, fh - 2, 0.05f, 0.055f, 0.065f);
    c.BeginPath();
    c.MoveToPoint(3, fh / 2 + 2);
    c.AddLineToPoint(8, fh / 2 + 2);
    c.AddLineToPoint(5.5f, fh / 2 - 2);
    c.ClosePath();
    c.SetRGBFillColor(0.96f, 0.6f, 0.16f, 1.0f);
    c.FillPath();
  });
}

inline std::shared_ptr<CGIconSet> Well(int w, int h) {
  return Strip(w, h, 1, [w, h](int, CG::Context& c) {
    Box(c, 0, 0, static_cast<float>(w), static_cast<float>(h), 0.03f, 0.03f, 0.035f);
    Box(c, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 0.075f, 0.08f, 0.09f);
  });
}

// A round lamp: odd frames lit in the colour, even frames a dark shade of it.
inline std::shared_ptr<CGIconSet> Lamp(int size, int frames, float r, float g, float b) {
  const float m = static_cast<float>(size) / 2.0f;
  return Strip(size, size, frames, [=](int n, CG::Context& c) {
    Circle(c, m, m, m - 0.2f, 0.02f, 0.02f, 0.025f);
    const float shade = n % 2 == 1 ? 1.0f : 0.25f;
    Circle(c, m, m, m - 1.2f, r * shade, g * shade, b * shade);
  });
}

// Four menu cells of one colour, framed dark.
inline std::shared_ptr<CGIconSet> Cells(float r, float g, float b) {
  return Strip(20, 14, 4, [=](int, CG::Context& c) {
    Box(c, 0, 0, 20, 14, 0.02f, 0.02f, 0.025f);
    Box(c, 1, 1, 18, 12, r, g, b);
  });
}

// Every icon set the panels draw from.
inline void PaintPanelIcons() {
  IconSets& sets = GetIconSets();
  sets.Set(14, Well(30, 12));
  // Sixteen frames: the input switch uses 12 to 15.
  sets.Set(24, Lamp(14, 16, 0.3f, 0.9f, 0.35f));
  sets.Set(28, WordButton(40, 12, 4, u"", 0.96f, 0.6f, 0.16f));
  sets.Set(30, WordButton(40, 12, 4, u"STEREO", 0.96f, 0.6f, 0.16f));
  sets.Set(39, WordButton(30, 12, 4, u"POLY", 0.96f, 0.6f, 0.16f));
  sets.Set(40, WordButton(30, 12, 4, u"MONO", 0.96f, 0.6f, 0.16f));
  sets.Set(41, WordButton(34, 12, 6, u"LEGATO", 0.96f, 0.6f, 0.16f));
  sets.Set(55, WordButton(34, 12, 4, u"HELD", 0.96f, 0.6f, 0.16f));
  sets.Set(48, FilterCurves(20, 14));
  sets.Set(49, Cells(0.2f, 0.21f, 0.24f));
  sets.Set(50, Cells(0.85f, 0.45f, 0.1f));
  sets.Set(53, WordButton(30, 12, 4, u"SYNC", 0.96f, 0.6f, 0.16f));
  // Lamps: dark 0 and 2, lit 1 and 3.
  sets.Set(54, Lamp(8, 4, 1.0f, 0.18f, 0.12f));
  sets.Set(58, MenuWell(50, 12));
  sets.Set(70, Well(60, 16));
  sets.Set(71, Well(44, 32));
  sets.Set(74, MenuWell(66, 12));
}

// A section of a panel: a plate (light for black captions) with a title band; `wells` are
// dark places on it (in the plate's frame).
class Plate : public Panel {
 public:
  explicit Plate(bool light, std::vector<QD::Rect> wells = {})
      : fLight(light), fWells(std::move(wells)) {}
  void DrawBeforeChildren(CG::Context& context, const QD::Rect& area) override {
    Panel::DrawBeforeChildren(context, area);
    const float w = GetFrame().Width(), h = GetFrame().Height();
    context.SetRGBFillColor(0.03f, 0.03f, 0.035f, 1.0f);
    context.FillRect(CG::Rect(3, 3, w - 6, h - 6));
    if (fLight)
      context.SetRGBFillColor(0.62f, 0.63f, 0.66f, 1.0f);
    else
      context.SetRGBFillColor(0.115f, 0.12f, 0.135f, 1.0f);
    context.FillRect(CG::Rect(4, 4, w - 8, h - 8));
    context.SetRGBFillColor(0.16f, 0.17f, 0.19f, 1.0f);
    context.FillRect(CG::Rect(4, h - 17, w - 8, 13));
    for (const QD::Rect& r : fWells) {
      const CG::Rect at(r.left, h - r.bottom, r.Width(), r.Height());
      context.SetRGBFillColor(0.03f, 0.03f, 0.035f, 1.0f);
      context.FillRect(at);
      context.SetRGBFillColor(0.06f, 0.065f, 0.075f, 1.0f);
      context.FillRect(CG::Rect(at.x + 1, at.y + 1, at.width - 2, at.height - 2));
    }
  }

 private:
  bool fLight;
  std::vector<QD::Rect> fWells;
};

}  // namespace qz7::test

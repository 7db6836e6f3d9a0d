#pragma once
// A dark panel for widget pictures, drawn into a bitmap and kept as a PNG to look at.
#include <algorithm>
#include <string>

#include "DrawingTestSupport.h"
#include "gfx/Bitmap.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/pane/PluginCompoundPane.h"

namespace qz7::test {

class Panel : public PluginCompoundPane {
 public:
  void DrawBeforeChildren(CG::Context& context, const QD::Rect&) override {
    context.SetRGBFillColor(0.09f, 0.1f, 0.12f, 1.0f);
    context.FillRect(CG::Rect(0, 0, GetFrame().Width(), GetFrame().Height()));
  }
};

// An icon set of `count` frames `w` x `h`, one above the other, each painted by `paint`
// (frame number, context standing at the frame's bottom-left corner).
template <class Paint>
std::shared_ptr<CGIconSet> Strip(int w, int h, int count, Paint paint) {
  auto bitmap =
      CG::BitmapContext::Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h * count));
  for (int n = 0; n < count; ++n) {
    CG::ContextStateSaver saver(*bitmap);
    bitmap->TranslateCTM(0, static_cast<float>(h * (count - 1 - n)));
    paint(n, *bitmap);
  }
  return std::make_shared<CGIconSet>(bitmap->CreateImage(), 1, count);
}

inline void Box(CG::Context& c, float x, float y, float w, float h, float r, float g, float b) {
  c.SetRGBFillColor(r, g, b, 1.0f);
  c.FillRect(CG::Rect(x, y, w, h));
}

// The panel's pixels; the picture goes to `png` in the working folder.
inline Shot DrawPanel(PluginSubpane& panel, const std::string& png) {
  const auto w = static_cast<uint32_t>(panel.GetFrame().Width());
  const auto h = static_cast<uint32_t>(panel.GetFrame().Height());
  auto context = CG::BitmapContext::Create(w, h);
  panel.Draw(*context, panel.GetFrame());
  Shot shot = Snap(*context);
  auto out = gfx::Bitmap::Create(w, h);
  std::copy(shot.pixels.begin(), shot.pixels.end(), out->Lock());
  out->Unlock();
  EXPECT_TRUE(out->SavePng(png));
  return shot;
}

}  // namespace qz7::test

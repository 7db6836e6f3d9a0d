#pragma once
// A dark panel for widget pictures, drawn into a bitmap and kept as a PNG to look at.
#include <algorithm>
#include <string>

#include "DrawingTestSupport.h"
#include "gfx/Bitmap.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/pane/PluginCompoundPane.h"

namespace qz7::test {

class Panel : public PluginCompoundPane {
 public:
  void DrawBeforeChildren(CG::Context& context, const QD::Rect&) override {
    context.SetRGBFillColor(0.09f, 0.1f, 0.12f, 1.0f);
    context.FillRect(CG::Rect(0, 0, GetFrame().Width(), GetFrame().Height()));
  }
};

// The panel's pixels; the picture goes to `png` in the working folder.
inline Shot DrawPanel(Panel& panel, const std::string& png) {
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

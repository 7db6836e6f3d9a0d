#include "gui/controls/ButtonDrawer.h"

#include "gui/graphics/BitmapContext.h"
#include "gui/graphics/Image.h"

bool ButtonDrawer::HitTest(const QD::Rect& frame, int, bool, bool, bool, const QD::Point& point) {
  return frame.Contains(point);
}

IconButtonDrawer::IconButtonDrawer(std::shared_ptr<CGIconSet> icons, int normalBase,
                                   int pressedBase, bool pixelHitTest)
    : fIcons(std::move(icons)),
      fNormalBase(normalBase),
      fPressedBase(pressedBase),
      fPixelHitTest(pixelHitTest) {}

void IconButtonDrawer::Draw(CG::Context& context, const QD::Rect&, int state, bool pressed,
                            bool enabled, bool) {
  if (!fIcons) return;
  int base = fNormalBase;
  if (enabled) {
    base = pressed ? fPressedBase : fNormalBase;
  } else if (fDisabledBase != -1) {
    base = fDisabledBase;
  } else {
    context.SetAlpha(0.5f);
  }
  const int frameIndex = static_cast<int16_t>(state + base);
  fIcons->Draw(context, frameIndex);
}

bool IconButtonDrawer::HitTest(const QD::Rect& frame, int state, bool pressed, bool enabled, bool,
                               const QD::Point& point) {
  if (!frame.Contains(point)) return false;
  if (!fPixelHitTest || !fIcons) return true;
  int base = (enabled && pressed) ? fPressedBase : fNormalBase;
  if (fDisabledBase != -1 && !enabled) base = fDisabledBase;
  const int frameIndex = static_cast<int16_t>(state + base);
  // The tester is y-up: the pixel the point names (v .. v + 1 downwards) lies from
  // -(v + 1) to -v, and the frame's bottom-left corner sits at (left, -bottom).
  CG::PixelHitTester tester(CG::Point(point.h, -(point.v + 1.0f)));
  CG::Context& c = tester.GetContext();
  c.TranslateCTM(frame.left, -static_cast<float>(frame.bottom));
  fIcons->Draw(c, frameIndex);
  return tester.Test(0.01f);
}

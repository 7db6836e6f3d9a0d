#include "gui/controls/BlinkingPane.h"

#include <algorithm>

#include "gui/event/EventUtils.h"

BlinkingPane::BlinkingPane(std::shared_ptr<CGIconSet> icons, int32_t litFrame, int32_t darkFrame,
                           int32_t period, bool inverted)
    // A period of 0 (or less) would divide by zero on every tick: one tick is the floor.
    : fHalfPeriod(std::max<int64_t>(1, NanosecondsToTicks(period / 60.0 * 0.5 * 1e9))),
      fIcons(std::move(icons)),
      fLitFrame(litFrame),
      fDarkFrame(darkFrame),
      fInverted(inverted) {}

void BlinkingPane::SetBlinking(bool blinking) {
  if (blinking == fBlinking) return;
  fBlinking = blinking;
  Invalidate();
}

void BlinkingPane::Draw(CG::Context& context, const QD::Rect&) {
  if (fIcons) fIcons->Draw(context, CurrentFrame());
}

void BlinkingPane::SelfIdle() {
  if (!fBlinking) return;
  const bool phase = ((GetTicks() / fHalfPeriod) % 2 != 0) != fInverted;
  if (phase == fLit) return;
  fLit = phase;
  Invalidate();
}

#include "gui/controls/KnobDrawer.h"

#include <algorithm>
#include <cmath>

IconKnobDrawer::IconKnobDrawer(std::shared_ptr<CGIconSet> icons, int frameCount,
                               float disabledAlpha, int firstFrame, bool alternateStrip)
    : fIcons(std::move(icons)),
      fFrameCount(frameCount),
      fFirstFrame(firstFrame),
      fCurrentFrame(firstFrame),
      fAlternateStrip(alternateStrip),
      fDisabledAlpha(disabledAlpha) {}

bool IconKnobDrawer::SetPosition(double position, bool enabled, bool alternate) {
  fDisabledLook = !enabled;
  const int n = std::max(fFrameCount - 1, 0);
  // A NaN position shows the first frame.
  double scaled = std::isnan(position) ? 0.0 : std::round(n * position);
  int i = static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(n)));
  int frame = fFirstFrame + i;
  if (fAlternateStrip && alternate) frame += n;
  if (frame == fCurrentFrame) return false;
  fCurrentFrame = frame;
  return true;
}

void IconKnobDrawer::Draw(CG::Context& context, const QD::Rect&) {
  if (!fIcons) return;
  if (fDisabledLook) {
    CG::ContextStateSaver saver(context);
    context.SetAlpha(fDisabledAlpha);
    fIcons->Draw(context, fCurrentFrame);
    return;
  }
  fIcons->Draw(context, fCurrentFrame);
}

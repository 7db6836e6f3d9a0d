#include "editvalue/EditUtilities.h"

#include <memory>

#include "gui/strings/StringDrawer.h"
#include "win/SystemSettings.h"

double GetCaretBlinkInterval() {
  const unsigned milliseconds = win::GetCaretBlinkTime();
  return static_cast<double>(milliseconds ? milliseconds : 500u) * 1e6;
}

void PlatformBeep() { win::MessageBeep(win::MB_ICONEXCLAMATION); }

namespace CG {

Rect InsetRect(const Rect& rect, float left, float top, float right, float bottom) {
  Rect r = rect;
  if (r.width >= 0) {
    r.x += left;
    r.width -= left + right;
  } else {
    r.x -= right;
    r.width += left + right;
  }
  if (r.height >= 0) {
    r.y += top;
    r.height -= top + bottom;
  } else {
    r.y -= bottom;
    r.height += top + bottom;
  }
  return r;
}

}  // namespace CG

CG::Color MakeCyanColor() { return MakeColor(0.0f, 1.0f, 1.0f, 1.0f); }

StandardCGStringDrawer::StandardCGStringDrawer(std::shared_ptr<Text::Style> style,
                                               int horizontalAlignment, int verticalAlignment,
                                               int truncation, int lineMetrics,
                                               float verticalOffset, bool dimsWhenDisabled)
    : fTextDrawer(Text::TextDrawer::CreateWithStyle(std::move(style))),
      fDimsWhenDisabled(dimsWhenDisabled),
      fDisabledAlpha(0.5f) {
  fTextDrawer->SetJustification(horizontalAlignment);
  fTextDrawer->SetVerticalAlignment(verticalAlignment);
  fTextDrawer->SetTruncation(truncation);
  fTextDrawer->SetMetricsMode(lineMetrics);
  fTextDrawer->SetVerticalOffset(verticalOffset);
}

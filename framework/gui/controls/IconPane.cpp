#include "gui/controls/IconPane.h"

#include <algorithm>

IconPane::IconPane(std::shared_ptr<CGIconSet> icons, int frameIndex) : fFrameIndex(-1) {
  SetIconSet(std::move(icons), frameIndex);
}

bool IconPane::AcceptsMouse(bool buttonDown) {
  return buttonDown ? HasButtonDragActions() : HasHoverActions();
}

void IconPane::Draw(CG::Context& context, const QD::Rect&) {
  context.SetAlpha(fAlpha);
  context.SetStateFlag(false);
  if (fIcons) fIcons->Draw(context, fFrameIndex);
}

int IconPane::ClampIndex(int index) const {
  // The last frame is count - 1: an index of count would name a frame the set lacks.
  const int last = fIcons ? std::max(fIcons->Count() - 1, 0) : 0;
  return std::clamp(index, 0, last);
}

void IconPane::SetIconSet(std::shared_ptr<CGIconSet> icons, int frameIndex) {
  if (icons == fIcons && frameIndex == fFrameIndex) return;
  fIcons = std::move(icons);
  fFrameIndex = ClampIndex(frameIndex);
  Invalidate();
}

void IconPane::SetFrameIndex(int frameIndex) {
  if (frameIndex == fFrameIndex) return;
  fFrameIndex = ClampIndex(frameIndex);
  Invalidate();
}

void BlockPane::Draw(CG::Context& context, const QD::Rect&) {
  context.SetFillColor(fColor.red, fColor.green, fColor.blue, fColor.alpha);
  const QD::Rect& f = GetFrame();
  context.FillRect(CG::Rect(0, 0, f.Width(), f.Height()));
}

void BlockPane::SetColor(const CG::Color& color) {
  fColor = color;
  Invalidate();
}

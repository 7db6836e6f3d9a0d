#include "gui/controls/CheckboxDrawer.h"

CheckboxDrawer::CheckboxDrawer(const WideString& label, std::unique_ptr<StringDrawer> labelDrawer,
                               int32_t placement, int32_t gap, std::shared_ptr<CGIconSet> icons,
                               int32_t boxWidth, int32_t boxHeight, int32_t normalOffset,
                               int32_t highlightedOffset, int32_t disabledOffset)
    : fLabel(std::move(labelDrawer)),
      fIcons(std::move(icons)),
      fBoxWidth(boxWidth),
      fBoxHeight(boxHeight),
      fNormalOffset(normalOffset),
      fHighlightedOffset(highlightedOffset),
      fDisabledOffset(disabledOffset),
      fGap(gap),
      fPlacement(placement),
      fLabelOrigin(0, 0),
      fBoxOrigin(0, 0) {
  QD::Rect fit;
  if (fLabel) fLabel->SetText(label, fit);
}

int32_t CheckboxDrawer::FrameIndex(int state, bool highlighted, bool enabled) const {
  if (fDisabledOffset != kNoDisabledFrames && !enabled) return state + fDisabledOffset;
  return state + (highlighted ? fHighlightedOffset : fNormalOffset);
}

void CheckboxDrawer::Draw(CG::Context& context, const QD::Rect&, int state, bool pressed,
                          bool enabled, bool) {
  if (fIcons) fIcons->DrawAt(context, FrameIndex(state, pressed, enabled), fBoxOrigin);
  CG::ContextStateSaver saver(context);
  context.TranslateCTM(fLabelOrigin.x, fLabelOrigin.y);
  if (fLabel) fLabel->Draw(context, enabled);
}

void CheckboxDrawer::FrameWillChange(const QD::Rect& frame) {
  const float width = frame.Width(), height = frame.Height();
  const float w = static_cast<float>(fBoxWidth), h = static_cast<float>(fBoxHeight);
  QD::Rect label = frame;
  switch (fPlacement) {
    case kLabelRight:
      label.left = static_cast<int16_t>(label.left + fBoxWidth + fGap);
      fLabelOrigin = CG::Point(w + fGap, 0);
      fBoxOrigin = CG::Point(0, (height - h) * 0.5f);
      break;
    case kLabelBelow:
      label.top = static_cast<int16_t>(label.top + fBoxHeight + fGap);
      fLabelOrigin = CG::Point(0, 0);
      fBoxOrigin = CG::Point((width - w) * 0.5f, height - h);
      break;
    case kLabelLeft:
      label.right = static_cast<int16_t>(label.right - fBoxWidth - fGap);
      fLabelOrigin = CG::Point(0, 0);
      fBoxOrigin = CG::Point(width - w, (height - h) * 0.5f);
      break;
    default:
      label.bottom = static_cast<int16_t>(label.bottom - fBoxHeight - fGap);
      fLabelOrigin = CG::Point(0, h + fGap);
      fBoxOrigin = CG::Point((width - w) * 0.5f, 0);
      break;
  }
  if (fLabel) fLabel->SetBounds(label);
}

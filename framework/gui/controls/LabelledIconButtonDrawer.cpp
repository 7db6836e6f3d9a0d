#include "gui/controls/LabelledIconButtonDrawer.h"

LabelledIconButtonDrawer::LabelledIconButtonDrawer(
    const WideString& label, std::unique_ptr<StringDrawer> released0,
    std::unique_ptr<StringDrawer> pressed0, std::unique_ptr<StringDrawer> releasedOther,
    std::unique_ptr<StringDrawer> pressedOther, const Insets& insets, int labelShiftMode,
    int pressedMode, int disabledMode, std::shared_ptr<CGIconSet> icons, int normalBase,
    int pressedBase, int disabledBase)
    : fLabels{std::move(released0), std::move(pressed0), std::move(releasedOther),
              std::move(pressedOther)},
      fIcons(std::move(icons)),
      fNormalBase(normalBase),
      fPressedBase(pressedBase),
      fDisabledBase(disabledBase),
      fLabelShiftMode(labelShiftMode),
      fPressedMode(pressedMode),
      fDisabledMode(disabledMode),
      fInsets(insets) {
  for (auto& l : fLabels) {
    if (!l) continue;
    QD::Rect ignored;
    l->SetText(label, ignored);
  }
}

void LabelledIconButtonDrawer::Draw(CG::Context& context, const QD::Rect&, int state, bool pressed,
                                    bool enabled, bool) {
  int frame = fNormalBase + state;
  CG::Point offset(0, 0);
  if (!enabled) {
    if (fDisabledMode == 1)
      frame = state + fDisabledBase;
    else if (fDisabledMode == 0)
      context.SetAlpha(0.5f);
  } else if (pressed) {
    if (fPressedMode == 2)
      frame = state + fPressedBase;
    else if (fPressedMode == 1)
      offset = CG::Point(0, -1);
  }
  if (fIcons) fIcons->DrawAt(context, frame, offset);

  CG::ContextStateSaver saver(context);
  const bool sink = pressed && fLabelShiftMode == 1;
  context.TranslateCTM(fInsets.left, fInsets.bottom - (sink ? 1.0f : 0.0f));
  int choice = state == 0 ? (pressed ? 1 : 0) : (pressed ? 3 : 2);
  StringDrawer* label = fLabels[choice] ? fLabels[choice].get() : fLabels[0].get();
  if (label) label->Draw(context, enabled);
}

void LabelledIconButtonDrawer::FrameWillChange(const QD::Rect& frame) {
  const QD::Rect r(frame.top + fInsets.top, frame.left + fInsets.left,
                   frame.bottom - fInsets.bottom, frame.right - fInsets.right);
  for (auto& l : fLabels)
    if (l) l->SetBounds(r);
}

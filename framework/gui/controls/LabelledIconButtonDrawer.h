#pragma once
// A button drawn from an image strip with a text label over it. Four labels serve state 0
// and the other states, released and pressed; a missing one falls back to the first.
#include <memory>

#include "core/util/Noncopyable.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/strings/StringDrawer.h"

class LabelledIconButtonDrawer : public ButtonDrawer, private Noncopyable<void> {
 public:
  struct Insets {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
  };
  // Label shift mode 1: the label sinks by one unit while pressed. Pressed mode 2: the
  // pressed frames; 1: the icon sinks by one unit. Disabled mode 1: the disabled frames;
  // 0: half alpha. The drawer takes the label drawers (the last three may be null).
  LabelledIconButtonDrawer(const WideString& label, std::unique_ptr<StringDrawer> released0,
                           std::unique_ptr<StringDrawer> pressed0,
                           std::unique_ptr<StringDrawer> releasedOther,
                           std::unique_ptr<StringDrawer> pressedOther, const Insets& insets,
                           int labelShiftMode, int pressedMode, int disabledMode,
                           std::shared_ptr<CGIconSet> icons, int normalBase, int pressedBase,
                           int disabledBase);
  // One label drawer for every state: the three alternatives stay empty.
  LabelledIconButtonDrawer(const WideString& label, std::unique_ptr<StringDrawer> labelDrawer,
                           const Insets& insets, int labelShiftMode, int pressedMode,
                           int disabledMode, std::shared_ptr<CGIconSet> icons, int normalBase,
                           int pressedBase, int disabledBase)
      : LabelledIconButtonDrawer(label, std::move(labelDrawer), nullptr, nullptr, nullptr, insets,
                                 labelShiftMode, pressedMode, disabledMode, std::move(icons),
                                 normalBase, pressedBase, disabledBase) {}

  void Draw(CG::Context& context, const QD::Rect& frame, int state, bool pressed, bool enabled,
            bool hot) override;
  void FrameWillChange(const QD::Rect& frame) override;

 private:
  std::unique_ptr<StringDrawer> fLabels[4];
  std::shared_ptr<CGIconSet> fIcons;
  int fNormalBase, fPressedBase, fDisabledBase;
  int fLabelShiftMode, fPressedMode, fDisabledMode;
  Insets fInsets;
};

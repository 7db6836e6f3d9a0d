#pragma once
// A check box: the box is a frame of an icon set (frame = button state + an offset for the
// normal, highlighted or disabled look) and a text label sits on one side of it.
#include <cstdint>
#include <memory>

#include "core/util/Noncopyable.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/geometry/CGPoint.h"
#include "gui/strings/StringDrawer.h"

class CheckboxDrawer : public ButtonDrawer, private Noncopyable<void> {
 public:
  // Where the label goes.
  enum Placement : int32_t {
    kLabelRight = 0,
    kLabelBelow = 1,
    kLabelLeft = 2,
    // any other value: the label above the box
  };
  static constexpr int32_t kNoDisabledFrames = -1;

  // Takes the label drawer and gives it `label`. Without disabled frames
  // (kNoDisabledFrames) a disabled box keeps its normal look at full opacity.
  CheckboxDrawer(const WideString& label, std::unique_ptr<StringDrawer> labelDrawer,
                 int32_t placement, int32_t gap, std::shared_ptr<CGIconSet> icons, int32_t boxWidth,
                 int32_t boxHeight, int32_t normalOffset, int32_t highlightedOffset,
                 int32_t disabledOffset);

  void Draw(CG::Context& context, const QD::Rect& frame, int state, bool pressed, bool enabled,
            bool hot) override;
  // Lays label and box out inside the new frame.
  void FrameWillChange(const QD::Rect& frame) override;

  // The frame of the icon set that Draw shows for these states.
  int32_t FrameIndex(int state, bool highlighted, bool enabled) const;
  // Relative to the button, in drawing-context units (y up).
  const CG::Point& LabelOrigin() const { return fLabelOrigin; }
  const CG::Point& BoxOrigin() const { return fBoxOrigin; }
  StringDrawer* GetLabelDrawer() const { return fLabel.get(); }

 private:
  std::unique_ptr<StringDrawer> fLabel;
  std::shared_ptr<CGIconSet> fIcons;
  int32_t fBoxWidth, fBoxHeight;
  int32_t fNormalOffset, fHighlightedOffset, fDisabledOffset;
  int32_t fGap;
  int32_t fPlacement;
  CG::Point fLabelOrigin;
  CG::Point fBoxOrigin;
};

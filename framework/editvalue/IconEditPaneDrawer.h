#pragma once
// An edit pane drawn on a frame of an icon set, its text in a fixed rectangle of that
// artwork whatever the pane's size.
#include <cstdint>
#include <memory>

#include "editvalue/EditPaneDrawer.h"
#include "gui/graphics/CGIconSet.h"

class IconEditPaneDrawer : public EditPaneDrawer {
 public:
  // `textRect` in the pane's drawing coordinates (y up, origin at the bottom-left).
  IconEditPaneDrawer(std::shared_ptr<CGIconSet> icons, int32_t frameIndex, const CG::Rect& textRect)
      : fIcons(std::move(icons)), fFrameIndex(frameIndex), fTextRect(textRect) {}

  CG::Rect GetTextRect(const CG::Rect&) const override { return fTextRect; }
  void Draw(CG::Context& context, const CG::Rect& frame) override;

 private:
  std::shared_ptr<CGIconSet> fIcons;
  int32_t fFrameIndex;
  CG::Rect fTextRect;
};

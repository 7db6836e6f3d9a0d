#include "editvalue/EditPaneDrawer.h"

#include <cmath>

#include "editvalue/EditUtilities.h"
#include "gui/graphics/Context.h"

CG::Rect EditPaneDrawer::GetTextRect(const CG::Rect& frame) const {
  return CG::InsetRect(frame, 1.0f, 1.0f, 1.0f, 1.0f);
}

void FramedEditPaneDrawer::Draw(CG::Context& context, const CG::Rect& frame) {
  context.SetRGBFillColor(fFill.red, fFill.green, fFill.blue, fFill.alpha);
  context.FillRect(frame);
  context.SetRGBStrokeColor(fFrame.red, fFrame.green, fFrame.blue, fFrame.alpha);
  context.StrokeRect(CG::Rect(frame.x + 0.5f, frame.y + 0.5f, std::fabs(frame.width) - 1.0f,
                              std::fabs(frame.height) - 1.0f));
}

void FramelessEditPaneDrawer::Draw(CG::Context& context, const CG::Rect& frame) {
  context.SetRGBFillColor(fFill.red, fFill.green, fFill.blue, fFill.alpha);
  context.FillRect(frame);
}

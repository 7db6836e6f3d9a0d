#pragma once
// The background of an edit pane and where its text goes: a filled rectangle, framed or not,
// with the text one unit inside it.
#include "gui/geometry/CGRect.h"
#include "gui/graphics/Color.h"

namespace CG {
class Context;
}

class EditPaneDrawer {
 public:
  virtual ~EditPaneDrawer() = default;
  // Where the text is laid out inside `frame`.
  virtual CG::Rect GetTextRect(const CG::Rect& frame) const;
  virtual void Draw(CG::Context& context, const CG::Rect& frame) = 0;
};

// The frame filled, then outlined on the pixel grid in the context's line width.
class FramedEditPaneDrawer : public EditPaneDrawer {
 public:
  FramedEditPaneDrawer(const CG::Color& fill, const CG::Color& frame)
      : fFill(fill), fFrame(frame) {}
  void Draw(CG::Context& context, const CG::Rect& frame) override;

 private:
  CG::Color fFill, fFrame;
};

class FramelessEditPaneDrawer : public EditPaneDrawer {
 public:
  explicit FramelessEditPaneDrawer(const CG::Color& fill) : fFill(fill) {}
  void Draw(CG::Context& context, const CG::Rect& frame) override;

 private:
  CG::Color fFill;
};

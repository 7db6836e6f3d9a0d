#pragma once
// The look of a button, apart from its behaviour: it draws a state and decides which
// points of the frame take clicks.
#include <memory>

#include "gui/geometry/QDRect.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Context.h"

class ButtonDrawer {
 public:
  virtual ~ButtonDrawer() = default;
  // `enabled` is the button's enabled-and-usable state; `hot` active and under the mouse.
  virtual void Draw(CG::Context& context, const QD::Rect& frame, int state, bool pressed,
                    bool enabled, bool hot) = 0;
  // Edges inclusive.
  virtual bool HitTest(const QD::Rect& frame, int state, bool pressed, bool enabled, bool mouseOver,
                       const QD::Point& point);
  virtual bool NeedsRedrawOnHover() { return false; }
  virtual void FrameWillChange(const QD::Rect&) {}
};

// Draws frame state + base of an image strip, the base chosen by pressed and enabled.
class IconButtonDrawer : public ButtonDrawer {
 public:
  // With `pixelHitTest`, transparent pixels of the frame do not take clicks.
  IconButtonDrawer(std::shared_ptr<CGIconSet> icons, int normalBase, int pressedBase,
                   bool pixelHitTest);

  void Draw(CG::Context& context, const QD::Rect& frame, int state, bool pressed, bool enabled,
            bool hot) override;
  bool HitTest(const QD::Rect& frame, int state, bool pressed, bool enabled, bool mouseOver,
               const QD::Point& point) override;

 protected:
  std::shared_ptr<CGIconSet> fIcons;
  int fNormalBase;
  int fPressedBase;
  int fDisabledBase = -1;  // -1: the normal frames at half alpha
  bool fPixelHitTest;
};

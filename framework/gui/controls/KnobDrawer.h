#pragma once
// The look of a knob: it is told the position (0..1) and draws it.
#include <memory>

#include "core/util/Noncopyable.h"
#include "gui/geometry/QDRect.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Context.h"

class KnobDrawer {
 public:
  virtual ~KnobDrawer() = default;
  virtual void Draw(CG::Context& context, const QD::Rect& area) = 0;
  // True when the look changed.
  virtual bool SetPosition(double position, bool enabled, bool alternate) = 0;
  // Edges inclusive.
  virtual bool HitTest(const QD::Rect& frame, bool enabled, bool mouseOver,
                       const QD::Point& point) {
    (void)enabled;
    (void)mouseOver;
    return frame.Contains(point);
  }
};

// One frame of an image strip per position step: frame count frames from the first; the
// alternate strip (unused by knobs) starts at the normal strip's last frame.
class IconKnobDrawer : public KnobDrawer, private Noncopyable<void> {
 public:
  IconKnobDrawer(std::shared_ptr<CGIconSet> icons, int frameCount, float disabledAlpha,
                 int firstFrame = 0, bool alternateStrip = false);

  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool SetPosition(double position, bool enabled, bool alternate) override;
  int CurrentFrame() const { return fCurrentFrame; }

 private:
  std::shared_ptr<CGIconSet> fIcons;
  int fFrameCount;
  int fFirstFrame;
  int fCurrentFrame;
  bool fAlternateStrip;
  bool fDisabledLook = false;
  float fDisabledAlpha;
};

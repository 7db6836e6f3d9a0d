#pragma once
// An activity lamp: one frame of an icon set that flashes between a lit and a dark frame
// while blinking and shows the dark frame while steady. The phase follows the performance
// counter, so every lamp with the same period flashes in step with the others.
#include <cstdint>
#include <memory>

#include "gui/graphics/CGIconSet.h"
#include "gui/pane/PluginSubpane.h"

class BlinkingPane : public PluginSubpane {
 public:
  // `period` in sixtieths of a second: lit for one half, dark for the other; `inverted`
  // swaps the halves. Starts steady.
  BlinkingPane(std::shared_ptr<CGIconSet> icons, int32_t litFrame, int32_t darkFrame,
               int32_t period, bool inverted);

  // An equal value costs nothing; a change invalidates the pane.
  void SetBlinking(bool blinking);
  bool IsBlinking() const { return fBlinking; }
  bool IsLit() const { return fLit; }
  // The frame the pane draws now.
  int32_t CurrentFrame() const { return fBlinking && fLit ? fLitFrame : fDarkFrame; }

  void Draw(CG::Context& context, const QD::Rect& area) override;
  void SelfIdle() override;

 private:
  int64_t fHalfPeriod;  // performance-counter ticks
  std::shared_ptr<CGIconSet> fIcons;
  int32_t fLitFrame;
  int32_t fDarkFrame;
  bool fLit = true;
  bool fBlinking = false;
  bool fInverted;
};

#pragma once
// Two-state buttons chained so that one press sets a run of them: the pressed button takes
// its new state, and every button of its chain the mouse then passes over takes the same.
#include <memory>

#include "gui/controls/ButtonPane.h"

namespace qz7 {

class GlideButtonPane final : public ButtonPane {
 public:
  explicit GlideButtonPane(std::unique_ptr<ButtonDrawer> drawer) : ButtonPane(2, drawer) {}
  ~GlideButtonPane() override;

  // Inserts this button after `previous` in previous's chain; leaves its own chain first.
  void LinkAfter(GlideButtonPane* previous);
  GlideButtonPane* GetPrevious() const { return fPrevious; }
  GlideButtonPane* GetNext() const { return fNext; }

  void TrackPress(Modifiers modifiers) override;

 private:
  void Unlink();
  GlideButtonPane* fPrevious = nullptr;
  GlideButtonPane* fNext = nullptr;
};

}  // namespace qz7

#include "qz7/editor/GlideButton.h"

#include "gui/event/EventUtils.h"

namespace qz7 {

namespace {

// Gives every button of the chain that the mouse passes over the pressed button's new state.
class GlideHandler final : public EventUtils::MouseDraggingHandler {
 public:
  GlideHandler(GlideButtonPane& pressed, ModifierKeys::Modifiers modifiers)
      : fPressed(pressed), fState(pressed.GetState()), fModifiers(modifiers) {}
  bool Move(QD::Point screenPoint, ModifierKeys::Modifiers) override {
    GlideButtonPane* first = &fPressed;
    while (first->GetPrevious() != nullptr) first = first->GetPrevious();
    for (GlideButtonPane* b = first; b != nullptr; b = b->GetNext()) {
      if (!b->IsEnabled() || !b->GetFrame().Contains(b->WindowToLocal(screenPoint))) continue;
      b->SetStateAndNotify(fState, fModifiers);
      b->Poll();
    }
    return true;
  }

 private:
  GlideButtonPane& fPressed;
  int fState;
  ModifierKeys::Modifiers fModifiers;
};

}  // namespace

GlideButtonPane::~GlideButtonPane() { Unlink(); }

void GlideButtonPane::Unlink() {
  if (fPrevious != nullptr) fPrevious->fNext = fNext;
  if (fNext != nullptr) fNext->fPrevious = fPrevious;
  fPrevious = fNext = nullptr;
}

void GlideButtonPane::LinkAfter(GlideButtonPane* previous) {
  if (previous == this) return;
  Unlink();
  if (previous == nullptr) return;
  fPrevious = previous;
  fNext = previous->fNext;
  if (fNext != nullptr) fNext->fPrevious = this;
  previous->fNext = this;
}

void GlideButtonPane::TrackPress(Modifiers modifiers) {
  EventUtils::BeginMouseTracking();
  Advance(modifiers);
  Poll();
  {
    GlideHandler handler(*this, modifiers);
    handler.Track();
  }
  EventUtils::EndMouseTracking();
}

}  // namespace qz7

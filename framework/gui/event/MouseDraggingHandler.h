#pragma once
// Follows the mouse from a press to its release in a modal loop that keeps dispatching the
// thread's messages, calling back for moves, modifier changes, a timed interval and the
// release. A handler may hide the cursor and have the loop put it back after every move,
// so that a drag is not stopped by the screen edge.
#include <cstdint>
#include <functional>
#include <limits>

#include "gui/event/ModifierKeys.h"
#include "gui/geometry/QDPoint.h"

namespace EventUtils {

// No interval: the loop never times out.
inline constexpr double kNoTrackingInterval = std::numeric_limits<double>::infinity();

class MouseDraggingHandler {
 public:
  MouseDraggingHandler() = default;
  MouseDraggingHandler(const MouseDraggingHandler&) = delete;
  MouseDraggingHandler& operator=(const MouseDraggingHandler&) = delete;
  // Shows the cursor again at the remembered point.
  virtual ~MouseDraggingHandler() = 0;

  // Return false to end the drag.
  virtual bool MoveRelative(int32_t dx, int32_t dy, ModifierKeys::Modifiers modifiers);
  virtual bool Move(QD::Point screenPoint, ModifierKeys::Modifiers modifiers);
  virtual void ModifiersChanged(ModifierKeys::Modifiers modifiers);
  virtual void Tick();
  virtual void MouseUp();
  virtual void Finished();

  void HideCursorAt(QD::Point screenPoint);
  void ShowCursorAt();
  // Runs until both buttons are up, the release, a quit request (put back for the outer
  // loop) or a callback that says stop. Mouse capture is released however it ends.
  void Track();

  void SetReportKeyChanges(bool on) { fReportKeyChanges = on; }
  void SetTimerInterval(double milliseconds) { fTimerInterval = milliseconds; }
  bool CursorHidden() const { return fCursorHidden; }

 protected:
  bool fReportKeyChanges = false;
  double fTimerInterval = kNoTrackingInterval;
  QD::Point fCursorPoint;
  bool fCursorHidden = false;
};

}  // namespace EventUtils

// A call that drops the answer of `f`.
template <class R>
std::function<void()> ignore_result(std::function<R()> f) {
  return [f = std::move(f)] { (void)f(); };
}

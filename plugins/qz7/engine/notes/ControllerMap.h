#pragma once
// MIDI-learn assignments: which parameter each controller number drives. A parameter has at most
// one controller and a controller drives at most one parameter.
#include <cstdint>

#include "gui/pane/PaneSupport.h"

namespace VEXA_QXR_Lumora {

class ControllerMap : public virtual Invariable<ControllerMap> {
 public:
  static constexpr int32_t kControllers = 127;

  ControllerMap();
  virtual ~ControllerMap() = default;
  virtual bool CheckInvariants() const;

  // -1 when none, also for numbers outside 0..126.
  int32_t ParameterForController(int32_t cc) const {
    return cc >= 0 && cc < kControllers ? fAssignment[cc] : -1;
  }
  int32_t ControllerForParameter(int32_t id) const;
  // Moves `id` to `cc`, replacing what `cc` drove. Numbers outside 0..126 are refused.
  void Assign(int32_t cc, int32_t id);
  void RemoveParameter(int32_t id);
  void ClearAll();
  int32_t Count() const { return fCount; }

 private:
  int32_t fAssignment[kControllers];
  int32_t fCount = 0;
};

}  // namespace VEXA_QXR_Lumora

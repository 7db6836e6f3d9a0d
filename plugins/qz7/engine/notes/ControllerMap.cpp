#include "qz7/engine/notes/ControllerMap.h"

#include <algorithm>

namespace VEXA_QXR_Lumora {

namespace {
bool ValidController(int32_t cc) { return cc >= 0 && cc < ControllerMap::kControllers; }
}  // namespace

ControllerMap::ControllerMap() { std::fill(std::begin(fAssignment), std::end(fAssignment), -1); }

bool ControllerMap::CheckInvariants() const {
  for (int32_t i = 0; i < kControllers; ++i) {
    if (fAssignment[i] == -1) continue;
    for (int32_t j = i + 1; j < kControllers; ++j)
      if (fAssignment[j] == fAssignment[i]) return false;
  }
  return true;
}

int32_t ControllerMap::ControllerForParameter(int32_t id) const {
  if (fCount == 0 || id == -1) return -1;
  for (int32_t i = 0; i < kControllers; ++i)
    if (fAssignment[i] == id) return i;
  return -1;
}

void ControllerMap::RemoveParameter(int32_t id) {
  const int32_t cc = ControllerForParameter(id);
  if (cc < 0) return;
  fAssignment[cc] = -1;
  --fCount;
}

void ControllerMap::Assign(int32_t cc, int32_t id) {
  if (!ValidController(cc)) return;
  // -1 is "none": assigning it only clears the controller.
  if (id != -1) RemoveParameter(id);
  if (fAssignment[cc] != -1) --fCount;
  fAssignment[cc] = id;
  if (id != -1) ++fCount;
}

void ControllerMap::ClearAll() {
  if (fCount == 0) return;
  std::fill(std::begin(fAssignment), std::end(fAssignment), -1);
  fCount = 0;
}

}  // namespace VEXA_QXR_Lumora

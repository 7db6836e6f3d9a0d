#include <cmath>

#include "gui/controllers/ParamController.h"

namespace VexaPluginFrameworkGUI {

namespace {
// NaN on either side counts as a difference.
bool Differs(double a, double b) { return !(a == b); }
}  // namespace

ScalarParamController::ScalarParamController(ScalarParamProxyInterface* proxy,
                                             ScalarProvider* control)
    : fProxy(proxy), fControl(control) {
  fProxy->ControllerAttached();
  fProxy->AddListener(this);
  const double maximum = fProxy->GetMax();
  const double minimum = fProxy->GetMin();
  fControl->SetRange(minimum, maximum);
  const double def = fProxy->GetDefault();
  const double max2 = fProxy->GetMax();
  const double min2 = fProxy->GetMin();
  if (min2 <= def && def <= max2) {
    fControl->SetDefault(def);
    fControl->EnableDefault(true);
  }
  if (!fInGesture) CopyProxyValueToControl();
  // Attached to the control last, so nothing the steps above caused comes back here.
  Dependent::Listen(fControl);
}

ScalarParamController::~ScalarParamController() { fProxy->ControllerDetached(); }

void ScalarParamController::CopyProxyValueToControl() {
  const double value = fProxy->GetValue();
  if (Differs(value, fControl->GetValue())) fControl->SetValue(value);
}

void ScalarParamController::ValueChanged(const ParamProxy*) {
  if (fInGesture) return;  // the user holds the control
  CopyProxyValueToControl();
}

void ScalarParamController::BeginChange(ScalarProvider*, ModifierKeys::Modifiers) {
  fInGesture = true;
  fProxy->BeginEdit(nullptr);
}

void ScalarParamController::ValueChanged(ScalarProvider*, ModifierKeys::Modifiers) {
  fProxy->SetValue(fControl->GetValue(), this);
}

void ScalarParamController::EndChange(ScalarProvider*, ModifierKeys::Modifiers) {
  fInGesture = false;
  fProxy->EndEdit(nullptr);
}

}  // namespace VexaPluginFrameworkGUI

ParamControllerOwner::~ParamControllerOwner() {
  for (auto* c : fControllers) delete c;
}

VexaPluginFrameworkGUI::ParamController* ParamControllerOwner::Adopt(
    std::unique_ptr<VexaPluginFrameworkGUI::ParamController>& controller) {
  auto* raw = controller.get();
  fControllers.push_back(raw);
  (void)controller.release();  // the owner deletes it now
  return raw;
}

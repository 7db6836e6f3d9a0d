#include "gui/controllers/ParamController.h"
#include "gui/strings/StringPane.h"

namespace VexaPluginFrameworkGUI {

ReadoutController::ReadoutController(ScalarParamProxyInterface* proxy,
                                     std::unique_ptr<NumericFormater>& formatter,
                                     StringPane* target)
    : fProxy(proxy), fFormatter(std::move(formatter)), fTarget(target) {
  fProxy->ControllerAttached();
  fProxy->AddListener(this);
  Update();
}

ReadoutController::~ReadoutController() {
  fProxy->ControllerDetached();
  fFormatter.reset();
}

void ReadoutController::ValueChanged(const ParamProxy*) { Update(); }

void ReadoutController::Update() { fTarget->SetText(fFormatter->Format(fProxy->GetValue())); }

void ReadoutController::SetFormater(std::shared_ptr<NumericFormater> formatter) {
  fFormatter = std::move(formatter);
  Update();
}

void ReadoutController::SetProxy(ScalarParamProxyInterface* proxy) {
  fProxy->RemoveListener(this);
  fProxy = proxy;
  fProxy->AddListener(this);
  Update();
}

}  // namespace VexaPluginFrameworkGUI

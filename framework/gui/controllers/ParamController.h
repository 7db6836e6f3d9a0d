#pragma once
// Controllers bind one editor parameter proxy to one control or one text pane: a user
// gesture on the control becomes begin, set-value and end on the proxy, and changes that
// reach the proxy from elsewhere are copied into the control or the text.
#include <memory>
#include <vector>

#include "core/params/ParamProxy.h"
#include "gui/controllers/NumericFormater.h"
#include "gui/controllers/ScalarProvider.h"

class StringPane;

namespace VexaPluginFrameworkGUI {

using VexaPluginFramework::ParamProxy;
using VexaPluginFramework::ParamProxyListener;
using VexaPluginFramework::ScalarParamProxyInterface;

class ParamController : public ParamProxyListener {
 public:
  ~ParamController() override = default;
};

class ScalarParamController : public ParamController, public ScalarDependent {
 public:
  ScalarParamController(ScalarParamProxyInterface* proxy, ScalarProvider* control);
  ~ScalarParamController() override;

  void ValueChanged(const ParamProxy* proxy) override;
  virtual void Reserved() {}

  void BeginChange(ScalarProvider* control, ModifierKeys::Modifiers keys) override;
  void ValueChanged(ScalarProvider* control, ModifierKeys::Modifiers keys) override;
  void EndChange(ScalarProvider* control, ModifierKeys::Modifiers keys) override;

  bool InGesture() const { return fInGesture; }

 private:
  void CopyProxyValueToControl();

  ScalarParamProxyInterface* fProxy;
  ScalarProvider* fControl;
  bool fInGesture = false;
};

class ReadoutController : public ParamController {
 public:
  // Takes the formatter over (the caller's pointer is left empty).
  ReadoutController(ScalarParamProxyInterface* proxy, std::unique_ptr<NumericFormater>& formatter,
                    StringPane* target);
  ~ReadoutController() override;

  void ValueChanged(const ParamProxy* proxy) override;

  void Update();
  void SetFormater(std::shared_ptr<NumericFormater> formatter);
  void SetProxy(ScalarParamProxyInterface* proxy);

 private:
  ScalarParamProxyInterface* fProxy;
  std::shared_ptr<NumericFormater> fFormatter;
  StringPane* fTarget;
};

}  // namespace VexaPluginFrameworkGUI

// Owns the controllers of a product pane; deletes them in adoption order. Bases are destroyed
// in the reverse of their order, so product panes list it after their compound-pane part
// (`class MainPane : public PluginCompoundPane, public ParamControllerOwner`): the
// controllers then go before the controls they are bound to.
class ParamControllerOwner {
 public:
  virtual ~ParamControllerOwner();

  VexaPluginFrameworkGUI::ParamController* Adopt(
      std::unique_ptr<VexaPluginFrameworkGUI::ParamController>& controller);
  template <class C>
  C* Adopt(std::unique_ptr<C>& controller) {
    C* raw = controller.get();
    std::unique_ptr<VexaPluginFrameworkGUI::ParamController> base(controller.release());
    Adopt(base);
    return raw;
  }
  template <class C>
  C* Adopt(std::unique_ptr<C>&& controller) {
    return Adopt(controller);
  }

  size_t ControllerCount() const { return fControllers.size(); }

 private:
  std::vector<VexaPluginFrameworkGUI::ParamController*> fControllers;
};

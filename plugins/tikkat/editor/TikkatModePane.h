#pragma once
// The generator mode as three tab buttons side by side (Synchronize, Stillframe, Freewheel),
// kept as one exclusive choice bound to the mode parameter by a button combination group.
#include <memory>
#include <vector>

#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/controls/ButtonPane.h"
#include "gui/pane/PluginCompoundPane.h"

namespace Tikkat {

// Exactly the button of the parameter's value is down; a click selects its button's value,
// and a click on the button that is down leaves it down. Button i stands for value i.
class TikkatButtonCombinationGroup : public VexaPluginFramework::ParamProxyListener,
                                     public ButtonPaneListener {
 public:
  TikkatButtonCombinationGroup(ButtonPane* button1, ButtonPane* button2, ButtonPane* button3,
                               VexaPluginFramework::ScalarParamProxyInterface* proxy);

  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override;
  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers modifiers) override;

 private:
  void Update();

  VexaPluginFramework::ScalarParamProxyInterface* fProxy;
  std::vector<ButtonPane*> fButtons;
  bool fBusy = false;
};

class TikkatModePane : public PluginCompoundPane,
                       public ParamControllerOwner,
                       public VexaPluginFramework::ParamProxyListener {
 public:
  TikkatModePane(InterfaceForPluginSubpane* layout, VexaPluginFramework::ParamProxyMgr* proxies);

  // Left to right: Synchronize, Stillframe, Freewheel.
  const std::vector<ButtonPane*>& GetButtons() const { return fButtons; }

 private:
  std::vector<ButtonPane*> fButtons;
  std::unique_ptr<TikkatButtonCombinationGroup> fGroup;
};

}  // namespace Tikkat

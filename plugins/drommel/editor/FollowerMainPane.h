#pragma once
// A follower's editor: one fixed panel of nine knobs with labels and editable percentage
// readouts, the master volume's knob with its decibel readout, the bypass switch and the LED
// that lights while a note holds the trigger open. Everything is placed by the rectangles of
// the bundle's "Layout" file; each product gives its look.
#include <array>
#include <memory>

#include "FollowerKnobPanes.h"
#include "FollowerLook.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/bridge/PluginUIFactory.h"
#include "gui/controllers/ParamController.h"
#include "gui/pane/PluginCompoundPane.h"

class ButtonPane;
class IconPane;

namespace VexaPluginFramework {
class PluginVariant;
}

namespace drommel {

class FollowerMainPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  // The LED follows the kernel's trigger indicator on the window's refresh tick.
  void SelfIdle() override;

  FollowerKnobPane* GetKnobPane(int32_t id) const { return fKnobPanes[size_t(id)]; }
  IconPane* GetLed() const { return fLed; }
  ButtonPane* GetBypassSwitch() const { return fBypass; }

 protected:
  FollowerMainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* bridge,
                   VexaPluginFramework::ParamProxyMgr* proxies, const FollowerLook& look);

 private:
  void ShowTrigger();

  std::array<FollowerKnobPane*, kSettingCount> fKnobPanes{};
  IconPane* fLed = nullptr;
  VexaPluginFramework::ScalarParamProxy* fIndicator = nullptr;
  ButtonPane* fBypass = nullptr;
};

// A product's editor factory: its main pane inside the framework's window.
template <class ProductMainPane>
std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeFollowerEditorFactory() {
  return std::make_shared<VexaPluginFramework::PluginSubpaneUIFactory>(
      std::make_shared<VexaPluginFramework::TypedPluginSubpaneFactory<ProductMainPane>>());
}

}  // namespace drommel

#pragma once
// The root of the Ovrane editor: the background, the four sources, two filters, amplifier
// and output, the modulator pages behind their tabs, the macros, the readout, the routing
// window and the modulation assignment over everything. The mouse moves and releases of the
// two drags go through it.
#include <memory>

#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/bridge/PluginUIFactory.h"
#include "gui/controllers/ParamController.h"
#include "gui/controllers/ScalarProvider.h"
#include "gui/layout/GridPane.h"
#include "gui/pane/PluginCompoundPane.h"

class RadioGroup;

namespace VexaPluginFramework {
class PluginVariant;
}

namespace ovrane {

class EnvelopePane;
class ModAssignHelper;
class PatternPane;
class RoutingHelper;

class MainPane : public PluginCompoundPane, public ParamControllerOwner, public ScalarDependent {
 public:
  MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* layout,
           VexaPluginFramework::ParamProxyMgr* proxies);
  ~MainPane() override;

  bool MouseUp(const QD::Point& p, Modifiers modifiers) override;
  void SelfPointerMove(const QD::Point& p, bool buttonDown) override;
  // The tab group: the page of the chosen tab shows.
  void BeginChange(ScalarProvider*, ModifierKeys::Modifiers) override {}
  void ValueChanged(ScalarProvider* control, ModifierKeys::Modifiers modifiers) override;
  void EndChange(ScalarProvider*, ModifierKeys::Modifiers) override {}

  RoutingHelper* GetRoutingHelper() const { return fRoutingHelper; }
  ModAssignHelper* GetModAssignHelper() const { return fModAssignHelper; }
  RadioGroup* GetTabGroup() const { return fTabGroup.get(); }
  BasicPaneSwitcher* GetTabSwitcher() const { return fTabSwitcher.get(); }
  PluginCompoundPane* GetPage(int page) const { return fPages[page]; }
  EnvelopePane* GetEnvelopePane() const { return fEnvelopes; }
  PatternPane* GetPatternPane() const { return fPattern; }

 private:
  void BuildModulatorTabs(InterfaceForPluginSubpane& layout, PluginCompoundPane& pageArea,
                          PluginCompoundPane* pages[3]);

  std::unique_ptr<BasicPaneSwitcher> fTabSwitcher;
  std::unique_ptr<RadioGroup> fTabGroup;
  RoutingHelper* fRoutingHelper = nullptr;
  ModAssignHelper* fModAssignHelper = nullptr;
  PluginCompoundPane* fPages[3] = {};
  EnvelopePane* fEnvelopes = nullptr;
  PatternPane* fPattern = nullptr;
};

// The editor factory of the product description.
std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeOvraneEditorFactory();

}  // namespace ovrane

#pragma once
// Choosing the frame rate: a check box "Use host frame rate" bound to the frame-rate source,
// and a pane that shows the host's format name while the source is the host and a menu of
// the nine rates while it is custom.
#include <vector>

#include "core/params/ParamProxyMgr.h"
#include "dsp/TikkatGUIData.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/controls/ButtonPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"

namespace Tikkat {

class TikkatFrameRateMenuPane : public PluginCompoundPane,
                                public MenuPaneListener,
                                public ParamControllerOwner,
                                public VexaPluginFramework::ParamProxyListener {
 public:
  // The menu position of a rate is its frame-rate value: six items, then "Non-standard" with
  // the three others in a submenu.
  static constexpr int kSubmenuItem = 6;

  TikkatFrameRateMenuPane(InterfaceForPluginSubpane* layout,
                          VexaPluginFramework::ParamProxyMgr* proxies);

  // The host's format name, while the source is the host.
  void SetHostFormatText(const TikkatParams::Settings::GUIData& data);

  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override;
  void SelectionChanged(MenuPane* pane, const std::vector<int>& path,
                        ModifierKeys::Modifiers modifiers) override;

  MenuPane* GetMenuPane() const { return fMenu; }
  StringPane* GetTextPane() const { return fText; }

 private:
  void Update();

  MenuPane* fMenu = nullptr;
  StringPane* fText = nullptr;
  VexaPluginFramework::ScalarParamProxy* fRate = nullptr;
  VexaPluginFramework::ScalarParamProxy* fSource = nullptr;
};

class TikkatSyncPane : public PluginCompoundPane,
                       public ParamControllerOwner,
                       public VexaPluginFramework::ParamProxyListener {
 public:
  TikkatSyncPane(InterfaceForPluginSubpane* layout, VexaPluginFramework::ParamProxyMgr* proxies);
};

// The editor's check box: the label right-aligned left of the box, a gap of 4, the box the
// size of a cell of the check-box image. Its frame is the caller's.
std::unique_ptr<ButtonPane> MakeTikkatCheckbox(const WideString& label);

}  // namespace Tikkat

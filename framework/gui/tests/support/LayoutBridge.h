#pragma once
// The window's side of a product's editor in tests: panes placed at the rectangles of the
// plug-in bundle's layout file.
#include <memory>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/layout/LayoutResource.h"
#include "gui/pane/PluginCompoundPane.h"

class LayoutBridge : public InterfaceForPluginSubpane {
 public:
  void RequestFocus(PluginSubpane*) override {}
  PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int setId, int index,
                                     PluginCompoundPane* parent) override {
    pane->SetFrame(GetLayoutRect(setId, index));
    return parent->AddChild(pane);
  }
  QD::Rect GetLayoutRect(int setId, int index) override { return fLayout.GetRect(setId, index); }

 private:
  LayoutResource fLayout;
};

#pragma once
// The root of a mini display's pane tree: the windowless sibling of the editor window bridge.
// It has the same root-pane role and layout services but no window, timer, input or drops;
// invalidation only marks the display as needing a redraw.
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/layout/LayoutResource.h"
#include "gui/pane/PluginCompoundPane.h"

class Plugin_ZunMiniEditorBridge : public VexaPluginFramework::InterfaceFromHostToMiniDisplay,
                                   public InterfaceForPluginSubpane,
                                   public PluginCompoundPane {
 public:
  Plugin_ZunMiniEditorBridge(float width, float height) : fWidth(width), fHeight(height) {}

  // InterfaceFromHostToMiniDisplay.
  void Draw(CG::Context& context) override;
  bool Update(float value1, float value2, double value3) override;

  // InterfaceForPluginSubpane.
  void RequestFocus(PluginSubpane*) override {}
  PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int setId, int index,
                                     PluginCompoundPane* parent) override;
  QD::Rect GetLayoutRect(int setId, int index) override { return fLayout.GetRect(setId, index); }

  // The root of the tree.
  using PluginCompoundPane::Draw;
  void InvalRect(const QD::Rect&) override { fNeedsRedraw = true; }
  void RedrawRect(const QD::Rect&) override { fNeedsRedraw = true; }
  void Poll() override {}
  QD::Point GetGlobalOffset() override { return QD::Point(); }
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void SetFocusedChild(PluginSubpane*) override {}

  void SetMiniDisplay(VexaPluginFramework::MiniDisplay* display) { fMiniDisplay = display; }
  bool NeedsRedraw() const { return fNeedsRedraw; }
  LayoutResource& GetLayout() { return fLayout; }

 private:
  LayoutResource fLayout;
  VexaPluginFramework::MiniDisplay* fMiniDisplay = nullptr;
  float fWidth;
  float fHeight;
  bool fNeedsRedraw = true;
};

#include "gui/bridge/MiniEditorBridge.h"

#include "gui/bridge/PluginUIFactory.h"
#include "gui/editor/ZunEditor.h"
#include "gui/graphics/Context.h"

void Plugin_ZunMiniEditorBridge::Draw(CG::Context& context) {
  PluginCompoundPane::Draw(context, GetFrame());
  if (IsHighlighted()) {
    CG::ContextStateSaver saver(context);
    DrawHighlight(context);
  }
  fNeedsRedraw = false;
}

bool Plugin_ZunMiniEditorBridge::Update(float value1, float value2, double value3) {
  if (fMiniDisplay) fMiniDisplay->Update(value1, value2, value3);
  return fNeedsRedraw;
}

PluginSubpane* Plugin_ZunMiniEditorBridge::AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane,
                                                               int setId, int index,
                                                               PluginCompoundPane* parent) {
  if (!pane) return nullptr;
  pane->SetFrame(GetLayoutRect(setId, index));
  return (parent ? parent : static_cast<PluginCompoundPane*>(this))->AddChild(pane);
}

namespace VexaPluginFramework {

PluginSubpaneUIFactory::PluginSubpaneUIFactory(std::shared_ptr<PluginSubpaneFactory> panes)
    : fPanes(std::move(panes)) {
  // A plug-in with an editor gives its effects an editor object.
  InstallZunEditorMaker();
}

InterfaceFromHostToMiniDisplay* PluginSubpaneUIFactory::CreateMiniDisplayBridge(ZunEditor* editor,
                                                                                float width,
                                                                                float height) {
  return CreateMiniDisplayBridge(editor->GetVariant(), editor->GetParamProxyMgr(), width, height);
}

InterfaceFromHostToMiniDisplay* PluginSubpaneUIFactory::CreateMiniDisplayBridge(
    PluginVariant* variant, ParamProxyMgr* proxies, float width, float height) {
  auto bridge = std::make_unique<Plugin_ZunMiniEditorBridge>(width, height);
  std::unique_ptr<PluginSubpane> pane =
      fPanes->CreateMiniDisplay(variant, bridge.get(), proxies, width, height);
  if (!pane) return nullptr;  // the product has no mini display
  bridge->SetMiniDisplay(dynamic_cast<MiniDisplay*>(pane.get()));
  const QD::Rect frame = pane->GetFrame();
  bridge->SetFrame(frame);
  bridge->AddChild(pane);
  return bridge.release();
}

}  // namespace VexaPluginFramework

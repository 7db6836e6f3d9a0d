#include "gui/bridge/PluginUIFactory.h"

#include "gui/bridge/VPG_HWNDBridge.h"
#include "gui/dnd/PresetFileDragHandler.h"
#include "win/Window.h"

namespace VexaPluginFramework {

void PlaceRootPane(win::HWND window, std::unique_ptr<PluginSubpane> root) {
  VPG_HWNDBridge* bridge = VPG_HWNDBridge::FromWindow(window);
  if (!bridge || !root) throw std::runtime_error("NULL error");
  const QD::Rect frame = root->GetFrame();
  bridge->AddChild(root);
  bridge->SetFrame(frame);
  const CG::Point size =
      bridge->DipsToPixels(CG::Point(float(frame.Width()), float(frame.Height())));
  win::SetWindowPos(
      window, nullptr, 0, 0, int(size.x), int(size.y),
      win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOOWNERZORDER | win::SWP_NOACTIVATE);
  win::UpdateWindow(window);
}

win::HWND PluginSubpaneUIFactory::CreateEditorWindow(win::HWND parent, InterfaceFromGUIToHost* host,
                                                     PluginVariant* variant,
                                                     ParamProxyMgr* proxies) {
  win::HWND window = CreateBridgeWindow(parent, host);
  VPG_HWNDBridge* bridge = VPG_HWNDBridge::FromWindow(window);
  try {
    // A preset file dropped anywhere on the editor loads into the plug-in.
    bridge->AddDragHandler(std::make_shared<PresetFileDragHandler>(bridge, proxies));
    PlaceRootPane(window, fPanes->Create(variant, bridge, proxies));
  } catch (...) {
    win::DestroyWindow(window);  // takes the bridge and whatever panes it holds with it
    throw;
  }
  return window;
}

}  // namespace VexaPluginFramework

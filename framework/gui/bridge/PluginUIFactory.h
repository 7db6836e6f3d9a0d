#pragma once
// How the framework asks a product for its editor: the variant's UI factory makes the editor
// window (and the mini display bridge) and asks the product's pane factory for the panes.
#include <memory>

#include "gui/bridge/BridgeInterfaces.h"
#include "win/Types.h"

class PluginSubpane;

namespace VexaPluginFramework {

class PluginVariant;
class ParamProxyMgr;
class ZunEditor;

class PluginSubpaneFactory {
 public:
  virtual ~PluginSubpaneFactory() = default;
  virtual std::unique_ptr<PluginSubpane> Create(PluginVariant* variant,
                                                InterfaceForPluginSubpane* bridge,
                                                ParamProxyMgr* proxies) = 0;
  // Empty when the product has no mini display.
  virtual std::unique_ptr<PluginSubpane> CreateMiniDisplay(PluginVariant* variant,
                                                           InterfaceForPluginSubpane* bridge,
                                                           ParamProxyMgr* proxies, float width,
                                                           float height) = 0;
};

// The product's factory over its main pane class, made from the three arguments.
template <class MainPane>
class TypedPluginSubpaneFactory : public PluginSubpaneFactory {
 public:
  std::unique_ptr<PluginSubpane> Create(PluginVariant* variant, InterfaceForPluginSubpane* bridge,
                                        ParamProxyMgr* proxies) override {
    return std::make_unique<MainPane>(variant, bridge, proxies);
  }
  std::unique_ptr<PluginSubpane> CreateMiniDisplay(PluginVariant*, InterfaceForPluginSubpane*,
                                                   ParamProxyMgr*, float, float) override {
    return nullptr;
  }
};

// The same with a mini display made from the proxies and the host's size.
template <class MainPane, class MiniDisplayPane>
class TypedPluginSubpaneFactoryWithMiniDisplay : public TypedPluginSubpaneFactory<MainPane> {
 public:
  std::unique_ptr<PluginSubpane> CreateMiniDisplay(PluginVariant*, InterfaceForPluginSubpane*,
                                                   ParamProxyMgr* proxies, float width,
                                                   float height) override {
    return std::make_unique<MiniDisplayPane>(proxies, width, height);
  }
};

class PluginUIFactory {
 public:
  virtual ~PluginUIFactory() = default;
  virtual win::HWND CreateEditorWindow(win::HWND parent, InterfaceFromGUIToHost* host,
                                       PluginVariant* variant, ParamProxyMgr* proxies) = 0;
  // Null when the product has no mini display.
  virtual InterfaceFromHostToMiniDisplay* CreateMiniDisplayBridge(ZunEditor* editor, float width,
                                                                  float height) = 0;
};

// Makes `root` the only pane of a bridge window's tree: the bridge takes its frame and the
// window its size in pixels. Throws std::runtime_error "NULL error" without a bridge or a pane.
void PlaceRootPane(win::HWND window, std::unique_ptr<PluginSubpane> root);

class PluginSubpaneUIFactory : public PluginUIFactory {
 public:
  // Also gives the plug-in's effects their editor object.
  explicit PluginSubpaneUIFactory(std::shared_ptr<PluginSubpaneFactory> panes);

  win::HWND CreateEditorWindow(win::HWND parent, InterfaceFromGUIToHost* host,
                               PluginVariant* variant, ParamProxyMgr* proxies) override;
  InterfaceFromHostToMiniDisplay* CreateMiniDisplayBridge(ZunEditor* editor, float width,
                                                          float height) override;
  // The same for a variant and proxies given directly.
  InterfaceFromHostToMiniDisplay* CreateMiniDisplayBridge(PluginVariant* variant,
                                                          ParamProxyMgr* proxies, float width,
                                                          float height);

  PluginSubpaneFactory& GetPaneFactory() const { return *fPanes; }

 private:
  std::shared_ptr<PluginSubpaneFactory> fPanes;
};

}  // namespace VexaPluginFramework

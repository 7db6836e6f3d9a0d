#pragma once
// The host's small in-window display of a plug-in: drawn by the product's mini pane through
// the mini display bridge into a device context the host supplies.
#include <memory>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "gfx/RenderTarget.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/graphics/ContextWin.h"
#include "host/ZunPaneInterfaces.h"

namespace VexaPluginFramework {

class ZunEditor;

class ZunMiniView : public VexaCOM::ImplementsCOM<IZunMiniDisplay, kZunMiniDisplayUUID> {
 public:
  ZunMiniView(ZunEditor& editor, float width, float height);
  ~ZunMiniView() override;

  bool Update(float value1, float value2, double value3) override;
  void Draw(void* deviceContext) override;

  bool HasBridge() const { return fBridge != nullptr; }
  const CG::ContextWin* GetDrawingContext() const { return fTarget.context.get(); }
  // The mini panes are bound to the editor's proxies, which go with the editor.
  void EditorGone() {
    fBridge.reset();
    fEditor = nullptr;
  }

 private:
  struct DrawTarget {
    void* deviceContext = nullptr;  // the one last bound
    std::shared_ptr<gfx::RenderTarget> target;
    std::unique_ptr<CG::ContextWin> context;
  };
  bool Bind(void* deviceContext);

  DrawTarget fTarget;
  ZunEditor* fEditor;
  std::unique_ptr<InterfaceFromHostToMiniDisplay> fBridge;
  float fWidth;
  float fHeight;
};

}  // namespace VexaPluginFramework

#include "gui/views/ZunMiniView.h"

#include <algorithm>

#include "core/plugin/PluginVariant.h"
#include "gui/bridge/PluginUIFactory.h"
#include "gui/editor/ZunEditor.h"
#include "win/DeviceContext.h"

namespace VexaPluginFramework {

ZunMiniView::ZunMiniView(ZunEditor& editor, float width, float height)
    : fEditor(&editor), fWidth(width), fHeight(height) {
  if (PluginUIFactory* factory = editor.GetVariant()->GetUIFactory())
    fBridge.reset(factory->CreateMiniDisplayBridge(&editor, width, height));
}

ZunMiniView::~ZunMiniView() {
  fBridge.reset();
  fTarget.context.reset();
  fTarget.target.reset();
}

bool ZunMiniView::Update(float value1, float value2, double value3) {
  try {
    return fBridge ? fBridge->Update(value1, value2, value3) : false;
  } catch (...) {
    return false;
  }
}

// Binds the target to the device context's pixels, at most (width, height) of them.
bool ZunMiniView::Bind(void* deviceContext) {
  uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  if (!win::GetMemoryDCPixels(static_cast<win::HDC>(deviceContext), &pixels, &w, &h)) return false;
  w = std::min(w, int(fWidth));
  h = std::min(h, int(fHeight));
  auto bitmap = gfx::Bitmap::WrapPixels(pixels, uint32_t(std::max(w, 0)), uint32_t(std::max(h, 0)));
  if (!bitmap) return false;
  std::shared_ptr<gfx::RenderTarget> target(gfx::RenderTarget::ForBitmap(bitmap));
  if (!target) return false;
  fTarget.context.reset();
  fTarget.target = std::move(target);
  fTarget.context = std::make_unique<CG::ContextWin>(fTarget.target);
  fTarget.deviceContext = deviceContext;
  return true;
}

void ZunMiniView::Draw(void* deviceContext) {
  try {
    if (deviceContext != fTarget.deviceContext && !Bind(deviceContext)) return;
    if (!fTarget.target) return;
    gfx::RenderTarget& target = *fTarget.target;
    target.BeginDraw();
    struct EndDrawGuard {
      gfx::RenderTarget& target;
      ~EndDrawGuard() { target.EndDraw(); }
    } guard{target};
    target.SetTransform(gfx::Matrix3x2());
    target.Clear(nullptr);
    if (!fBridge) return;
    // The context already has its origin at the bottom-left of the bound pixels. Its state
    // stack goes back to this depth even when a pane throws after saving its own state.
    struct StateGuard {
      CG::ContextWin& context;
      size_t depth;
      ~StateGuard() {
        while (context.StateDepth() > depth) context.RestoreState();
      }
    } states{*fTarget.context, fTarget.context->StateDepth()};
    fTarget.context->SaveState();
    fBridge->Draw(*fTarget.context);
  } catch (...) {
  }
}

}  // namespace VexaPluginFramework

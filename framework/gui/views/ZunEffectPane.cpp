#include "gui/views/ZunEffectPane.h"

#include "core/effect/ZunRenderer.h"
#include "core/plugin/PluginVariant.h"
#include "gui/bridge/PluginUIFactory.h"
#include "gui/editor/ZunEditor.h"
#include "win/Window.h"

namespace VexaPluginFramework {

namespace {
template <class Fn>
void Swallow(Fn&& fn) noexcept {
  try {
    fn();
  } catch (...) {
  }
}
}  // namespace

ZunEffectPane::ZunEffectPane(ZunRenderer* renderer) : fRenderer(renderer) {}
ZunEffectPane::~ZunEffectPane() noexcept = default;

void ZunEffectPane::ForwardRequest() {
  Swallow([&] { InnerForwardedRequest(); });
}

bool ZunEffectPane::QueryFeature(int32_t kind, intptr_t, bool* answer) {
  try {
    if (kind == 0) {
      const bool own = HasOwnWindow();
      if (answer) *answer = own;
      return true;
    }
    if (kind == 2) {
      if (answer) *answer = true;
      return true;
    }
  } catch (...) {
  }
  return false;
}

IZunEffect* ZunEffectPane::GetEffect() {
  return fRenderer ? static_cast<IZunEffect*>(fRenderer) : nullptr;
}

void ZunEffectPane::OpenView(VexaErrorInfo* error) {
  VexaCOM::GuardWithErrorInfo(error, [&] { CreateView(); });
}

void ZunEffectPane::SetBounds(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  Swallow([&] { InnerSetBounds(QD::Rect(top, left, bottom, right)); });
}
void ZunEffectPane::PointRequest(int16_t v, int16_t h, int32_t value) {
  Swallow([&] { InnerPointRequest(QD::Point(v, h), value); });
}
int32_t ZunEffectPane::Query() {
  try {
    return InnerQuery() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
void ZunEffectPane::FlagRequest(bool flag) {
  Swallow([&] { InnerFlagRequest(flag ? 1 : 0); });
}
void ZunEffectPane::PointRequest2(int16_t v, int16_t h) {
  Swallow([&] { InnerPointRequest2(QD::Point(v, h)); });
}
void ZunEffectPane::FlagRequest2(bool flag) {
  Swallow([&] { InnerFlagRequest2(flag ? 1 : 0); });
}
void ZunEffectPane::PlainRequest() {
  Swallow([&] { InnerPlainRequest(); });
}

void ZunEffectPane::SizeChanged(int width, int height) {
  if (fSite) fSite->SizeChanged(int16_t(height), int16_t(width));
}

// ---- the Windows view ----

ZunWinView::ZunWinView(ZunView& view) : fView(view) {
  ZunEditor& editor = *view.GetEditor();
  PluginVariant* variant = editor.GetVariant();
  auto* factory = dynamic_cast<PluginUIFactory*>(variant->GetUIFactory());
  if (!factory) throw std::runtime_error("NULL error");
  fWindow = factory->CreateEditorWindow(nullptr, this, variant, editor.GetParamProxyMgr());
}

ZunWinView::~ZunWinView() {
  if (fWindow && win::IsWindow(fWindow)) win::DestroyWindow(fWindow);
}

void ZunWinView::SizeChanged(int width, int height) { fView.SizeChanged(width, height); }

// ---- the framework's pane ----

ZunView::ZunView(ZunEditor& editor) : ZunEffectPane(&editor.GetEffect()), fEditor(&editor) {}

ZunView::~ZunView() noexcept {
  if (fEditor) fEditor->ViewClosed();
  fImpl.reset();  // destroys the window
  if (ZunRenderer* renderer = GetRenderer()) renderer->ForgetView(this);
}

void ZunView::EditorGone() {
  // The window's controls are bound to the editor's proxies, which go with the editor.
  fImpl.reset();
  fEditor = nullptr;
  ForgetRenderer();
}

void ZunView::CreateView() {
  if (!fEditor) throw std::runtime_error("NULL error");
  auto view = std::make_unique<ZunWinView>(*this);
  fImpl = std::move(view);  // an earlier view (and its window) goes
  fImpl->ViewCreated();
  if (IZunPaneSite* site = GetSite())
    site->AttachWindow(IZunPaneSite::kWindowCode, fImpl->GetWindow(), 0);
}

}  // namespace VexaPluginFramework

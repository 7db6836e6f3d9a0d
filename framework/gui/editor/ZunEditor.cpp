#include "gui/editor/ZunEditor.h"

#include <algorithm>

#include "core/effect/ZunRenderer.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"
#include "gui/views/ParamProxyEditor.h"
#include "gui/views/ZunEffectPane.h"
#include "gui/views/ZunMiniView.h"

namespace VexaPluginFramework {

namespace {

class IdleAction : public EventTimer::Action {
 public:
  explicit IdleAction(ZunEditor& editor) : fEditor(editor) {}
  void Execute() override {
    try {
      fEditor.PollParams();
    } catch (...) {
      // A failing poll must not end the GUI thread's message loop.
    }
  }

 private:
  ZunEditor& fEditor;
};

HostToRendererInterface& Renderer(ZunRenderer& effect) { return effect; }

}  // namespace

ZunEditor::ZunEditor(ZunRenderer& effect) : fEffect(effect) {
  fProxies = std::make_unique<ParamProxyEditor>(this, effect.GetVariant());
}

ZunEditor::~ZunEditor() {
  fTimer.reset();
  // The editor's own reference on each mini view is given back (kept, it would leak the view
  // once the host lets go of its own).
  for (ZunMiniView* v : fMiniViews) {
    v->EditorGone();
    v->COMRelease();
  }
  if (fView) fView->EditorGone();
}

void ZunEditor::BeginGesture(int32_t id) {
  fEffect.BeginGesture(id);
  Renderer(fEffect).SetValue(id, fProxies->GetParamValue(id));
}

void ZunEditor::EndGesture(int32_t id) { fEffect.EndGesture(id); }

void ZunEditor::SetValue(int32_t id, double value) {
  Renderer(fEffect).SetValue(id, value);
  fEffect.SignalHost();
}

double ZunEditor::ReadValue(int32_t id) { return Renderer(fEffect).GetValue(id); }

void ZunEditor::SetValueBytes(int32_t id, const void* data, int32_t length) {
  Renderer(fEffect).SetValueBytes(id, data, length);
  fEffect.SignalHost();
}

void ZunEditor::GetValueBytes(ByteBlock& out, int32_t id) {
  Renderer(fEffect).GetValueBytes(out, id);
}

void* ZunEditor::ForwardToParam(void* out, int32_t id, void* argument, int32_t count) {
  return Renderer(fEffect).ForwardToParam(out, id, argument, count);
}

void ZunEditor::ParamValueChanged(int32_t id, double value) {
  fProxies->ParamValueChanged(id, value);
}
void ZunEditor::ParamChanged(int32_t id, int32_t b, int32_t c) { fProxies->ParamChanged(id, b, c); }

ParamProxyMgr* ZunEditor::GetParamProxyMgr() const { return fProxies->GetParamProxyMgr(); }
PluginVariant* ZunEditor::GetVariant() const {
  return const_cast<PluginVariant*>(&fEffect.GetVariant());
}

void ZunEditor::StartIdleTimer() {
  if (fTimer) return;
  std::unique_ptr<EventTimer::Action> action = std::make_unique<IdleAction>(*this);
  fTimer = std::make_unique<EventTimer::Timer>(action, 1.0 / 30.0);
}

void ZunEditor::StopIdleTimerIfUnused() {
  if (!fView && fMiniViews.empty()) fTimer.reset();
}

EffectView* ZunEditor::GetView() {
  if (fView) {
    fView->COMAddRef();  // each hand-out is one reference for the host
    return fView;
  }
  return CreateView();
}

ZunView* ZunEditor::CreateView() {
  StartIdleTimer();
  PollParams();
  fView = new ZunView(*this);
  return fView;
}

void ZunEditor::ViewClosed() {
  fView = nullptr;
  StopIdleTimerIfUnused();
}

IZunMiniDisplay* ZunEditor::CreateMiniView(double width, double height) {
  StartIdleTimer();
  ZunMiniView* view = nullptr;
  try {
    view = new ZunMiniView(*this, float(width), float(height));
  } catch (...) {
    return nullptr;
  }
  view->COMAddRef();  // the editor's own reference, given back in MiniViewClosed
  fMiniViews.push_back(view);
  return view;
}

// The host's two words have nowhere to go: the object model's Release takes none.
void ZunEditor::MiniViewClosed(IZunMiniDisplay* display, intptr_t, intptr_t) {
  auto it = std::find_if(fMiniViews.begin(), fMiniViews.end(), [display](ZunMiniView* v) {
    return (v ? static_cast<IZunMiniDisplay*>(v) : nullptr) == display;
  });
  if (it == fMiniViews.end()) return;
  const size_t index = size_t(it - fMiniViews.begin());
  if (ZunMiniView* view = *it) view->COMRelease();
  fMiniViews.erase(fMiniViews.begin() + std::ptrdiff_t(index));
  StopIdleTimerIfUnused();
}

void ZunEditor::PollParams() {
  // Values the kernel reported since the last poll, then every parameter as it stands.
  fEffect.DeliverPendingEditorValues();
  // Only scalars have a value to follow; a byte value has no double to read.
  for (const auto& [id, def] : fEffect.GetVariant().GetParams())
    if (def->IsScalarKind()) fProxies->ParamValueChanged(id, Renderer(fEffect).GetValue(id));
}

void InstallZunEditorMaker() {
  SetEffectEditorMaker([](ZunRenderer& effect) -> std::unique_ptr<EffectEditor> {
    return std::make_unique<ZunEditor>(effect);
  });
}

}  // namespace VexaPluginFramework

#include "core/effect/ZunRenderer.h"

#include <cstring>
#include <vector>

#include "core/effect/EffectEditor.h"
#include "core/effect/ZunEffectClass.h"
#include "core/params/Param.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/processor/Proc.h"
#include "core/settings/ZunEffectSettings.h"
#include "host/VexaAudioSystem.h"

namespace VexaPluginFramework {

namespace {

EffectEditorMaker gEditorMaker = nullptr;

}  // namespace

void SetEffectEditorMaker(EffectEditorMaker maker) { gEditorMaker = maker; }
EffectEditorMaker GetEffectEditorMaker() { return gEditorMaker; }

ZunEffect* NewRenderer(ZunPlugin& owner, int32_t variantId, int32_t mode) {
  return new ZunRenderer(owner, variantId, mode);
}

std::vector<int32_t> ZunRenderer::ParamIds(const PluginVariant& variant) {
  std::vector<int32_t> ids;
  for (const auto& entry : variant.GetParams()) ids.push_back(entry.first);
  return ids;
}

ZunRenderer::ZunRenderer(ZunPlugin& owner, int32_t variantId, int32_t mode)
    : ZunEffect(owner, variantId, mode),
      ParamRenderer(owner.GetVariantMgr(), owner.GetVariantMgr().GetVariant(variantId)),
      fPlugin(owner),
      fPending(ParamIds(GetVariant())) {
  // The settings object is made with the one reference the effect keeps.
  fSettings = new VariantZunEffectSettings(*this);
  try {
    fRamps = fSettings->GetRampSetHolder();
    if (EffectEditorMaker maker = gEditorMaker) fEditor = maker(*this);
    GetKernel().SetRendererFlag(1);
    AddVariantRamps();
    GetKernel().SetSampleRate(ZunEffectHelper_SampleRate(owner.GetHostHandle()));
  } catch (...) {
    fEditor.reset();
    fSettings->COMRelease();
    throw;
  }
}

ZunRenderer::~ZunRenderer() {
  fEditor.reset();
  if (fSettings) fSettings->COMRelease();
}

void ZunRenderer::AddVariantRamps() {
  const PluginVariantMgr& plugin = fPlugin.GetVariantMgr();
  const std::vector<int32_t>& ramps = GetVariant().GetRampList();
  if (ramps.empty()) return;
  std::vector<HostRampEntry> entries;
  entries.reserve(ramps.size());
  for (int32_t id : ramps) {
    float value = 0.0f;
    const bool bypass = plugin.HasBypassParam() && id == plugin.GetBypassParamId();
    if (!bypass) {
      if (const ParamDef* def = plugin.GetParamDef(id))
        value = static_cast<float>(def->GetDefault());
    }
    entries.push_back({id, value});
  }
  OfferHostRamps(fRamps->rampSet, entries);
  fRamps->reserved += static_cast<int32_t>(entries.size());
}

// ---- IZunMiniDisplayProvider ----

IZunMiniDisplay* ZunRenderer::CreateMiniDisplay(double width, double height) {
  try {
    return fEditor ? fEditor->CreateMiniView(width, height) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

void ZunRenderer::ReleaseMiniDisplay(IZunMiniDisplay* display, intptr_t a, intptr_t b) {
  try {
    if (fEditor) fEditor->MiniViewClosed(display, a, b);
  } catch (...) {
  }
}

// ---- KernelToRendererInterface ----

void ZunRenderer::GetCurrentRampValues(float* values) {
  ZunEffectRampSet_GetCurrentRampValues(fRamps->rampSet, nullptr,
                                        reinterpret_cast<ZunRampValue*>(values), fRamps->reserved);
}

void ZunRenderer::NotifyProcessorContext() {
  if (ZunEffectProc* proc = GetProc()) proc->NotifyContext();
}

bool ZunRenderer::IsOverridden(int32_t id) {
  return ZunEffectRampSet_IsOverridden(fRamps->rampSet, id);
}

void ZunRenderer::BeginGesture(int32_t id) {
  ++fOpenGestures;
  const ParamDef* def = fPlugin.GetVariantMgr().GetParamDef(id);
  if (def && def->HasAll(kParamAutoMask)) ZunEffectRampSet_SetOverride(fRamps->rampSet, id, true);
}

void ZunRenderer::EndGesture(int32_t id) {
  if (fOpenGestures > 0) --fOpenGestures;
  if (fOpenGestures == 0) fDeferredSignal = 0;
  const ParamDef* def = fPlugin.GetVariantMgr().GetParamDef(id);
  if (def && def->HasAll(kParamAutoMask)) ZunEffectRampSet_SetOverride(fRamps->rampSet, id, false);
}

double ZunRenderer::GetCurrentRampValue(int32_t id) {
  return ZunEffectRampSet_GetCurrentRampValue(fRamps->rampSet, id);
}

void ZunRenderer::SetValueFromKernel(int32_t id, double value) {
  ZunRampSet* set = fRamps->rampSet;
  const bool switched = !ZunEffectRampSet_IsOverridden(set, id);
  if (switched) ZunEffectRampSet_SetOverride(set, id, true);
  ZunEffectRampSet_SetOverrideValue(set, id, static_cast<float>(value));
  if (switched) ZunEffectRampSet_SetOverride(set, id, false);
  // May run on the audio thread: the editor hears of it at its next poll.
  fPending.PostValue(id, value);
}

void ZunRenderer::ForwardToEditor0(int32_t id, double value) { fPending.PostValue(id, value); }

void ZunRenderer::ForwardToEditor1(int32_t a, int32_t b, int32_t c) {
  fPending.PostChanged(a, b, c);
}

void ZunRenderer::DeliverPendingEditorValues() {
  if (!fEditor) {
    fPending.Drain([](int32_t, double) {}, [](int32_t, int32_t, int32_t) {});
    return;
  }
  fPending.Drain([this](int32_t id, double value) { fEditor->ParamValueChanged(id, value); },
                 [this](int32_t id, int32_t b, int32_t c) { fEditor->ParamChanged(id, b, c); });
}

// ---- effect operations ----

void ZunRenderer::SignalHost() {
  if (fDeferredSignal) return;
  if (fOpenGestures > 0) fDeferredSignal = 1;
  ZunEffectHelper_Hook(fPlugin.GetHostHandle(), kZunHookSignalEffect,
                       static_cast<IZunEffect*>(this), nullptr);
}

void ZunRenderer::HandleEffectEvent(int32_t event) {
  if (event == ZunEffectEvent::kSampleRateChanged)
    GetKernel().SetSampleRate(ZunEffectHelper_SampleRate(fPlugin.GetHostHandle()));
}

EffectView* ZunRenderer::MakeView() {
  if (!fEditor)
    throw std::runtime_error(
        "VexaPluginFramework::ZunRenderer::GetView: the plug-in has no editor");
  return fEditor->GetView();
}

ZunEffectProc* ZunRenderer::MakeProc(IZunProcessingContext* context, int32_t mode) {
  auto* proc = new Proc(*this, context, mode, *fRamps, GetKernel(), GetVariant());
  proc->NotifyContext();
  return proc;
}

int32_t ZunRenderer::ExtraOutputCount() {
  const PluginVariant& v = GetVariant();
  int32_t count =
      v.GetOutputChannelCount() - v.GetInputChannelCount() + v.GetOutputBundleChannels();
  int32_t level = 0;
  if (ZunEffectHelper_Hook(0, kZunHookHostLevel, nullptr, &level) && level >= 4) {
    uint8_t override = 0;
    if (fPlugin.TypedQuery(ZunClassQuery::kOverride, nullptr, &override) && override)
      count += v.GetOutputChannelCount();
  }
  return count;
}

int32_t ZunRenderer::ParameterValueText(int32_t id, double value, WideString& text) {
  text.clear();
  Param* param = GetParamMgr().FindParam(id);
  if (!param) return 1;
  const ParamDef* def = param->GetParamDef();
  if (!def || !def->IsScalarKind()) return 2;
  def->GetValueTextWithUnit(value, text);
  return 0;
}

WideString ZunRenderer::ParameterText(int32_t id, double value) {
  return GetVariant().GetValueTextWithUnit(id, value);
}

void ZunRenderer::KernelEffectCall(intptr_t a, intptr_t b, intptr_t c) {
  GetKernel().OnEffectCall(a, b, c);
}

IZunEffectSettings* ZunRenderer::SettingsInterface() {
  return static_cast<IZunEffectSettings*>(fSettings);
}

int32_t ZunRenderer::ParameterValue(int32_t id, double& value) {
  value = 0.0;
  Param* param = GetParamMgr().FindParam(id);
  if (!param) return 1;
  auto* scalar = dynamic_cast<ScalarParam*>(param);
  if (!scalar) return 2;
  value = scalar->IsAttached() ? scalar->GetLiveValue() : scalar->GetStoredValue();
  return 0;
}

int32_t ZunRenderer::SetParameter(int32_t id, double value) {
  Param* param = GetParamMgr().FindParam(id);
  if (!param) return 1;
  auto* scalar = dynamic_cast<ScalarParam*>(param);
  if (!scalar) return 2;
  scalar->SetStoredValue(value);
  if (scalar->IsAttached()) scalar->SetLiveValue(value);
  return 0;
}

}  // namespace VexaPluginFramework

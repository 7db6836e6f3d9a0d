#pragma once
// The framework's effect: the host layer of ZunEffect over a ParamRenderer bound to the
// chosen variant, with the effect's settings object, its editor, the host ramps of the
// variant, and what the kernel and the run-time parameters call on the effect.
#include <cstdint>
#include <memory>

#include "core/effect/PendingEditorValues.h"
#include "core/effect/ZunEffect.h"
#include "core/renderer/ParamRenderer.h"

namespace VexaPluginFramework {

class EffectEditor;
class VariantZunEffectSettings;
struct RampSetHolder;

class ZunRenderer
    : public ZunEffect,
      public VexaCOM::ImplementsCOM<IZunMiniDisplayProvider, kZunMiniDisplayProviderUUID>,
      public ParamRenderer {
 public:
  ZunRenderer(ZunPlugin& owner, int32_t variantId, int32_t mode);
  ~ZunRenderer() override;

  // IZunMiniDisplayProvider
  IZunMiniDisplay* CreateMiniDisplay(double width, double height) final;
  void ReleaseMiniDisplay(IZunMiniDisplay* display, intptr_t a, intptr_t b) final;

  // KernelToRendererInterface: what the kernel and the run-time parameters call.
  void GetCurrentRampValues(float* values) override;
  void NotifyProcessorContext() override;
  bool IsOverridden(int32_t id) override;
  void BeginGesture(int32_t id) override;
  void EndGesture(int32_t id) override;
  double GetCurrentRampValue(int32_t id) override;
  void SetValueFromKernel(int32_t id, double value) override;
  void ForwardToEditor0(int32_t id, double value) override;
  void ForwardToEditor1(int32_t a, int32_t b, int32_t c) override;

  // Tells the host that the effect's state changed; while a gesture is open only the first
  // signal reaches the host.
  void SignalHost() override;
  void HandleEffectEvent(int32_t event) override;

  // GUI thread: hands the values reported since the last call to the editor.
  void DeliverPendingEditorValues();

  ZunPlugin& GetPlugin() { return fPlugin; }
  RampSetHolder* GetRampSetHolder() const { return fRamps; }
  int32_t GetOpenGestures() const { return fOpenGestures; }
  EffectEditor* GetEditor() const { return fEditor.get(); }
  VariantZunEffectSettings& GetEffectSettings() const { return *fSettings; }

 protected:
  EffectView* MakeView() override;
  ZunEffectProc* MakeProc(IZunProcessingContext* context, int32_t mode) override;
  int32_t ExtraOutputCount() override;
  int32_t ParameterValueText(int32_t id, double value, WideString& text) override;
  WideString ParameterText(int32_t id, double value) override;
  void KernelEffectCall(intptr_t a, intptr_t b, intptr_t c) override;
  IZunEffectSettings* SettingsInterface() override;
  int32_t ParameterValue(int32_t id, double& value) override;
  int32_t SetParameter(int32_t id, double value) override;

 private:
  void AddVariantRamps();
  static std::vector<int32_t> ParamIds(const PluginVariant& variant);

  ZunPlugin& fPlugin;
  VariantZunEffectSettings* fSettings = nullptr;  // one reference
  RampSetHolder* fRamps = nullptr;
  std::unique_ptr<EffectEditor> fEditor;
  PendingEditorValues fPending;
  int32_t fOpenGestures = 0;
  uint8_t fDeferredSignal = 0;
};

}  // namespace VexaPluginFramework

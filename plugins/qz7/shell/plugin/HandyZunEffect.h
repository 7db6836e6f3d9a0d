#pragma once
// One instance, older framework generation: HandyZunEffect owns the settings, the kernel and
// the parameter manager the variant makes for it and answers the host's effect operations
// over them; the engine runs only while the host processes.
#include <cstdint>
#include <memory>

#include "core/effect/ZunEffect.h"
#include "qz7/shell/IdleChore.h"

namespace qz7 {

class EffectVariantCreator;
class HandyZunEffectClass;
class HandyZunEffectSettings;
class ScalarParameter;
class SynthKernel;
class ZunParameterMgr;

class HandyZunEffect : public VexaPluginFramework::ZunEffect {
 public:
  HandyZunEffect(HandyZunEffectClass& owner, int32_t variantKey, int32_t hostArgument);
  ~HandyZunEffect() override;

  HandyZunEffectClass& GetClass() const { return fClass; }
  EffectVariantCreator& GetVariant() const { return fVariant; }
  SynthKernel& GetKernel() const { return *fKernel; }
  ZunParameterMgr& GetParameterMgr() const { return *fParameters; }
  HandyZunEffectSettings& GetSettingsObject() const { return *fSettings; }
  bool HasPane() const { return HasView(); }

  // A processor that went away signs the kernel out of MIDI at the next idle time; a new one
  // cancels that.
  void ScheduleMIDISignOut();
  void CancelMIDISignOut();
  // The sign-out chore ran (the host drops it): the effect lets go of it.
  void ForgetMIDISignOut();

  void HandleEffectEvent(int32_t event) override;

 protected:
  VexaPluginFramework::EffectView* MakeView() override;
  VexaPluginFramework::ZunEffectProc* MakeProc(IZunProcessingContext* context,
                                               int32_t mode) override;
  int32_t ExtraOutputCount() override;
  int32_t ParameterValueText(int32_t id, double value, WideString& text) override;
  WideString ParameterText(int32_t id, double value) override;
  void KernelEffectCall(intptr_t, intptr_t, intptr_t) override {}
  IZunEffectSettings* SettingsInterface() override;
  void OpenHook() override;
  void CloseHook() override;
  int32_t ParameterValue(int32_t id, double& value) override;
  int32_t SetParameter(int32_t id, double value) override;
  void NameChangedHook() override;
  // The host's processing starts with a processor and stops when it goes.
  void AfterProcHook() override { ProcessingStarted(); }
  void ProcGoneHook() override { ProcessingStopped(); }

  virtual void ProcessingStarted();
  virtual void ProcessingStopped();
  // The kernel's second engine-mode flag: open, a realtime driver and not rendering offline.
  void RefreshLiveFlag();

 private:
  class ParameterOverridesChore;
  class MIDISignOutChore;
  // 0 and the scalar parameter; 1 none with that identifier; 2 not a plain number.
  int32_t FindNumber(int32_t id, ScalarParameter*& parameter) const;
  // The engine runs only while the host processes; the kernel's rate and size changes
  // restart it.
  void KeepEngineWithProcessing();

  HandyZunEffectClass& fClass;
  EffectVariantCreator& fVariant;
  HandyZunEffectSettings* fSettings = nullptr;  // one reference
  std::unique_ptr<SynthKernel> fKernel;
  std::unique_ptr<ZunParameterMgr> fParameters;
  IdleChoreAdapter* fOverridesChore = nullptr;  // one reference, registered for life
  IdleChoreAdapter* fSignOutChore = nullptr;    // one reference while pending
  int32_t fLastProcArgument = 0;
};

}  // namespace qz7

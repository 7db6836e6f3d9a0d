#include "qz7/shell/plugin/HandyZunEffect.h"

#include "core/processor/ZunEffectProc.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"
#include "qz7/shell/HostQueries.h"
#include "qz7/shell/kernel/SynthKernel.h"
#include "qz7/shell/plugin/EffectVariantInfoTemplate.h"
#include "qz7/shell/plugin/HandyZunEffectClass.h"
#include "qz7/shell/plugin/HandyZunEffectSettings.h"
#include "qz7/shell/variant/ZunParameterMgr.h"

namespace qz7 {

// Ends edits whose touch time-out has passed and, while a pane shows them, polls the host's
// ramps.
class HandyZunEffect::ParameterOverridesChore final : public VexaIdleChore {
 public:
  explicit ParameterOverridesChore(HandyZunEffect& effect) : fEffect(effect) {}
  bool IsOneShot() override { return false; }
  double GetInterval() override { return 0.033; }
  void Run() override {
    ZunParameterMgr& parameters = fEffect.GetParameterMgr();
    parameters.EndDueDeferredEdits(fEffect.GetClass().AskTouchTimeout() / 1000.0);
    if (!fEffect.HasPane()) return;
    if (!parameters.PollHostRamps()) parameters.FlushNotifications();
  }

 private:
  HandyZunEffect& fEffect;
};

class HandyZunEffect::MIDISignOutChore final : public VexaIdleChore {
 public:
  explicit MIDISignOutChore(HandyZunEffect& effect) : fEffect(effect) {}
  bool IsOneShot() override { return true; }
  double GetInterval() override { return 1.0 / 30.0; }
  void Run() override {
    fEffect.GetKernel().CloseMIDI();
    fEffect.ForgetMIDISignOut();
  }

 private:
  HandyZunEffect& fEffect;
};

namespace {
IdleChoreAdapter* Register(std::shared_ptr<VexaIdleChore> chore) {
  auto* adapter = new IdleChoreAdapter(std::move(chore));
  VPO_RegisterIdleChore(adapter);
  return adapter;
}

void Cancel(IdleChoreAdapter*& adapter) {
  if (!adapter) return;
  IdleChoreAdapter* gone = adapter;
  adapter = nullptr;
  VPO_CancelIdleChore(gone);
  gone->COMRelease();
}
}  // namespace

HandyZunEffect::HandyZunEffect(HandyZunEffectClass& owner, int32_t variantKey, int32_t hostArgument)
    : ZunEffect(owner, variantKey, hostArgument),
      fClass(owner),
      fVariant(owner.GetVariant(variantKey)) {
  auto overrides = std::make_shared<ParameterOverridesChore>(*this);
  fSettings = fVariant.CreateSettings(*this);
  try {
    const double rate = ZunEffectHelper_SampleRate(owner.GetHostHandle());
    fKernel = fVariant.CreateKernel(fSettings->GetRampRecord(), rate, 512);
    KeepEngineWithProcessing();
    fParameters = std::make_unique<ZunParameterMgr>(fVariant, *fKernel);
    fOverridesChore = Register(std::move(overrides));
  } catch (...) {
    fParameters.reset();
    fKernel.reset();
    fSettings->COMRelease();
    throw;
  }
}

HandyZunEffect::~HandyZunEffect() {
  try {
    Cancel(fOverridesChore);
    Cancel(fSignOutChore);
    fKernel->CloseMIDI();
  } catch (...) {
  }
  fKernel.reset();
  fParameters.reset();
  fSettings->COMRelease();
}

void HandyZunEffect::ScheduleMIDISignOut() {
  if (fSignOutChore) return;
  fSignOutChore = Register(std::make_shared<MIDISignOutChore>(*this));
}

void HandyZunEffect::CancelMIDISignOut() { Cancel(fSignOutChore); }

void HandyZunEffect::ForgetMIDISignOut() {
  // The host drops a one-shot chore after its run: only our reference goes.
  if (!fSignOutChore) return;
  IdleChoreAdapter* gone = fSignOutChore;
  fSignOutChore = nullptr;
  gone->COMRelease();
}

void HandyZunEffect::KeepEngineWithProcessing() {
  if (!fKernel->IsProcessing()) fKernel->Stop();
}

void HandyZunEffect::HandleEffectEvent(int32_t event) {
  switch (event) {
    case 0: RefreshLiveFlag(); break;
    case 1:
      fKernel->SetSampleRate(
          static_cast<float>(ZunEffectHelper_SampleRate(fClass.GetHostHandle())));
      KeepEngineWithProcessing();
      break;
    case 8: fKernel->SetBusCount(CountBuses(fClass.GetHostHandle())); break;
    default: break;
  }
}

VexaPluginFramework::EffectView* HandyZunEffect::MakeView() {
  VexaPluginFramework::EffectView* view = fVariant.CreatePane(*this);
  if (!view) throw std::runtime_error("QZ7: the editor pane is not built");
  return view;
}

VexaPluginFramework::ZunEffectProc* HandyZunEffect::MakeProc(IZunProcessingContext* context,
                                                             int32_t mode) {
  fLastProcArgument = mode;
  return fVariant.CreateProc(*this, context, mode);
}

int32_t HandyZunEffect::ExtraOutputCount() {
  int32_t count = fVariant.GetExtraValue();
  int32_t level = 0;
  if (fClass.IsInstrument() && ZunEffectHelper_Hook(0, kZunHookHostLevel, nullptr, &level) &&
      level >= 4)
    count += fVariant.GetOutputCount();
  return count;
}

int32_t HandyZunEffect::FindNumber(int32_t id, ScalarParameter*& parameter) const {
  parameter = nullptr;
  parameter = fParameters->FindParameter(id);
  if (!parameter) return 1;
  const ParameterDef* definition = &parameter->GetDefinition();
  const int32_t type = definition->GetHostTypeCode();
  const int32_t flags = definition->GetHostFlags() & 0xFF;
  if ((type >= 5 && type <= 10) || (flags != 0 && flags != 1 && flags != 5)) return 2;
  return 0;
}

int32_t HandyZunEffect::ParameterValue(int32_t id, double& value) {
  value = 0.0;
  ScalarParameter* parameter = nullptr;
  const int32_t status = FindNumber(id, parameter);
  if (status == 0) value = parameter->GetValueAsDouble();
  return status;
}

int32_t HandyZunEffect::SetParameter(int32_t id, double value) {
  ScalarParameter* parameter = nullptr;
  const int32_t status = FindNumber(id, parameter);
  if (status == 0) {
    parameter->SetValueAsEditFromDouble(value);
    // The edit writes without telling the parameter's listeners; the refresh does.
    parameter->Refresh();
  }
  return status;
}

int32_t HandyZunEffect::ParameterValueText(int32_t id, double value, WideString& text) {
  text.clear();
  ScalarParameter* parameter = nullptr;
  const int32_t status = FindNumber(id, parameter);
  if (status == 0) text = parameter->FormatValueWithUnit(static_cast<float>(value));
  return status;
}

WideString HandyZunEffect::ParameterText(int32_t id, double value) {
  return fVariant.GetValueText(id, value);
}

IZunEffectSettings* HandyZunEffect::SettingsInterface() {
  return static_cast<IZunEffectSettings*>(fSettings);
}

void HandyZunEffect::OpenHook() { fKernel->SetEngineMode1(true); }
void HandyZunEffect::CloseHook() { fKernel->SetEngineMode1(false); }

void HandyZunEffect::NameChangedHook() { fKernel->SetMIDIPortName(GetName()); }

void HandyZunEffect::RefreshLiveFlag() {
  VexaPluginFramework::ZunEffectProc* proc = GetProc();
  const bool live = IsOpen() && CurrentDriverIsRealtime(fClass.GetHostHandle()) &&
                    !(proc && HostQueryFlag8(proc->GetContext()));
  if (fKernel->SetEngineMode2(live)) fKernel->UpdateEngineMode();
}

void HandyZunEffect::ProcessingStarted() {
  RefreshLiveFlag();
  fKernel->SetProcessing(true);
  fKernel->Start();
}

void HandyZunEffect::ProcessingStopped() {
  fKernel->SetProcessing(false);
  fKernel->Stop();
}

}  // namespace qz7

#include "qz7/shell/plugin/SynthEffect.h"

#include <stdexcept>

#include "core/midi/ZunPluginHostMIDI.h"
#include "core/processor/ZunEffectProc.h"
#include "core/text/UtfConvert.h"
#include "host/VexaPublicObjects.h"
#include "qz7/parameters/ParameterDef.h"
#include "qz7/shell/HostQueries.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/SynthKernel.h"
#include "qz7/shell/plugin/EffectVariantInfoTemplate.h"
#include "qz7/shell/plugin/HandyZunEffectClass.h"
#include "qz7/shell/variant/ProcFigures.h"
#include "qz7/shell/variant/ZunParameterMgr.h"
#include "win/Clock.h"
#include "win/SystemSettings.h"

namespace qz7 {

namespace {

int64_t Now() {
  int64_t now = 0;
  win::QueryPerformanceCounter(&now);
  return now;
}

int64_t TicksPerSecond() {
  int64_t frequency = 1;
  win::QueryPerformanceFrequency(&frequency);
  return frequency;
}

// A value for the parameter in its own type: BeginEdit opens the host edit, SetValue writes
// inside the one still open.
template <typename T>
bool Apply(ScalarParameter& parameter, T value, bool begin) {
  auto* typed = dynamic_cast<TypedParameterInterface<T>*>(&parameter);
  if (!typed) return false;
  if (begin)
    typed->BeginEdit(value, nullptr);
  else
    typed->SetValue(value, 0, nullptr);
  return true;
}

void ApplyNumber(ScalarParameter& parameter, float value, bool asFloat, bool begin) {
  const auto whole = static_cast<int32_t>(value);
  if (asFloat && Apply<float>(parameter, value, begin)) return;
  if (Apply<int32_t>(parameter, whole, begin)) return;
  if (Apply<bool>(parameter, whole != 0, begin)) return;
  Apply<float>(parameter, value, begin);
}

}  // namespace

class SynthEffect::SidechainListener final : public ParameterListener {
 public:
  explicit SidechainListener(SynthEffect& effect) : fEffect(effect) {
    for (int32_t id : {kBusNumber, kBusFormat, kEnvFollowerBusNumber, kEnvFollowerBusFormat})
      effect.GetParameterMgr().GetTable().GetById(id).AddDependent(this);
  }
  void ParameterChanged(ParameterBase* parameter, int32_t) override {
    const int32_t id = parameter->GetID();
    fEffect.RouteSideChain(id == kBusNumber || id == kBusFormat ? 0 : 1);
  }

 private:
  SynthEffect& fEffect;
};

// The kernel's idle step (host automation while the host does not process, the sound's
// changes), then the end of touches that have run out.
class SynthEffect::DefaultIdleChore final : public VexaIdleChore {
 public:
  explicit DefaultIdleChore(SynthEffect& effect) : fEffect(effect) {}
  bool IsOneShot() override { return false; }
  double GetInterval() override { return 1.0 / 30.0; }
  void Run() override {
    fEffect.GetKernel().Idle();
    fEffect.ReleaseTouches();
  }

 private:
  SynthEffect& fEffect;
};

SynthEffect::SynthEffect(HandyZunEffectClass& owner, int32_t variantKey, int32_t hostArgument)
    : HandyZunEffect(owner, variantKey, hostArgument) {
  SynthKernel& kernel = GetKernel();
  fSound = kernel.GetSoundInterface();
  kernel.SetHostMIDI(
      std::make_unique<VexaPluginFramework::ZunPluginHostMIDI>(static_cast<IZunEffect*>(this)));
  kernel.SetHostParameterIDs(&GetVariant().GetHostParameterIDs());
  fSound->SetClient(this);
  fSound->Idle();
  kernel.SetBusCount(CountBuses(owner.GetHostHandle()));
  fListener = std::make_unique<SidechainListener>(*this);
  fDefaultChore = new IdleChoreAdapter(std::make_shared<DefaultIdleChore>(*this));
  VPO_RegisterIdleChore(fDefaultChore);
  // The program the sound announced is selected now, while the engine is stopped and loads
  // at once: the first blocks then play the host's values, not a load still under way.
  kernel.Idle();
}

void SynthEffect::MidiNameDocumentChanged(const WideString& path) {
  fNameDocument = path;
  if (GetKernel().IsProcessing()) SendNameDocument();
}

void SynthEffect::ProcessingStarted() {
  HandyZunEffect::ProcessingStarted();
  if (!fNameDocument.empty()) SendNameDocument();
}

void SynthEffect::SendNameDocument() {
  if (auto* midi = GetKernel().GetHostMIDI()) midi->SetNameDocument(ToUtf8(fNameDocument), 1);
}

SynthEffect::~SynthEffect() noexcept {
  VPO_CancelIdleChore(fDefaultChore);
  fDefaultChore->COMRelease();
  fNameDocument.clear();
  fTouches.clear();
  fListener.reset();
  // The sound outlives this object by a little (the kernel owns it): it must not call back.
  fSound->SetClient(nullptr);
}

void SynthEffect::HandleEffectEvent(int32_t event) {
  HandyZunEffect::HandleEffectEvent(event);
  if (event == 8) fSideChains[0].bus = fSideChains[1].bus = -1;
}

void SynthEffect::RefreshAllFromSound() {
  const int32_t count = fSound->GetScalarPropertyCount();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = fSound->GetScalarPropertyID(i);
    ParameterChanged(id, fSound->GetParameterValue(id));
  }
}

void SynthEffect::ParameterChanged(int32_t id, float value) {
  const int64_t now = Now();
  float minimum = 0, maximum = 0, dflt = 0;
  int32_t kind = 0;
  fSound->GetScalarPropertyRange(id, minimum, maximum, dflt, kind);
  ScalarParameter& parameter = GetParameterMgr().GetTable().GetById(id);
  if (static_cast<float>(parameter.GetValueAsDouble()) == value) return;
  bool newTouch = false;
  if (parameter.GetDefinition().UsesDeferredEditEnd()) {
    auto [at, inserted] = fTouches.try_emplace(id, now);
    if (!inserted) at->second = now;
    newTouch = inserted;
  }
  ApplyNumber(parameter, value, kind == 2, newTouch);
}

void SynthEffect::ReleaseTouches() {
  const auto threshold = static_cast<int64_t>(GetClass().GetClassValue() / 1000.0 *
                                              static_cast<double>(TicksPerSecond()));
  const int64_t now = Now();
  for (auto it = fTouches.begin(); it != fTouches.end();) {
    if (it->second + threshold - now < 1) {
      GetParameterMgr().GetTable().GetById(it->first).EndEdit(nullptr);
      it = fTouches.erase(it);
    } else {
      ++it;
    }
  }
}

void SynthEffect::ProgramChanged(int32_t bank, int32_t program, const WideString& bankName,
                                 const WideString& programName) {
  GetParameterMgr().GetTable().GetTypedById<int32_t>(kBank).SetValue(ProgramValue(bank, program), 0,
                                                                     nullptr);
  GetKernel().SetCurrentNames(bankName, programName);
}

void SynthEffect::ModifiedChanged(bool modified) { GetKernel().SetClientNotice(modified ? 1 : 0); }

void SynthEffect::PatchListChanged() { GetKernel().RebuildBankList(); }

void SynthEffect::BankChanged(int32_t bank) {
  if (bank == GetKernel().GetBank()) GetKernel().RebuildProgramList();
}

void SynthEffect::RouteSideChain(int32_t input) {
  const SynthKernel& kernel = GetKernel();
  const int32_t bus = input == 0 ? kernel.GetBusNumber() : kernel.GetEnvFollowerBusNumber();
  const bool stereo = (input == 0 ? kernel.GetBusFormat() : kernel.GetEnvFollowerBusFormat()) == 1;
  SideChainCache& cache = fSideChains[input];
  if (bus == cache.bus && stereo == cache.stereo) return;
  const int32_t first = input * 2;
  IZunProcessingContext* context = GetProc() ? GetProc()->GetContext() : nullptr;
  try {
    // A bus of -1 unbinds the host input.
    if (context) {
      HostProcBindChannel(context, -1, first);
      if (cache.stereo) HostProcBindChannel(context, -1, first + 1);
    }
    cache.bus = bus;
    cache.stereo = stereo;
    if (bus < 0 || !context) return;
    if (!HostProcBindChannel(context, bus, first) ||
        (stereo && !HostProcBindChannel(context, bus + 1, first + 1)))
      throw std::runtime_error("the host refuses the side-chain bus");
  } catch (...) {
    win::MessageBeep(0);
    GetParameterMgr()
        .GetTable()
        .GetById(input == 0 ? kBusNumber : kEnvFollowerBusNumber)
        .NotifyWithValue(0, nullptr);
  }
}

}  // namespace qz7

#include "shell/ZunVST3SupportEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/midi/ZunPluginHostMIDI.h"
#include "host/IVexaIdleChore.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"
#include "shell/Errors.h"
#include "shell/HostReports.h"
#include "shell/Ticks.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVST3SupportPane.h"
#include "shell/ZunVST3SupportSettings.h"
#include "shell/ZunVSTAutomationMgr.h"

using Steinberg::Vst::IEditController;

// The effect's idle chore: every second tick on the host's main thread.
class ZunVST3SupportEffect::Idler final
    : public bridge::HostObject<IVexaIdleChore, bridge::kVexaIdleChoreIID> {
 public:
  explicit Idler(ZunVST3SupportEffect* effect) : fEffect(effect) {}
  bool IsOneShot() override { return false; }
  int32_t GetPeriod() override { return 2; }
  void DoIdle() override {
    if (fEffect) fEffect->IdleWork();
  }
  void Detach() { fEffect = nullptr; }

 private:
  ZunVST3SupportEffect* fEffect;
};

namespace {

constexpr int32_t kDefaultMaxBlock = 2048;

}  // namespace

ZunVST3SupportEffect::ZunVST3SupportEffect(ZunVST3SupportClass& object,
                                           const bridge::ChannelFormat& format,
                                           int32_t creationValue)
    : fClass(object), fCreationValue(creationValue), fFormat(format) {
  char name[49] = {};
  HostTextRecord record{name, 1, sizeof name};
  object.GetName(&record);
  fInstanceName = name;
  fInstanceNameFlag = record.isUtf8;
  fHostHandle = object.GetHostHandle();
  fSampleRate = ZunEffectHelper_SampleRate(fHostHandle);
  if (!ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &fClient) || !fClient)
    bridge::ReportAssert("fClient");
  fSettings = new ZunVST3SupportSettings(*this);
  const bridge::ClassInfo& info = object.Info();
  if (info.fHasEventInput || info.fIsInstrument || info.fHasEventOutput)
    fMidi =
        std::make_unique<VexaPluginFramework::ZunPluginHostMIDI>(static_cast<IZunEffect*>(this));
  fIdler = new Idler(this);
  VPO_RegisterIdleChore(fIdler);
  object.AddEffect(this);
}

ZunVST3SupportEffect::~ZunVST3SupportEffect() {
  VPO_CancelIdleChore(fIdler);
  fIdler->Detach();
  if (fConfigured) CloseMIDIEndpoint();
  // The view goes before the plug-in that made it, whatever the configured state.
  ClosePaneView();
  if (fPane) fPane->DetachEffect();
  if (fVST) {
    fSettings->SaveStateToCache();
    fSettings->AutomationMgr().SetVST(nullptr);
    fSettings->SetLive(nullptr);
    fVST.reset();
  }
  fClass.RemoveEffect(this);
  fIdler->Release();
  fMidi.reset();
  fSettings->Release();
}

// ---- slots -------------------------------------------------------------------------------

void ZunVST3SupportEffect::Open(const HostTextRecord* name) {
  if (name) {
    fInstanceName = bridge::ReadFromHost(name, 4096);
    fInstanceNameFlag = 1;
  }
  fInstanceNamed = true;
}

void ZunVST3SupportEffect::Close(intptr_t, intptr_t, intptr_t) {
  fInstanceNamed = false;
  CloseMIDIEndpoint();
  // A processor still rendering may hold the endpoint for its block: it goes with the processor.
  if (fProc)
    fMidiDoomed = true;
  else
    fMidi.reset();
}

void ZunVST3SupportEffect::SetName(const HostTextRecord* name) {
  if (!name) return;
  fInstanceName = bridge::ReadFromHost(name, 4096);
  fInstanceNameFlag = 1;
  if (fMidi) fMidi->Rename(*name);
}

IZunEffectClass* ZunVST3SupportEffect::GetClass() { return &fClass; }

IZunEffectSettings* ZunVST3SupportEffect::GetSettings() { return fSettings; }

IZunEffectPane* ZunVST3SupportEffect::GetView(VexaErrorInfo* error) {  // CreatePane
  return GuardWithRecord(error, static_cast<IZunEffectPane*>(nullptr), [&]() -> IZunEffectPane* {
    auto* pane = new ZunVST3SupportPane(*this);
    // An earlier pane the host still holds no longer hears of the instance.
    if (fPane) fPane->DetachEffect();
    fPane = pane;
    return pane;
  });
}

void ZunVST3SupportEffect::PaneGone(ZunVST3SupportPane* pane) {
  if (fPane == pane) fPane = nullptr;
}

void ZunVST3SupportEffect::OpenPaneView() {
  if (fPane && fConfigured == 1 && fVST) fPane->OpenView();
}

void ZunVST3SupportEffect::ClosePaneView() {
  if (fPane) fPane->CloseView();
}

IZunEffectProc* ZunVST3SupportEffect::CreateProc(VexaErrorInfo* error,
                                                 IZunProcessingContext* callback, int32_t) {
  ZunVST3SupportProc* const earlier = fProc;
  try {
    return MakeProc(callback);
  } catch (const VexaException& e) {
    if (error) *error = e.Info();
  } catch (...) {
    SetUnknownError(error);
  }
  // The host never gets a processor made before the failure: it goes now, which deactivates
  // the plug-in and clears the processor and the host callback.
  if (fProc && fProc != earlier) fProc->Release();
  if (!fProc) fCallback = nullptr;
  return nullptr;
}

IZunEffectProc* ZunVST3SupportEffect::MakeProc(IZunProcessingContext* callback) {
  fClass.ReleaseIdleInstancesBut(this);
  if (fProc) bridge::ReportAssert("fProc == NULL");
  fCallback = callback;
  const bool fresh = !fVST;
  if (!fVST) {
    fVST = VSTWrapper::Create(fClass.Module(), fClass.Spec(), this);
    if (!fVST) ThrowPluginError(kBridgeOutOfMemory, 1, "");
  }
  fReleaseTick = -1;
  ConfigureInstance(callback);
  fSettings->AutomationMgr().SetVST(fVST.get());
  fSettings->SetLive(fVST.get());
  fSettings->RestoreCachedState();
  const int32_t block = HostBlockSize(callback);
  try {
    fProc = new ZunVST3SupportProc(*this, callback, fFormat.numIns, fFormat.numOuts, block,
                                   fHostHandle);
  } catch (...) {
    fProc = nullptr;
    fCallback = nullptr;
    throw;
  }
  fVST->Activate(fProc->ProcessMode(), std::max(block, fMaxBlockSize),
                 ZunEffectHelper_SampleRate(fHostHandle));
  UpdateBlockSizes();
  OpenMIDIEndpoint();
  if (fresh) OpenPaneView();
  return fProc;
}

int32_t ZunVST3SupportEffect::HostBlockSize(IZunProcessingContext* callback) {
  int32_t block = 0;
  if (callback && callback->Query(ZunContextQuery::kBlockSize, 0, &block) && block > 0)
    return block;
  return ZunEffectHelper_SamplesPerBuffer(nullptr);
}

int32_t ZunVST3SupportEffect::ComputeMaxBlockSize(IZunProcessingContext* callback) {
  if (fClass.Rules().fBlockSize) return HostBlockSize(callback);
  int32_t hostMax = 0;
  if (ZunEffectHelper_Hook(0, kZunHookMaxBufferSize, nullptr, &hostMax) && hostMax > 0)
    return hostMax;
  if (!callback) return kDefaultMaxBlock;
  return std::max(kDefaultMaxBlock, HostBlockSize(callback));
}

void ZunVST3SupportEffect::ConfigureInstance(IZunProcessingContext* callback) {
  // The plug-in is re-set outside its process calls.
  struct Hold {
    ZunVST3SupportProc* proc;
    explicit Hold(ZunVST3SupportProc* p) : proc(p) {
      if (proc) proc->HoldRendering();
    }
    ~Hold() {
      if (proc) proc->ResumeRendering();
    }
  } hold(fProc);
  // A host may pass buffers above the maximum it states: the plug-in is set up for them too.
  const int32_t max = std::max(ComputeMaxBlockSize(callback), HostBlockSize(callback));
  if (max != fMaxBlockSize || fConfigured != 1) {
    fMaxBlockSize = max;
    fConfigured = 0;
    if (fProc && fVST->IsActive()) fVST->Deactivate();
    if (fVST->SetBusArrangement(fFormat, false) == 2) fVST->SetBusArrangement(fFormat, true);
    fConfigured = 1;
  }
  if (fProc) {
    const int32_t block = HostBlockSize(callback);
    if (block != fProc->BlockSize()) {
      fProc->SetBlockSize(block);
      // A render call may run now (passing silence): it takes the new lists at its start.
      fProc->Data().RequestSetup(fVST->Component(), fHostHandle, fSampleRate, fProc->ProcessMode(),
                                 block);
      fProc->ReleaseUntakenAuxOutputs();
    }
  }
  UpdateBlockSizes();
  if (fProc && !fVST->IsActive())
    fVST->Activate(fProc->ProcessMode(), std::max(fProc->BlockSize(), fMaxBlockSize), fSampleRate);
  fViewRefresh.exchange(1);
}

// A plug-in takes its sample rate only while inactive: with a processor it is set up again, and
// the process context follows from the next block on.
void ZunVST3SupportEffect::SampleRateChanged() {
  fProc->HoldRendering();
  struct Resume {
    ZunVST3SupportProc* proc;
    ~Resume() { proc->ResumeRendering(); }
  } resume{fProc};
  const bool active = fVST && fVST->IsActive();
  if (active) fVST->Deactivate();
  fProc->Data().RequestSetup(fVST ? fVST->Component() : nullptr, fHostHandle, fSampleRate,
                             fProc->ProcessMode(), fProc->BlockSize());
  if (active)
    fVST->Activate(fProc->ProcessMode(), std::max(fProc->BlockSize(), fMaxBlockSize), fSampleRate);
}

void ZunVST3SupportEffect::UpdateBlockSizes() {
  if (!fProc) return;
  fBlockSize = HostBlockSize(fCallback);
  int32_t lead = 0;
  fMidiLead = ZunEffectHelper_Hook(0, kZunHookMIDISetupSize, nullptr, &lead)
                  ? lead
                  : static_cast<int32_t>(std::floor(2.5 * fBlockSize));
  int32_t offset = 0;
  fHostMidiOffset =
      fCallback && fCallback->Query(ZunContextQuery::kExtraMidiCapacity, 0, &offset) ? offset : 0;
  if (fMidi && fMidiOpen) fMidi->SetBlockTiming(fHostMidiOffset + fMidiLead, fBlockSize);
}

void ZunVST3SupportEffect::OpenMIDIEndpoint() {
  if (!fMidi || fMidiDoomed || !fProc || fMidiOpen || !fInstanceNamed) return;
  const bridge::ClassInfo& info = fClass.Info();
  std::vector<VexaPluginFramework::ZunPluginMIDI::PortDescription> ports;
  if (info.fHasEventInput || info.fIsInstrument) {
    VexaPluginFramework::ZunPluginMIDI::PortDescription port;
    port.flag = 0;
    port.channelMask = 0xFFFF;
    ports.push_back(port);
  }
  char vendorText[256] = {}, nameText[256] = {};
  HostTextRecord product{nameText, 1, sizeof nameText};
  fClass.GetName(&product);
  HostTextRecord maker{vendorText, 1, sizeof vendorText};
  fClass.TypedQuery(ZunVST3SupportClass::kVendorName, nullptr, &maker);
  std::string instance = fInstanceName;
  HostTextRecord instanceRecord{instance.data(), static_cast<uint8_t>(fInstanceNameFlag),
                                static_cast<int32_t>(instance.size() + 1)};
  int32_t lead = 0;
  if (!ZunEffectHelper_Hook(0, kZunHookMIDISetupSize, nullptr, &lead))
    lead = static_cast<int32_t>(std::floor(2.5 * fBlockSize));
  fMidi->Connect(maker, product, 0, instanceRecord, fHostMidiOffset + lead,
                 HostBlockSize(fCallback), fSampleRate, 1000, ports,
                 info.fHasEventOutput ? 0xFFFF : 0);
  fMidiOpen.store(true, std::memory_order_release);
  RebuildControllerMap();
}

void ZunVST3SupportEffect::CloseMIDIEndpoint() {
  if (!fMidi || !fMidiOpen) return;
  fMidiOpen.store(false, std::memory_order_release);
  fMidi->Disconnect();
}

void ZunVST3SupportEffect::RebuildControllerMap() {
  auto map = std::make_shared<VST_MIDI::ControllerToParamMap>();
  if (fVST && fVST->MidiMapping())
    map->Build(fVST->MidiMapping(),
               fVST->Component()->getBusCount(Steinberg::Vst::kEvent, Steinberg::Vst::kInput));
  fControllerMap.store(std::shared_ptr<const VST_MIDI::ControllerToParamMap>(map),
                       std::memory_order_release);
}

VexaPluginFramework::ZunPluginMIDI* ZunVST3SupportEffect::MidiEndpoint() {
  return fMidiOpen.load(std::memory_order_acquire) ? fMidi.get() : nullptr;
}

ZunVSTAutomationMgr& ZunVST3SupportEffect::AutomationMgr() { return fSettings->AutomationMgr(); }

bool ZunVST3SupportEffect::AllowsPrefetch() { return fClass.Rules().fPrefetch; }

double ZunVST3SupportEffect::EditSampleTime() {
  return fProc ? fProc->BlockStart() - fProc->SampleTimeOffset() : 0.0;
}

// ---- idle work ---------------------------------------------------------------------------

void ZunVST3SupportEffect::IdleWork() {
  try {
    fSettings->IdleStep();
    if (fProc) fProc->Data().ReleaseRetired();
    if (fProc && fProc->UpdateLatency()) fLatencyChanged.exchange(1);
    if (fLatencyChanged.exchange(0)) {
      if (fCallback) fCallback->Query(ZunContextQuery::kNotice, 0, nullptr);
      UpdateBlockSizes();
    }
    const bool refreshView = fViewRefresh.exchange(0) != 0;
    if (fReleaseTick >= 0 && bridge::Ticks() > fReleaseTick) {
      ReleaseInstanceIfIdle();
      fReleaseTick = -1;
    }
    if (refreshView) OpenPaneView();
    FlushParameterEvents();
    if (fDiscardPending.exchange(0)) fPending.Clear();
  } catch (...) {
    // Idle work never throws into the host.
  }
}

void ZunVST3SupportEffect::FlushParameterEvents() {
  if (!fProc || !fVST) return;
  fPending.Move(fProc->OutputChanges());
  fPending.Move(AutomationMgr().ToController());
  fPending.Move(AutomationMgr().HostEdits());
  fPending.Flush(fProc->BlockStart() - fHostMidiOffset, *fVST);
}

void ZunVST3SupportEffect::ReleaseInstanceIfIdle() {
  if (!fProc && fVST) {
    fSettings->SaveStateToCache();
    AutomationMgr().SetVST(nullptr);
    fSettings->SetLive(nullptr);
    ClosePaneView();
    fConfigured = 0;
    fVST.reset();
  }
  if (fMidiOpen && !fProc) CloseMIDIEndpoint();
}

void ZunVST3SupportEffect::ProcessorGone() {
  if (!fProc) bridge::ReportAssert("fProc != NULL");
  fProc = nullptr;
  fCallback = nullptr;
  fReleaseTick = bridge::Ticks() + kReleaseDelayTicks;
  if (fMidiDoomed) {
    fMidi.reset();
    fMidiDoomed = false;
  }
}

void ZunVST3SupportEffect::OnClassEvent(int32_t event) {
  switch (event) {
    case 0:
      if (fProc) fProc->UpdateProcessMode();
      break;
    case 1: {
      const double rate = ZunEffectHelper_SampleRate(fHostHandle);
      const bool changed = rate != fSampleRate;
      fSampleRate = rate;
      fLatencyChanged.exchange(1);
      AutomationMgr().UpdateInterval();
      if (changed && fProc) SampleRateChanged();
      break;
    }
    case 3:
      if (fProc) ConfigureInstance(fCallback);
      fLatencyChanged.exchange(1);
      if (fProc) fProc->UpdateProcessMode();
      break;
    case 6:
      if (fProc) fProc->ForgetAuxBuffers();
      break;
    case 11: fLatencyChanged.exchange(1); break;
    case 15: AutomationMgr().UpdateInterval(); break;
    case 16:
      if (fProc) fProc->Data().SetFrameRate(fHostHandle);
      break;
    default: break;
  }
}

int32_t ZunVST3SupportEffect::GetTotalChannelCount() {
  if (fTotalChannels != 0) return fTotalChannels;
  int32_t sum = 0;
  if (fProc) {
    const Steinberg::Vst::ZUNProcessData& data = fProc->Data();
    sum = data.NumMainInChannels() + data.NumAuxInChannels() + data.NumMainOutChannels() +
          data.NumAuxOutChannels();
  } else if (fVST) {
    sum = fVST->GetMainBusChannelCount(VSTWrapper::kInput) +
          fVST->GetAuxChannelCount(VSTWrapper::kInput) +
          fVST->GetMainBusChannelCount(VSTWrapper::kOutput) +
          fVST->GetAuxChannelCount(VSTWrapper::kOutput);
  } else {
    return 0;
  }
  fTotalChannels = sum;
  return sum;
}

void ZunVST3SupportEffect::GetParameterText(int32_t id, double value, HostTextRecord* text) {
  if (fVST) {
    int32_t steps = 0;
    for (const bridge::ParamRecord& p : fClass.Info().fParams)
      if (p.fID == id) steps = p.fParamInfo.stepCount;
    const double normalized = steps > 1 ? value / steps : value;
    auto [words, ok] = fVST->GetParamValueString(static_cast<uint32_t>(id), normalized);
    if (ok) {
      bridge::CopyToHost(text, words);
      return;
    }
  }
  fClass.GetValueText(id, value, text);
}

bool ZunVST3SupportEffect::HandleRequest(int32_t type, intptr_t record1, void* record2) {
  switch (type) {
    case 4: {
      if (!record2) return true;
      auto* bytes = static_cast<uint8_t*>(record2);
      bytes[16] = 0;
      if (!fVST) return true;
      HostTextRecord* text = nullptr;
      std::memcpy(&text, bytes, sizeof text);
      int32_t id = 0;
      std::memcpy(&id, bytes + 8, sizeof id);
      float result = 0.0f;
      const bool ok = fClass.ValueFromText(*fVST, id, text, result);
      std::memcpy(bytes + 12, &result, sizeof result);
      bytes[16] = ok ? 1 : 0;
      return true;
    }
    case 6: {
      const auto* bytes = reinterpret_cast<const uint8_t*>(record1);
      if (!bytes || !fVST) return true;
      const char* name = nullptr;
      std::memcpy(&name, bytes + 4, sizeof name);
      int16_t index = 0;
      std::memcpy(&index, bytes + 16, sizeof index);
      fVST->SetChannelContext(name ? name : "", index, bytes[18], bytes[19], bytes[20]);
      return true;
    }
    case 7:
      if (fProc) fProc->UpdateProcessMode();
      return true;
    default: return false;
  }
}

// ---- the plug-in's edits -----------------------------------------------------------------

void ZunVST3SupportEffect::SendEditGesture(uint32_t id, Gesture gesture) {
  AutomationMgr().NotifyHost(
      id, gesture == kBeginGesture ? ZunVSTAutomationMgr::kBegin : ZunVSTAutomationMgr::kEnd, 0.0);
}

void ZunVST3SupportEffect::MarkSettingsChanged() { fSettings->MarkChanged(); }

void ZunVST3SupportEffect::MarkBeginEdit(uint32_t id) { fSettings->MarkBeginEdit(id); }

void ZunVST3SupportEffect::PerformEdit(uint32_t id, float value) {
  fSettings->PerformEdit(id, value);
}

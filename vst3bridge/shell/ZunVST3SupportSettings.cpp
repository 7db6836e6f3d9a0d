#include "shell/ZunVST3SupportSettings.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cache/StreamFields.h"
#include "host/IVexaStream.h"
#include "host/IZunHostClient.h"
#include "host/VexaAudioSystem.h"
#include "shell/Errors.h"
#include "shell/HostReports.h"
#include "shell/Ticks.h"
#include "shell/VST3Stream.h"
#include "shell/VSTWrapper.h"
#include "shell/ZunVST3EffectLink.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVSTAutomationMgr.h"
#include "vst3/IPtr.h"

using Steinberg::Vst::VST3Stream;

namespace {

IZunHostClient* HostClient() {
  VexaCOM::IVexaUnknown* client = nullptr;
  if (!ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &client) || !client)
    ThrowPluginError(-1, 1, "no host client");
  return static_cast<IZunHostClient*>(client);
}

// A fresh host memory stream, released when it goes.
struct HostMemoryStream {
  IVexaStream* stream;
  HostMemoryStream() {
    VexaErrorInfo error{};
    stream = HostClient()->NewStream(&error);
    if (stream && error.code != 0) stream->Release();
    ThrowIfErrorRecord(error);
    if (!stream) ThrowPluginError(kBridgeOutOfMemory, 1, "");
  }
  ~HostMemoryStream() { stream->Release(); }
  HostMemoryStream(const HostMemoryStream&) = delete;
  HostMemoryStream& operator=(const HostMemoryStream&) = delete;
};

}  // namespace

ZunVST3SupportSettings::ZunVST3SupportSettings(ZunVST3EffectLink& effect) : fEffect(effect) {
  ZunVST3SupportClass& object = effect.SupportClass();
  fID = object.Spec().fClassID;
  fNumParams = object.GetParameterCount();
  try {
    fBeginMarks.assign(static_cast<size_t>(std::max(0, fNumParams)), 0);
  } catch (const std::bad_alloc&) {
    ThrowPluginError(kBridgeOutOfMemory, 1, "");
  }
  fRampSet = ZunEffectRampSet_MakeRampSetForSettings(this);
  if (!fRampSet) ThrowPluginError(kBridgeOutOfMemory, 1, "");
  try {
    MakeRamps();
  } catch (...) {
    ZunEffectRampSet_Delete(fRampSet);
    if (fAutomationMgr) fAutomationMgr->Release();
    throw;
  }
}

void ZunVST3SupportSettings::MakeRamps() {
  ZunVST3SupportClass& object = fEffect.SupportClass();
  std::vector<int32_t> discrete;
  std::vector<ZunVSTAutomationMgr::RampEntry> entries;
  for (int32_t i = 0; i < fNumParams; ++i) {
    const int32_t id = object.GetParameterID(i);
    const auto& info = object.Info().fParams[static_cast<size_t>(i)];
    if (info.fParamInfo.stepCount > 0) {
      discrete.push_back(id);
      continue;
    }
    double def = 0.0;
    object.GetParameterRange(id, nullptr, nullptr, nullptr, &def);
    entries.push_back({static_cast<uint32_t>(id), static_cast<float>(def)});
  }

  // All at once when the host takes them so; else one by one, the first failure raised after
  // the last.
  struct Header {
    ZunRampSet* set;
    int32_t count;
  };
  std::vector<uint8_t> record(sizeof(Header) + entries.size() * sizeof(entries[0]));
  const Header header{fRampSet, static_cast<int32_t>(entries.size())};
  std::memcpy(record.data(), &header, sizeof header);
  if (!entries.empty())
    std::memcpy(record.data() + sizeof header, entries.data(), entries.size() * sizeof(entries[0]));
  if (!ZunEffectHelper_Hook(fEffect.HostHandle(), kZunHookAddRamps, record.data(), nullptr)) {
    VexaErrorInfo shared{};
    for (const auto& entry : entries)
      ZunEffectRampSet_AddRamp(fRampSet, &shared, static_cast<int32_t>(entry.id),
                               entry.defaultValue);
    ThrowIfErrorRecord(shared);
  }

  fAutomationMgr = new ZunVSTAutomationMgr(fEffect, fRampSet, entries);
  ZunEffectRampSet_RegisterAutomationMgr(fRampSet, fAutomationMgr, discrete.data(),
                                         static_cast<int32_t>(discrete.size()));
}

ZunVST3SupportSettings::~ZunVST3SupportSettings() {
  fAutomationMgr->DetachRampSet();
  ZunEffectRampSet_Delete(fRampSet);
  fAutomationMgr->Release();
}

uint32_t ZunVST3SupportSettings::GetSettingID(int32_t index) {
  switch (index) {
    case 0: return kComponentChunk;
    case 1: return kControllerChunk;
    case 2: return kClassIDChunk;
    default: return 0;
  }
}

// ---- chunks -------------------------------------------------------------------------------

void ZunVST3SupportSettings::WriteSetting(VexaErrorInfo* error, int32_t id, IVexaStream* stream) {
  GuardWithRecord(error, false, [&] {
    SaveChunk(static_cast<uint32_t>(id), stream);
    return true;
  });
}

void ZunVST3SupportSettings::SaveChunk(uint32_t id, IVexaStream* stream) {
  if (id == kClassIDChunk) {
    for (uint8_t byte : fID) bridge::WriteInt8(*stream, static_cast<int8_t>(byte));
    return;
  }
  if (id != kComponentChunk && id != kControllerChunk) return;
  if (fLive && fVST) {
    Cache(id).clear();
    auto adapter = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(stream));
    if (id == kComponentChunk)
      fVST->GetComponentState(adapter.get());
    else
      fVST->GetControllerState(adapter.get());
    return;
  }
  const std::vector<uint8_t>& cache = Cache(id);
  if (!cache.empty()) bridge::WriteBytes(*stream, cache.data(), static_cast<int32_t>(cache.size()));
}

void ZunVST3SupportSettings::ReadSetting(VexaErrorInfo* error, int32_t size, int32_t id, int32_t,
                                         IVexaStream* stream) {
  GuardWithRecord(error, false, [&] {
    RestoreChunk(size, static_cast<uint32_t>(id), stream);
    return true;
  });
}

void ZunVST3SupportSettings::RestoreChunk(int32_t size, uint32_t id, IVexaStream* stream) {
  if (id == kClassIDChunk) {
    ClassID uid{};
    for (uint8_t& byte : uid) byte = static_cast<uint8_t>(bridge::ReadInt8(*stream));
    if (uid != fID) bridge::ReportAssert("uid == fID");
    return;
  }
  if (id != kComponentChunk && id != kControllerChunk) return;
  bridge::CheckCount(*stream, size, 1);
  // Read into a chunk of its own first: a failed read keeps what was there.
  std::vector<uint8_t> bytes;
  try {
    bytes = bridge::ReadChunkBytes(*stream, size);
  } catch (...) {
    bridge::ReportDebug("ZunVST3SupportSettings::RestoreChunk", "chunk not read");
    return;
  }
  // Live, the bytes go through the cache to the plug-in, which leaves the cache empty.
  Cache(id) = std::move(bytes);
  if (fLive) RestoreCachedState();
}

bool ZunVST3SupportSettings::Call12(VexaErrorInfo* error, int32_t, double, IVexaStream* stream) {
  return GuardWithRecord(error, false, [&] {
    LoadHostPreset(stream);
    return true;
  });
}

void ZunVST3SupportSettings::LoadHostPreset(IVexaStream* stream) {
  if (!stream) ThrowPluginError(-50, 1, "no stream");
  bridge::Open(*stream, 1);
  try {
    bridge::SetPosition(*stream, 0);
    const int32_t count = bridge::ReadInt16(*stream);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t flag = static_cast<uint8_t>(bridge::ReadInt8(*stream));
      const auto id = static_cast<uint32_t>(bridge::ReadInt32(*stream));
      const int32_t size = bridge::ReadInt32(*stream);
      bridge::CheckCount(*stream, size, 1);
      if (flag == 0 && id == kHostPresetChunk) {
        fComponentState = bridge::ReadChunkBytes(*stream, size);
        fControllerState.clear();
        if (fLive) RestoreCachedState();
        break;
      }
      bridge::SetPosition(*stream, bridge::Position(*stream) + size);
    }
  } catch (...) {
    VexaErrorInfo ignored{};
    stream->Close(&ignored);
    throw;
  }
  bridge::Close(*stream);
}

// ---- the live plug-in ---------------------------------------------------------------------

void ZunVST3SupportSettings::SetLive(VSTWrapper* wrapper) {
  fVST = wrapper;
  fLive = wrapper != nullptr;
}

void ZunVST3SupportSettings::RestoreCachedState() {
  if (!fVST) return;
  for (uint32_t id : {kComponentChunk, kControllerChunk}) {
    std::vector<uint8_t>& cache = Cache(id);
    if (cache.empty()) continue;
    try {
      HostMemoryStream memory;
      auto adapter = vst3::IPtr<VST3Stream>::Adopt(
          new VST3Stream(memory.stream, cache.data(), static_cast<int32_t>(cache.size())));
      if (id == kComponentChunk)
        fVST->SetComponentState(adapter.get());
      else
        fVST->SetControllerState(adapter.get());
    } catch (...) {
      // The plug-in keeps the state it has.
    }
    cache.clear();
  }
}

void ZunVST3SupportSettings::SaveStateToCache() {
  if (!fVST) return;
  for (uint32_t id : {kComponentChunk, kControllerChunk}) {
    try {
      HostMemoryStream memory;
      {
        auto adapter = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(memory.stream));
        if (id == kComponentChunk)
          fVST->GetComponentState(adapter.get());
        else
          fVST->GetControllerState(adapter.get());
      }
      IVexaStream& s = *memory.stream;
      if (s.GetMode() <= 0) bridge::Open(s, 1);
      bridge::SetPosition(s, 0);
      Cache(id) = bridge::ReadChunkBytes(s, static_cast<int32_t>(bridge::BytesLeft(s)));
    } catch (...) {
      // The cache keeps what it had.
    }
  }
}

// ---- gestures -----------------------------------------------------------------------------

void ZunVST3SupportSettings::MarkBeginEdit(uint32_t id) {
  CoreMutexGuard guard(fMutex);
  if (id < fBeginMarks.size()) fBeginMarks[id] = 1;
}

void ZunVST3SupportSettings::PerformEdit(uint32_t id, float value) {
  bool opens = false;
  {
    CoreMutexGuard guard(fMutex);
    opens = id < fBeginMarks.size() && !fBeginMarks[id];
  }
  if (opens) {
    if (!ZunEffectRampSet_IsOverridden(fRampSet, static_cast<int32_t>(id)))
      fAutomationMgr->NotifyHost(id, ZunVSTAutomationMgr::kBegin, 0.0);
    CoreMutexGuard guard(fMutex);
    const int64_t due = bridge::Ticks() + kAutoEndTicks;
    const auto key = static_cast<int32_t>(id);
    auto at = std::lower_bound(fAutoEnds.begin(), fAutoEnds.end(), key,
                               [](const auto& entry, int32_t k) { return entry.first < k; });
    if (at != fAutoEnds.end() && at->first == key)
      at->second = due;
    else
      fAutoEnds.insert(at, {key, due});
  }
  fAutomationMgr->NotifyHost(id, ZunVSTAutomationMgr::kValue, value);
  fChanged.store(1, std::memory_order_release);
}

void ZunVST3SupportSettings::IdleStep() {
  std::vector<int32_t> ending;
  {
    CoreMutexGuard guard(fMutex);
    const int64_t now = bridge::Ticks();
    for (auto& [id, due] : fAutoEnds) {
      if (due == 0 || due >= now) continue;
      ending.push_back(id);
      due = 0;
    }
  }
  for (int32_t id : ending)
    fAutomationMgr->NotifyHost(static_cast<uint32_t>(id), ZunVSTAutomationMgr::kEnd, 0.0);
  if (fChanged.exchange(0, std::memory_order_acq_rel) != 0)
    ZunEffectHelper_Hook(fEffect.HostHandle(), kZunHookSignalEffect, fEffect.HostEffect(), nullptr);
}

// ---- bypass and the rest ------------------------------------------------------------------

bool ZunVST3SupportSettings::IsBypassed() {
  int32_t bypass = 0;
  if (!fEffect.SupportClass().GetBypassParameter(&bypass)) return false;
  return fAutomationMgr->GetValue(bypass) != 0.0f;
}

void ZunVST3SupportSettings::SetBypassed(bool on) {
  int32_t bypass = 0;
  if (!fEffect.SupportClass().GetBypassParameter(&bypass)) return;
  fAutomationMgr->SetTouched(bypass, true);
  fAutomationMgr->SetValue(bypass, on ? 1.0f : 0.0f);
  fAutomationMgr->SetTouched(bypass, false);
  int32_t immediate = 0;
  try {
    if (HostClient()->Request(kZunRequestImmediateBypass, nullptr, &immediate) && immediate != 0)
      fEffect.FlushHostEdits();
  } catch (...) {
    // Without the host's client the edits reach the controller at the next idle step.
  }
}

bool ZunVST3SupportSettings::Query11(const void* record, double, int32_t) {
  return fEffect.SupportClass().MatchesPluginRecord(record) != 0;
}

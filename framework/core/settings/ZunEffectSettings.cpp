#include "core/settings/ZunEffectSettings.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/PresetFormat.h"
#include "core/renderer/ParamRenderer.h"
#include "core/settings/HostStreamCodec.h"
#include "core/settings/ZunByteStream.h"
#include "core/util/ErrorHelpers.h"
#include "host/IVexaStream.h"
#include "host/VexaAudioSystem.h"

namespace VexaPluginFramework {

using VexaCOM::GuardWithDefault;
using VexaCOM::GuardWithErrorInfo;

void OfferHostRamps(ZunRampSet* set, const std::vector<HostRampEntry>& entries) {
  // The request: {ramp set, count, count x {id, value}}.
  struct Header {
    ZunRampSet* set;
    int32_t count;
  };
  std::vector<uint8_t> request(sizeof(Header) + entries.size() * sizeof(HostRampEntry));
  const Header header{set, static_cast<int32_t>(entries.size())};
  std::memcpy(request.data(), &header, sizeof header);
  if (!entries.empty())
    std::memcpy(request.data() + sizeof(Header), entries.data(),
                entries.size() * sizeof(HostRampEntry));
  if (!ZunEffectHelper_Hook(0, kZunHookAddRamps, request.data(), nullptr)) {
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    for (const HostRampEntry& e : entries) ZunEffectRampSet_AddRamp(set, &error, e.id, e.value);
    VexaCOM::ThrowIfErrorInfo(error);
  }
}

ZunEffectSettings::ZunEffectSettings() : fHolder(new RampSetHolder{nullptr, nullptr, nullptr, 0}) {
  fHolder->self = fHolder;
  fHolder->rampSet = ZunEffectRampSet_MakeRampSetForSettings(this);
  if (!fHolder->rampSet) {
    delete fHolder;
    throw BadAllocation();
  }
  fHolder->rampIter = ZunEffectRampSet_GetRampIter(fHolder->rampSet);
}

ZunEffectSettings::~ZunEffectSettings() {
  ZunEffectRampSet_Delete(fHolder->rampSet);
  delete fHolder;
}

int32_t ZunEffectSettings::GetSettingCount() {
  return GuardWithDefault<int32_t>(0, [&] { return DoGetSettingCount(); });
}

uint32_t ZunEffectSettings::GetSettingID(int32_t index) {
  return GuardWithDefault<uint32_t>(0xFFFFFFFFu, [&] { return DoGetSettingID(index); });
}

// Whatever happens inside, the host's stream ends up behind the setting.
void ZunEffectSettings::ReadSetting(VexaErrorInfo* error, int32_t length, int32_t id, int32_t extra,
                                    IVexaStream* stream) {
  if (!stream) {
    GuardWithErrorInfo(error, [] { throw std::runtime_error("NULL error"); });
    return;
  }
  int32_t start = 0;
  bool started = false;
  GuardWithErrorInfo(error, [&] {
    start = HostStreamPosition(stream);
    started = true;
  });
  if (!started) return;
  GuardWithErrorInfo(error, [&] { DoReadSetting(length, id, extra, stream); });
  VexaErrorInfo positionError = VexaCOM::FreshErrorInfo();
  GuardWithErrorInfo(&positionError, [&] {
    int64_t end = int64_t(start) + length;
    if (end < 0 || end > INT32_MAX) throw std::length_error("setting length");
    stream->SetPosition(&positionError, int32_t(end));
  });
  if (positionError.code != 0 && error && error->code == 0)
    VexaCOM::CopyErrorInfo(error, &positionError);
}

int32_t ZunEffectSettings::GetSettingsVersion() {
  return GuardWithDefault<int32_t>(0, [&] { return DoGetSettingsVersion(); });
}

void ZunEffectSettings::WriteSetting(VexaErrorInfo* error, int32_t id, IVexaStream* stream) {
  GuardWithErrorInfo(error, [&] {
    if (!stream) throw std::runtime_error("NULL error");
    DoWriteSetting(id, stream);
  });
}

bool ZunEffectSettings::IsBypassed() {
  return GuardWithDefault<bool>(false, [&] { return DoIsBypassed(); });
}

void ZunEffectSettings::SetBypassed(bool bypassed) {
  const bool on = bypassed;  // normalised
  GuardWithDefault<int>(0, [&] {
    DoSetBypassed(on);
    return 0;
  });
}

void ZunEffectSettings::DoReadSetting(int32_t, int32_t, int32_t, IVexaStream*) {}
void ZunEffectSettings::DoWriteSetting(int32_t, IVexaStream*) {}

VariantZunEffectSettings::VariantZunEffectSettings(ParamRenderer& renderer)
    : fRenderer(renderer), fVariant(renderer.GetVariant()) {}

int32_t VariantZunEffectSettings::DoGetSettingCount() { return fVariant.GetPersistentParamCount(); }

uint32_t VariantZunEffectSettings::DoGetSettingID(int32_t index) {
  return uint32_t(fVariant.GetPersistentParamId(index));
}

void VariantZunEffectSettings::DoReadSetting(int32_t length, int32_t id, int32_t extra,
                                             IVexaStream* stream) {
  const PluginVariantMgr& plugin = fRenderer.GetPluginVariantMgr();
  if (uint32_t(id) == plugin.GetPresetFormat().GetChunkId() && extra == 0) {
    ZunByteStream bytes(stream);
    fRenderer.RestoreState(bytes);
    return;
  }
  if (!fVariant.HasParam(id)) return;
  Param& param = fRenderer.GetParamMgr().GetParam(id);
  const ParamDef& def = *param.GetParamDef();
  if (def.IsScalarKind()) {
    const double value = ReadScalar(stream, length, def);
    if (def.IsAuto()) {
      fRenderer.BeginGesture(id);
      try {
        fRenderer.SetValue(id, value);
      } catch (...) {
        fRenderer.EndGesture(id);
        throw;
      }
      fRenderer.EndGesture(id);
    } else {
      fRenderer.SetValue(id, value);
    }
    return;
  }
  ByteBlock block = ReadBlob(stream, length, def);
  param.SetValueBytes(block.Data(), block.Size());
}

double VariantZunEffectSettings::CurrentValue(int32_t id) const { return fRenderer.GetValue(id); }

void VariantZunEffectSettings::DoWriteSetting(int32_t id, IVexaStream* stream) {
  Param& param = fRenderer.GetParamMgr().GetParam(id);
  const ParamDef& def = *param.GetParamDef();
  if (def.IsScalarKind())
    WriteScalar(stream, CurrentValue(id), def);
  else
    WriteNonScalar(stream, param, def);
}

bool VariantZunEffectSettings::DoIsBypassed() {
  const int32_t id = fVariant.GetBypassParamId();
  const double value = fVariant.IsBypassFlagSet()
                           ? double(ZunEffectRampSet_GetCurrentRampValue(GetRampSet(), id))
                           : CurrentValue(id);
  return !(value == 0.0);
}

void VariantZunEffectSettings::DoSetBypassed(bool bypassed) {
  const int32_t id = fVariant.GetBypassParamId();
  const double value = bypassed ? 1.0 : 0.0;
  if (fVariant.IsBypassFlagSet()) {
    ZunEffectRampSet_SetOverride(GetRampSet(), id, true);
    ZunEffectRampSet_SetOverrideValue(GetRampSet(), id, float(value));
    ZunEffectRampSet_SetOverride(GetRampSet(), id, false);
    return;
  }
  fRenderer.SetValue(id, value);
}

int32_t VariantZunEffectSettings::DoGetSettingsVersion() {
  return fRenderer.GetPluginVariantMgr().GetVersion().major;
}

}  // namespace VexaPluginFramework

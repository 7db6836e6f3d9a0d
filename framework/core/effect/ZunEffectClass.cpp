#include "core/effect/ZunEffectClass.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/bundle/PathText.h"
#include "core/effect/ZunEffect.h"
#include "core/effect/ZunUserPresetMgr.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/StdPresetMgr.h"
#include "host/VexaAudioSystem.h"

using VexaCOM::GuardWithDefault;
using VexaCOM::GuardWithErrorInfo;

namespace VexaPluginFramework {

// ---- ZunEffectClass: the host-facing slots ----

void ZunEffectClass::GetCodes(int32_t* maker, int32_t* product) {
  try {
    int32_t m = 0, p = 0;
    DoGetCodes(m, p);
    if (maker) *maker = m;
    if (product) *product = p;
  } catch (...) {
  }
}

void ZunEffectClass::GetName(HostTextRecord* name) {
  try {
    WideString text = DoGetName();
    if (name) FillHostText(*name, text);
  } catch (...) {
  }
}

void ZunEffectClass::SetHostHandle(uint64_t handle) {
  fHostHandle = handle;
  ReadClassValue();
}

void ZunEffectClass::ReadClassValue() {
  int32_t value = 0;
  fClassValue =
      ZunEffectHelper_Hook(fHostHandle, kZunHookClassValue, nullptr, &value) ? value : 500.0;
}

int32_t ZunEffectClass::HostLevel() {
  int32_t level = 0;
  if (!ZunEffectHelper_Hook(0, kZunHookHostLevel, nullptr, &level)) return 0;
  return level;
}

void ZunEffectClass::SetPreferredCategory(const HostTextRecord* name) {
  try {
    if (name) DoSetPreferredCategory(ReadHostText(*name));
  } catch (...) {
  }
}

void ZunEffectClass::GetCategory(HostTextRecord* name) {
  try {
    WideString text = DoGetCategory();
    if (name) FillHostText(*name, text);
  } catch (...) {
  }
}

void ZunEffectClass::HandleClassEvent(int32_t event) {
  try {
    if (event == ZunClassEvent::kClassValueChanged) ReadClassValue();
    OwnEventHook(event);
    // An effect may go away while it hears the event: only effects still live are told.
    const std::vector<ZunEffect*> effects = fLiveEffects;
    for (ZunEffect* effect : effects) {
      if (std::find(fLiveEffects.begin(), fLiveEffects.end(), effect) == fLiveEffects.end())
        continue;
      effect->DispatchClassEvent(event);
    }
  } catch (...) {
  }
}

int32_t ZunEffectClass::GetPresetCount() {
  return GuardWithDefault<int32_t>(0, [&] { return DoGetPresetCount(); });
}

void ZunEffectClass::GetPresetName(VexaErrorInfo* error, int32_t index, HostTextRecord* name) {
  GuardWithErrorInfo(error, [&] {
    WideString text = DoGetPresetName(index);
    if (name) FillHostText(*name, text);
  });
}

void ZunEffectClass::LoadPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                                int32_t* out) {
  GuardWithErrorInfo(error, [&] { DoLoadPreset(index, settings, out); });
}

int32_t ZunEffectClass::GetVariantCount() {
  return GuardWithDefault<int32_t>(0, [&] { return DoGetVariantCount(); });
}

int32_t ZunEffectClass::GetVariantIDAt(int32_t index) {
  return GuardWithDefault<int32_t>(-1, [&] { return DoGetVariantIDAt(index); });
}

int32_t ZunEffectClass::GetVariantChannels(int32_t variantId, int32_t* inputs, int32_t* outputs) {
  int32_t in = 1, out = 1, result = 1;
  try {
    // A variant the class does not know answers the slot's default.
    if (HasVariant(variantId)) {
      try {
        result = DoGetVariantChannels(variantId, in, out);
      } catch (...) {
        in = out = 2;
        result = 1;
      }
    }
  } catch (...) {
    in = out = 1;
    result = 1;
  }
  if (inputs) *inputs = in;
  if (outputs) *outputs = out;
  return result;
}

IZunEffect* ZunEffectClass::CreateEffect(VexaErrorInfo* error, int32_t variantId, int32_t mode) {
  ZunEffect* effect = nullptr;
  try {
    if (!HasVariant(variantId)) throw std::out_of_range("variant id");
    effect = DoCreateEffect(variantId, mode);
    AddLiveEffect(effect);
    return static_cast<IZunEffect*>(effect);
  } catch (...) {
    if (effect) {
      RemoveLiveEffect(effect);
      try {
        effect->COMRelease();
      } catch (...) {
      }
    }
    if (error) VexaCOM::SetUnknownError(error);
    return nullptr;
  }
}

int32_t ZunEffectClass::GetParameterCount() {
  return GuardWithDefault<int32_t>(0, [&] { return DoGetParameterCount(); });
}

int32_t ZunEffectClass::GetParameterID(int32_t index) {
  return GuardWithDefault<int32_t>(-1, [&] { return DoGetParameterID(index); });
}

void ZunEffectClass::GetParameterInfo(int32_t id, HostTextRecord* name, uint16_t* type,
                                      uint16_t* flags) {
  try {
    if (!HasParameter(id)) return;
    WideString text = DoGetParameterName(id);
    uint16_t t = 0, f = 0;
    DoGetParameterKind(id, t, f);
    if (name) FillHostText(*name, text);
    if (type) *type = t;
    if (flags) *flags = f;
  } catch (...) {
  }
}

void ZunEffectClass::GetParameterRange(int32_t id, double* minimum, double* maximum, double* mid,
                                       double* def) {
  try {
    if (!HasParameter(id)) return;
    double a = 0, b = 0, c = 0, d = 0;
    DoGetParameterRange(id, a, b, c, d);
    if (minimum) *minimum = a;
    if (maximum) *maximum = b;
    if (mid) *mid = c;
    if (def) *def = d;
  } catch (...) {
  }
}

bool ZunEffectClass::QueryVariantParameter(int32_t variantId, int32_t paramId) {
  return GuardWithDefault(
      false, [&] { return HasVariant(variantId) && DoQueryVariantParameter(variantId, paramId); });
}

bool ZunEffectClass::GetBypassParameter(int32_t* id) {
  return GuardWithDefault(false, [&] {
    int32_t bypass = 0;
    const bool declared = DoGetBypassParameter(bypass);
    if (id) *id = bypass;
    return declared;
  });
}

bool ZunEffectClass::CheckScalarValues(int32_t id, double a, double b) {
  return GuardWithDefault(false, [&] { return HasParameter(id) && DoCheckScalarValues(id, a, b); });
}

bool ZunEffectClass::BytesValuesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                                      int32_t bLength) {
  return GuardWithDefault(false, [&] {
    if (!HasParameter(id) || aLength < 0 || bLength < 0) return false;
    if ((aLength > 0 && !a) || (bLength > 0 && !b)) return false;
    return DoBytesValuesEqual(id, a, aLength, b, bLength);
  });
}

bool ZunEffectClass::ScalarValuesEqual(int32_t id, double a, double b) {
  return GuardWithDefault(false, [&] { return HasParameter(id) && DoScalarValuesEqual(id, a, b); });
}

void ZunEffectClass::GetValueText(int32_t id, double value, HostTextRecord* text) {
  WideString result;
  try {
    if (HasParameter(id)) result = DoGetValueText(id, value);
  } catch (...) {
    result.clear();
  }
  try {
    if (text) FillHostText(*text, result);
  } catch (...) {
  }
}

bool ZunEffectClass::TypedQuery(int32_t type, const void* in, void* out) {
  return GuardWithDefault(false, [&] { return DoTypedQuery(type, in, out); });
}

void ZunEffectClass::AddLiveEffect(ZunEffect* effect) { fLiveEffects.push_back(effect); }

void ZunEffectClass::RemoveLiveEffect(ZunEffect* effect) {
  auto it = std::find(fLiveEffects.begin(), fLiveEffects.end(), effect);
  if (it == fLiveEffects.end()) return;
  fLiveEffects.erase(it);
  if (fLiveEffects.empty()) LastEffectGoneHook();
}

// ---- categories ----

namespace {

const char16_t* const kCategoryTable[] = {
    u"",
    u"Other",
    u"EQ",
    u"Filter",
    u"Dynamics",
    u"Reverb",
    u"Delay",
    u"",
    u"Mastering",
    u"Noise Reduction",
    u"Modulation",
    u"Distortion",
    u"Pitch Shift",
    u"Analysis",
    u"Spatial",
    u"Utility",
    u"Generator",
    u"Instrument",
    u"Synth",
    u"Sampler",
    u"Drum",
    u"Panner",
};

const char16_t* const kCategoryListTable[] = {
    u"Other",       u"EQ",        u"Filter",          u"Dynamics",   u"Reverb",
    u"Delay",       u"Mastering", u"Noise Reduction", u"Modulation", u"Distortion",
    u"Pitch Shift", u"Analysis",  u"Spatial",         u"Utility",    u"Generator",
    u"Instrument",  u"Synth",     u"Sampler",         u"Panner",     u"Guitar",
    u"Stomp Box",   u"Amp",       u"Loudspeaker",     u"Drum",
};

template <size_t N>
WideString Lookup(const char16_t* const (&table)[N], int32_t code) {
  if (code < 0 || static_cast<size_t>(code) >= N) return {};
  return table[code];
}

constexpr uint16_t kTypeScalar = 12;
constexpr uint16_t kTypeOther = 10;

}  // namespace

WideString CategoryNameForCode(int32_t code) { return Lookup(kCategoryTable, code); }
WideString CategoryNameForListCode(int32_t code) { return Lookup(kCategoryListTable, code); }

void PreferCategory(std::vector<WideString>& names, const WideString& name) {
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) names.erase(it);
  names.insert(names.begin(), name);
}

WideString FirstCategory(const std::vector<WideString>& names) {
  return names.empty() ? WideString() : names.front();
}

// ---- ZunPlugin ----

ZunPlugin::ZunPlugin(std::unique_ptr<PluginVariantMgr> variants, PluginCategories categories)
    : fVariantMgr(std::move(variants)) {
  fVariantMgr->GetPresetMgr().IncludeHostPresets();
  if (!categories.codes.empty()) {
    for (int32_t code : categories.codes) fCategories.push_back(CategoryNameForListCode(code));
  } else {
    fCategories.push_back(CategoryNameForCode(categories.code));
  }
}

ZunPlugin::~ZunPlugin() {
  if (fUserPresets) fUserPresets->COMRelease();
  if (fExtension) fExtension->Release();
}

void ZunPlugin::DoGetCodes(int32_t& maker, int32_t& product) {
  maker = static_cast<int32_t>(fVariantMgr->GetMakerCode());
  product = static_cast<int32_t>(fVariantMgr->GetProductCode());
}

WideString ZunPlugin::DoGetName() { return fVariantMgr->GetName(); }

void ZunPlugin::DoSetPreferredCategory(const WideString& name) {
  PreferCategory(fCategories, name);
}

WideString ZunPlugin::DoGetCategory() { return FirstCategory(fCategories); }

int32_t ZunPlugin::DoGetPresetCount() { return fVariantMgr->GetPresetMgr().Count(); }

// The list is made on first use: a host may ask for a preset before it asks for the count.
WideString ZunPlugin::DoGetPresetName(int32_t index) {
  PresetMgr& presets = fVariantMgr->GetPresetMgr();
  presets.Count();
  WideString name;
  presets.GetName(index, name);
  return name;
}

void ZunPlugin::DoLoadPreset(int32_t index, IVexaStream* settings, int32_t* out) {
  PresetMgr& presets = fVariantMgr->GetPresetMgr();
  presets.Count();
  LoadPresetIntoSettings(*fVariantMgr, presets, index, settings, out, true);
}

int32_t ZunPlugin::DoGetVariantCount() { return fVariantMgr->GetVariantCount(); }

int32_t ZunPlugin::DoGetVariantIDAt(int32_t index) { return fVariantMgr->GetVariantIdAt(index); }

bool ZunPlugin::HasVariant(int32_t variantId) {
  return fVariantMgr->FindVariant(variantId) != nullptr;
}

int32_t ZunPlugin::DoGetVariantChannels(int32_t variantId, int32_t& inputs, int32_t& outputs) {
  inputs = fVariantMgr->GetVariantInputChannels(variantId);
  outputs = fVariantMgr->GetVariantOutputChannels(variantId);
  const int32_t format = fVariantMgr->GetVariantOutputFormat(variantId);
  if (HostLevel() >= 4 && ClassOverride()) inputs = 0;
  return format == 0 ? 1 : format;
}

ZunEffect* ZunPlugin::DoCreateEffect(int32_t variantId, int32_t mode) {
  return NewRenderer(*this, variantId, mode);
}

int32_t ZunPlugin::DoGetParameterCount() { return fVariantMgr->GetListedParamCount(); }

int32_t ZunPlugin::DoGetParameterID(int32_t index) { return fVariantMgr->GetListedParamId(index); }

bool ZunPlugin::HasParameter(int32_t id) { return fVariantMgr->GetParamDef(id) != nullptr; }

WideString ZunPlugin::DoGetParameterName(int32_t id) { return fVariantMgr->GetParamName(id); }

void ZunPlugin::DoGetParameterKind(int32_t id, uint16_t& type, uint16_t& flags) {
  const ParamDef& def = fVariantMgr->RequireParamDef(id);
  const int32_t hostType = def.GetHostDataType();
  const bool scalar = def.IsScalarKind();
  type = hostType == -1 ? (scalar ? kTypeScalar : kTypeOther) : static_cast<uint16_t>(hostType);
  if (!scalar) {
    flags = 4;
    return;
  }
  flags = def.HasAll(kParamAutoMask) ? 0x8000 : 0;
  if (def.HasAll(kParamEnumeratedMask))
    flags |= 5;
  else if (def.HasAll(kParamSteppedMask))
    flags |= 1;
}

void ZunPlugin::DoGetParameterRange(int32_t id, double& minimum, double& maximum, double& mid,
                                    double& def) {
  fVariantMgr->GetParamRange(id, minimum, maximum, mid, def);
}

bool ZunPlugin::DoQueryVariantParameter(int32_t variantId, int32_t paramId) {
  return fVariantMgr->VariantHasParam(variantId, paramId);
}

bool ZunPlugin::DoGetBypassParameter(int32_t& id) {
  if (!fVariantMgr->HasBypassParam()) {
    id = 0;
    return false;
  }
  id = fVariantMgr->GetBypassParamId();
  return fVariantMgr->GetBypassParamFlag();
}

bool ZunPlugin::DoCheckScalarValues(int32_t id, double, double) {
  return fVariantMgr->GetParamSlot5(id);
}

bool ZunPlugin::DoBytesValuesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                                   int32_t bLength) {
  return fVariantMgr->ParamBytesEqual(id, a, aLength, b, bLength);
}

bool ZunPlugin::DoScalarValuesEqual(int32_t id, double a, double b) {
  return fVariantMgr->ParamValuesEqual(id, a, b);
}

WideString ZunPlugin::DoGetValueText(int32_t id, double value) {
  return fVariantMgr->GetValueTextWithUnit(id, static_cast<float>(value));
}

ZunUserPresetMgr& ZunPlugin::UserPresetMgr() {
  if (!fUserPresets) fUserPresets = new ZunUserPresetMgr(*fVariantMgr);
  return *fUserPresets;
}

namespace {

void FillRecordList(HostTextRecordList* list, const std::vector<WideString>& texts) {
  const int32_t n =
      static_cast<int32_t>(std::min<size_t>(texts.size(), HostTextRecordList::kCapacity));
  for (int32_t i = 0; i < n; ++i) FillHostText(list->records[i], texts[static_cast<size_t>(i)]);
  list->count = n;
}

template <class T>
bool ReadIn(const void* in, T& value) {
  if (!in) return false;
  std::memcpy(&value, in, sizeof value);
  return true;
}

template <class T>
bool WriteOut(void* out, const T& value) {
  if (!out) return false;
  // NOLINTNEXTLINE(bugprone-sizeof-expression): the value may be a pointer
  std::memcpy(out, &value, sizeof value);
  return true;
}

}  // namespace

std::optional<bool> FixedClassQuery(int32_t type, void* out) {
  switch (type) {
    case ZunClassQuery::kFixedAnswer3: return WriteOut<int32_t>(out, 33);
    case ZunClassQuery::kFixedAnswer4: return WriteOut<uint8_t>(out, 1);
    case ZunClassQuery::kExtensionObject: return WriteOut<void*>(out, nullptr);
    case ZunClassQuery::kFixedAnswer12: return WriteOut<int32_t>(out, 1);
    case ZunClassQuery::kFixedAnswer13: return WriteOut<int32_t>(out, 0);
    default: return std::nullopt;
  }
}

bool ZunEffectClass::AnswerParameterKind(const void* in, void* out) {
  int32_t id = 0;
  if (!ReadIn(in, id) || !out || !HasParameter(id)) return false;
  uint16_t words[2] = {};
  DoGetParameterKind(id, words[0], words[1]);
  return WriteOut(out, words);
}

bool AnswerCategoryQuery(const std::vector<WideString>& names, const void* in, void* out) {
  int32_t index = 0;
  if (!ReadIn(in, index) || !out) return false;
  auto* list = static_cast<HostTextRecordList*>(out);
  if (index < 0 || static_cast<size_t>(index) >= names.size())
    list->count = 0;
  else
    FillRecordList(list, {names[static_cast<size_t>(index)]});
  return true;
}

bool AnswerParamTextQuery(
    const void* in, void* out, const std::function<bool(int32_t)>& has,
    const std::function<std::optional<double>(int32_t, const WideString&)>& parse) {
  // The record is both the question and the answer.
  void* record = out ? out : const_cast<void*>(in);
  if (!record) return false;
  auto* query = static_cast<ZunParamTextQuery*>(record);
  if (!query->text || !has(query->paramId)) return false;
  const std::optional<double> value = parse(query->paramId, ReadHostText(*query->text));
  if (!value) return false;
  query->value = static_cast<float>(*value);
  query->valid = *value == *value ? 1 : 0;
  return true;
}

bool ZunPlugin::DoTypedQuery(int32_t type, const void* in, void* out) {
  if (const std::optional<bool> fixed = FixedClassQuery(type, out)) return *fixed;
  switch (type) {
    case ZunClassQuery::kOverride: return WriteOut<uint8_t>(out, ClassOverride() ? 1 : 0);
    case ZunClassQuery::kPresetFolders: {
      int32_t index = 0;
      if (!ReadIn(in, index) || !out) return false;
      auto* list = static_cast<HostTextRecordList*>(out);
      try {
        PresetMgr& presets = fVariantMgr->GetPresetMgr();
        if (index < 0 || index >= presets.Count()) {
          list->count = 0;
        } else {
          FillRecordList(list, presets.GetCategories(index));
        }
      } catch (...) {
        list->count = 0;
      }
      return true;
    }
    case ZunClassQuery::kMakerName:
      if (!out) return false;
      FillHostText(*static_cast<HostTextRecord*>(out), fVariantMgr->GetMakerName());
      return true;
    case ZunClassQuery::kPresetSubCode:
      return WriteOut<int32_t>(out, static_cast<int32_t>(fVariantMgr->GetPresetSubCode()));
    case ZunClassQuery::kParameterKind: return AnswerParameterKind(in, out);
    case ZunClassQuery::kUserPresetMgr: {
      if (!out) return false;
      ZunUserPresetMgr& presets = UserPresetMgr();
      IZunEffectUserPresetMgr* face = &presets;
      presets.COMAddRef();
      return WriteOut(out, face);
    }
    case ZunClassQuery::kVariantHostKind: {
      int32_t variantId = 0;
      if (!ReadIn(in, variantId) || !out || !HasVariant(variantId)) return false;
      return WriteOut<int32_t>(out, fVariantMgr->GetVariantHostKind(variantId));
    }
    case ZunClassQuery::kCategoryName: return AnswerCategoryQuery(fCategories, in, out);
    case ZunClassQuery::kParamValueFromText:
      return AnswerParamTextQuery(
          in, out, [&](int32_t id) { return HasParameter(id); },
          [&](int32_t id, const WideString& text) {
            return fVariantMgr->ParamValueFromText(id, text);
          });
    default: return false;
  }
}

}  // namespace VexaPluginFramework

#include "shell/ZunVST3SupportClass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "cache/ChannelFormats.h"
#include "cache/InfoCache.h"
#include "shell/Errors.h"
#include "shell/ModuleLoading.h"
#include "shell/ZunVST3SupportEffect.h"
#include "shell/ZunVSTUserPresetMgr.h"
#include "win/CodePage.h"

namespace bridge {

void CopyToHost(HostTextRecord* record, const std::string& text) {
  if (!record) return;
  record->isUtf8 = 1;
  if (!record->buffer || record->capacity < 1) return;
  size_t n = std::min(text.size(), static_cast<size_t>(record->capacity - 1));
  while (n > 0 && n < text.size() && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(record->buffer, text.data(), n);
  record->buffer[n] = '\0';
}

std::string ReadFromHost(const HostTextRecord* record, size_t limit) {
  if (!record || !record->buffer || record->capacity < 1) return {};
  const size_t n = strnlen(record->buffer, std::min(static_cast<size_t>(record->capacity), limit));
  std::string bytes(record->buffer, n);
  if (record->isUtf8) return bytes;
  WideString wide;
  std::string utf8;
  win::NarrowToWide(bytes.data(), static_cast<int>(bytes.size()), wide, win::CP_MACROMAN);
  win::WideToNarrow(wide.data(), static_cast<int>(wide.size()), utf8, win::CP_UTF8);
  return utf8;
}

}  // namespace bridge

namespace {

using bridge::CopyToHost;
using bridge::ReadFromHost;

constexpr uint32_t kVST2Code = 0x56535420;  // 'VST '

uint32_t ReadWord(const uint8_t* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

}  // namespace

ZunVST3SupportClass::ZunVST3SupportClass(const VST_Class_Spec& spec) : fSpec(spec) {}

ZunVST3SupportClass::~ZunVST3SupportClass() {
  if (fUserPresets) fUserPresets->Release();
}

void ZunVST3SupportClass::EnsureInfo() {
  if (fInfoLoaded) return;
  bool found = false;
  try {
    found = ZunVST3InfoCache::Instance().GetCachedInfo(fSpec, fInfo, true);
  } catch (...) {
    found = false;  // no host information object: the class is described from its list entry
  }
  if (!found) fInfo = ZunVST3InfoCache::DefaultClassInfo(fSpec);
  fDisplayName = ZunVST3InfoCache::DisplayName(fInfo);
  fVendor = ZunVST3InfoCache::StripCompanySuffix(fInfo);
  fInfoLoaded = true;
}

const bridge::ClassInfo& ZunVST3SupportClass::Info() {
  EnsureInfo();
  return fInfo;
}

VSTWrapper* ZunVST3SupportClass::ClassWrapper() {
  if (fWrapper) return fWrapper.get();
  if (!Module()) return nullptr;
  fWrapper = VSTWrapper::Create(fModule, fSpec);
  return fWrapper.get();
}

const bridge::ParamRecord& ZunVST3SupportClass::Param(int32_t id) {
  EnsureInfo();
  static const bridge::ParamRecord kNone{};
  auto at = std::lower_bound(
      fInfo.fParams.begin(), fInfo.fParams.end(), id,
      [](const bridge::ParamRecord& record, int32_t wanted) { return record.fID < wanted; });
  return at != fInfo.fParams.end() && at->fID == id ? *at : kNone;
}

void ZunVST3SupportClass::GetCodes(int32_t* first, int32_t* second) {
  EnsureInfo();
  if (first) *first = static_cast<int32_t>(fInfo.fIDWord2);
  if (second) *second = static_cast<int32_t>(fInfo.fIDWord1);
}

void ZunVST3SupportClass::GetName(HostTextRecord* name) {
  EnsureInfo();
  CopyToHost(name, fDisplayName);
}

void ZunVST3SupportClass::SetPreferredCategory(const HostTextRecord* record) {
  if (!record) return;
  fPreferredCategory = ReadFromHost(record, 255);
  fPreferredCategoryFlag = record->isUtf8;
}

void ZunVST3SupportClass::GetCategory(HostTextRecord* name) {
  CopyToHost(name, "");
  if (name) name->isUtf8 = 0;
}

void ZunVST3SupportClass::HandleClassEvent(int32_t event) {
  for (ZunVST3SupportEffect* effect : std::vector<ZunVST3SupportEffect*>(fEffects)) {
    try {
      effect->OnClassEvent(event);
    } catch (...) {
      // The other effects still hear of it.
    }
  }
}

void ZunVST3SupportClass::AddEffect(ZunVST3SupportEffect* effect) { fEffects.push_back(effect); }

void ZunVST3SupportClass::RemoveEffect(ZunVST3SupportEffect* effect) {
  fEffects.erase(std::remove(fEffects.begin(), fEffects.end(), effect), fEffects.end());
}

void ZunVST3SupportClass::ReleaseIdleInstancesBut(ZunVST3SupportEffect* keep) {
  for (ZunVST3SupportEffect* effect : std::vector<ZunVST3SupportEffect*>(fEffects)) {
    if (effect == keep) continue;
    try {
      effect->ReleaseInstanceIfIdle();
    } catch (...) {
    }
  }
}

std::shared_ptr<VST3::Hosting::Module> ZunVST3SupportClass::Module() {
  if (!fModule) fModule = FindSharedBySpec(fSpec.fInfo.fPath);
  return fModule;
}

int32_t ZunVST3SupportClass::GetVariantCount() {
  EnsureInfo();
  return static_cast<int32_t>(fInfo.fChannelFormats.size());
}

int32_t ZunVST3SupportClass::GetVariantIDAt(int32_t index) {
  EnsureInfo();
  if (index < 0 || index >= static_cast<int32_t>(fInfo.fChannelFormats.size())) return 0;
  return fInfo.fChannelFormats[static_cast<size_t>(index)].fIndex;
}

int32_t ZunVST3SupportClass::GetVariantChannels(int32_t code, int32_t* inputs, int32_t* outputs) {
  const std::vector<bridge::ChannelFormat>& table = bridge::GetChannelFormatTable();
  if (code < 0 || code >= static_cast<int32_t>(table.size())) {
    if (inputs) *inputs = 0;
    if (outputs) *outputs = 0;
    return 0;
  }
  const bridge::ChannelFormat& format = table[static_cast<size_t>(code)];
  if (inputs) *inputs = format.numIns;
  if (outputs) *outputs = format.numOuts;
  return format.fHostFormat;
}

IZunEffect* ZunVST3SupportClass::CreateEffect(VexaErrorInfo* error, int32_t code,
                                              int32_t creationValue) {
  return GuardWithRecord<IZunEffect*>(error, nullptr, [&]() -> IZunEffect* {
    EnsureInfo();
    auto at = std::find_if(fInfo.fChannelFormats.begin(), fInfo.fChannelFormats.end(),
                           [&](const bridge::ChannelFormat& f) { return f.fIndex == code; });
    if (at == fInfo.fChannelFormats.end()) ThrowPluginError(kBridgeOutOfMemory, 1, "");
    return new ZunVST3SupportEffect(*this, *at, creationValue);
  });
}

int32_t ZunVST3SupportClass::GetParameterCount() {
  EnsureInfo();
  return static_cast<int32_t>(fInfo.fParams.size());
}

int32_t ZunVST3SupportClass::GetParameterID(int32_t index) {
  EnsureInfo();
  if (index < 0 || index >= static_cast<int32_t>(fInfo.fParams.size())) return 0;
  return fInfo.fParams[static_cast<size_t>(index)].fID;
}

void ZunVST3SupportClass::GetParameterKind(int32_t id, int16_t* valueKind, int16_t* controlKind) {
  const bridge::ParamRecord& param = Param(id);
  const int32_t steps = param.fParamInfo.stepCount;
  const bool list = (param.fParamInfo.flags & Steinberg::Vst::ParameterInfo::kIsList) != 0;
  int32_t control = list && steps > 1 ? 5 : steps > 0 ? 1 : 0;
  if (param.fCanAutomate) control |= 0x8000;
  if (valueKind) *valueKind = static_cast<int16_t>(steps <= 0 ? 12 : 0);
  if (controlKind) *controlKind = static_cast<int16_t>(control);
}

void ZunVST3SupportClass::GetParameterInfo(int32_t id, HostTextRecord* name, uint16_t* valueKind,
                                           uint16_t* controlKind) {
  int16_t value = 0, control = 0;
  GetParameterKind(id, &value, &control);
  if (valueKind) *valueKind = static_cast<uint16_t>(value);
  if (controlKind) *controlKind = static_cast<uint16_t>(control);
  CopyToHost(name, Param(id).fTitle.fText);
}

void ZunVST3SupportClass::GetParameterRange(int32_t id, double* minimum, double* maximum,
                                            double* third, double* def) {
  const bridge::ParamRecord& param = Param(id);
  const int32_t steps = param.fParamInfo.stepCount;
  if (minimum) *minimum = 0.0;
  if (maximum) *maximum = steps > 0 ? static_cast<double>(steps) : 1.0;
  if (third) *third = 0.0;
  if (def) *def = param.fValue;
}

bool ZunVST3SupportClass::GetBypassParameter(int32_t* id) {
  EnsureInfo();
  if (fInfo.fIsInstrument) return false;
  if (id) *id = fInfo.fBypassID;
  return fInfo.fHasBypass;
}

bool ZunVST3SupportClass::ScalarValuesEqual(int32_t id, double a, double b) {
  if (a == b) return true;
  int16_t control = 0;
  GetParameterKind(id, nullptr, &control);
  const int32_t kind = control & 0x7FFF;
  const double steps =
      kind == 5 || kind == 1 ? static_cast<double>(Param(id).fParamInfo.stepCount) : 1000.0;
  return 1.0 / (2.0 * steps) > std::fabs(a - b);
}

void ZunVST3SupportClass::GetValueText(int32_t id, double value, HostTextRecord* text) {
  CopyToHost(text, "");
  VSTWrapper* wrapper = ClassWrapper();
  if (!wrapper) return;
  const int32_t steps = Param(id).fParamInfo.stepCount;
  const double normalized = steps > 1 ? value / steps : value;
  auto [words, ok] = wrapper->GetParamValueString(static_cast<uint32_t>(id), normalized);
  if (ok) CopyToHost(text, words);
}

bool ZunVST3SupportClass::ValueFromText(VSTWrapper& wrapper, int32_t id, const HostTextRecord* text,
                                        float& value) {
  auto [normalized, ok] =
      wrapper.GetParamValueByString(static_cast<uint32_t>(id), bridge::ReadFromHost(text, 255));
  const int32_t steps = Param(id).fParamInfo.stepCount;
  const double plain = steps > 1 ? normalized * steps : normalized;
  value = static_cast<float>(plain);
  return ok && std::isfinite(value);
}

int32_t ZunVST3SupportClass::MatchesPluginRecord(const void* record) {
  if (!record) return 0;
  EnsureInfo();
  const auto* bytes = static_cast<const uint8_t*>(record);
  return ReadWord(bytes + 2) == kVST2Code && fInfo.fWrappedVST2 &&
         ReadWord(bytes + 6) == fInfo.fIDWord1;
}

int32_t ZunVST3SupportClass::AcceptsMode(uint32_t mode) {
  EnsureInfo();
  return fInfo.fIsInstrument ? mode == 0 : mode <= 1;
}

int32_t ZunVST3SupportClass::HasEditor() {
  EnsureInfo();
  return fInfo.fHasEditor;
}

ZunVST3SupportClass::VendorRules ZunVST3SupportClass::ComputeVendorRules(const std::string& vendor,
                                                                         uint32_t second) {
  VendorRules rules;
  rules.fBlockSize = vendor == "Universal Audio" || vendor == "VSL" ||
                     (vendor == "Focusrite" && (second == 0x4C4D4958 || second == 0x4D4D4958));
  rules.fPrefetch = !(vendor == "Native Instruments" &&
                      (second == 0x436C6D35 || second == 0x436C6D38 || second == 0x4E694D61)) &&
                    !(vendor == "Synthogy" && second == 0x49767279);
  rules.fSoftube = vendor == "Softube";
  return rules;
}

const ZunVST3SupportClass::VendorRules& ZunVST3SupportClass::Rules() {
  if (!fRulesComputed) {
    EnsureInfo();
    fRules = ComputeVendorRules(fVendor, fInfo.fIDWord1);
    fRulesComputed = true;
  }
  return fRules;
}

bool ZunVST3SupportClass::TypedQuery(int32_t property, const void* in, void* out) {
  switch (property) {
    case kIsShell: *static_cast<uint8_t*>(out) = 0; return true;
    case kIsInstrument: *static_cast<uint8_t*>(out) = Info().fIsInstrument; return true;
    case kDisplayName:
      EnsureInfo();
      CopyToHost(static_cast<HostTextRecord*>(out), fDisplayName);
      return true;
    case kFixedOne: *static_cast<uint8_t*>(out) = 1; return true;
    case kVendorName:
      EnsureInfo();
      CopyToHost(static_cast<HostTextRecord*>(out), fVendor);
      return true;
    case kParameterKind: {
      auto* words = static_cast<int16_t*>(out);
      GetParameterKind(*static_cast<const int32_t*>(in), &words[0], &words[1]);
      return true;
    }
    case kBlockSizeKind: *static_cast<int32_t*>(out) = Rules().fBlockSize ? 0 : 2; return true;
    case kFixedOneInt: *static_cast<int32_t*>(out) = 1; return true;
    case kFormatName: CopyToHost(static_cast<HostTextRecord*>(out), "VST3"); return true;
    case kValueFromText: {
      auto* query = static_cast<ZunParamTextQuery*>(out ? out : const_cast<void*>(in));
      query->valid = 0;
      if (VSTWrapper* wrapper = ClassWrapper())
        query->valid = ValueFromText(*wrapper, query->paramId, query->text, query->value) ? 1 : 0;
      return true;
    }
    case kSoftube: *static_cast<uint8_t*>(out) = Rules().fSoftube; return true;
    case kUserPresetMgr: {
      if (!out) return false;
      if (!fUserPresets) {
        EnsureInfo();
        fUserPresets = new ZunVSTUserPresetMgr(fVendor, fDisplayName);
      }
      // The host releases what it is handed; the class keeps its own reference.
      fUserPresets->AddRef();
      *static_cast<IZunEffectUserPresetMgr**>(out) = fUserPresets;
      return true;
    }
    default: return false;
  }
}

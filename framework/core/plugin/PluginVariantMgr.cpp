#include "core/plugin/PluginVariantMgr.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/bundle/PathText.h"
#include "core/kernel/Kernel.h"
#include "core/module/ModuleGlobals.h"
#include "core/params/ParamStore.h"
#include "core/presets/BinaryPresetFormat.h"
#include "core/presets/StdPresetMgr.h"
#include "core/presets/VPOPresetReader.h"

namespace VexaPluginFramework {

namespace {

template <typename Table>
auto LowerBound(Table& table, int32_t id) {
  return std::lower_bound(table.begin(), table.end(), id, [](const auto& entry, int32_t key) {
    return uint32_t(entry.first) < uint32_t(key);
  });
}

int32_t AtIndex(const std::vector<int32_t>& list, int32_t index) {
  if (index < 0 || size_t(index) >= list.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return list[size_t(index)];
}

bool IsHostPresetPath(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  return ext.empty() || ext == ".preset";
}

}  // namespace

PluginVersion MakeVersion(int32_t major, std::vector<int32_t> further) {
  return PluginVersion{major, std::move(further)};
}

PluginVariantMgr::PluginVariantMgr(uint32_t productCode, uint32_t makerCode, PluginVersion version,
                                   WideString name, std::shared_ptr<PluginUIFactory> uiFactory,
                                   uint32_t presetSubCode)
    : fProductCode(productCode),
      fMakerCode(makerCode),
      fPresetSubCode(presetSubCode),
      fVersion(std::move(version)),
      fName(name),
      fPresetName(std::move(name)),
      fUIFactory(std::move(uiFactory)),
      fPresetFormat(std::make_unique<BinaryPresetFormat>()) {}

// Variants first, then definitions, the preset manager, the format and the factory.
PluginVariantMgr::~PluginVariantMgr() {
  fVariants.clear();
  fParams.clear();
  fPresetMgr.reset();
  fPresetFormat.reset();
  fUIFactory.reset();
}

std::unique_ptr<PresetWriter> PluginVariantMgr::NewPresetWriter() const {
  return fPresetFormat->NewWriter(fProductCode, fPresetSubCode);
}

std::unique_ptr<PresetReader> PluginVariantMgr::NewPresetReader() const {
  return fPresetFormat->NewReader(fProductCode, fPresetSubCode);
}

PresetMgr& PluginVariantMgr::GetPresetMgr() {
  if (!fPresetMgr) {
    auto mgr = std::make_unique<StdPresetMgr>(this, true);
    mgr->AddFolder(GetPresetsFolder());
    fPresetMgr = std::move(mgr);
  }
  return *fPresetMgr;
}

WideString PluginVariantMgr::GetPresetsFolder() const { return GetModulePresetsFolder(); }

int32_t PluginVariantMgr::GetVariantHostKind(int32_t variantId) const {
  return GetVariant(variantId).GetHostKind();
}
int32_t PluginVariantMgr::GetListedParamId(int32_t index) const { return AtIndex(fListed, index); }
int32_t PluginVariantMgr::GetScalarParamId(int32_t index) const {
  return AtIndex(fListedScalar, index);
}
int32_t PluginVariantMgr::GetAutomatableParamId(int32_t index) const {
  return AtIndex(fListedAutomatable, index);
}

bool PluginVariantMgr::VariantHasParam(int32_t variantId, int32_t paramId) const {
  return GetVariant(variantId).HasParam(paramId);
}

bool PluginVariantMgr::GetParamSlot5(int32_t id) const { return RequireParamDef(id).Slot5(); }

bool PluginVariantMgr::ParamBytesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                                       int32_t bLength) const {
  return RequireParamDef(id).BytesEqual(a, aLength, b, bLength);
}

bool PluginVariantMgr::ParamValuesEqual(int32_t id, double a, double b) const {
  return RequireParamDef(id).ValuesEqual(a, b);
}

WideString PluginVariantMgr::GetParamName(int32_t id) const {
  return RequireParamDef(id).GetName();
}

void PluginVariantMgr::GetParamRange(int32_t id, double& minimum, double& maximum, double& center,
                                     double& defaultValue) const {
  const ParamDef& def = RequireParamDef(id);
  minimum = def.GetMin();
  maximum = def.GetMax();
  center = def.GetCenter();
  defaultValue = def.GetDefault();
}

WideString PluginVariantMgr::GetValueTextWithUnit(int32_t id, float value) const {
  WideString text;
  RequireParamDef(id).GetValueTextWithUnit(value, text);
  return text;
}

std::optional<double> PluginVariantMgr::ParamValueFromText(int32_t id,
                                                           const WideString& text) const {
  std::optional<double> value;
  RequireParamDef(id).ValueFromText(value, text);
  return value;
}

void PluginVariantMgr::AddParamDef(std::unique_ptr<ParamDef> def) {
  if (!def) return;
  const int32_t id = def->GetId();
  auto it = LowerBound(fParams, id);
  if (it != fParams.end() && it->first == id) return;  // the first registration stays
  const ParamDef* raw = def.get();
  fParams.emplace(it, id, std::move(def));
  if (raw->IsPersistent() && raw->IsHostListed() && !raw->IsHidden() && !raw->ExcludeFromHost()) {
    fListed.push_back(id);
    if (raw->IsScalarKind()) {
      fListedScalar.push_back(id);
      if (raw->IsAutomatable()) fListedAutomatable.push_back(id);
    }
  }
}

void PluginVariantMgr::AddVariant(std::unique_ptr<PluginVariant> variant) {
  if (!variant) return;
  const int32_t id = variant->GetVariantId();
  auto it = std::lower_bound(fVariants.begin(), fVariants.end(), id,
                             [](const auto& v, int32_t key) { return v->GetVariantId() < key; });
  if (it != fVariants.end() && (*it)->GetVariantId() == id) return;
  PluginVariant* raw = variant.get();
  raw->SetOwner(this);
  fVariants.insert(it, std::move(variant));
  VariantAdded(raw);
}

void PluginVariantMgr::SetBypassParam(int32_t id, bool flag) {
  fBypassDeclared = true;
  fBypassId = id;
  fBypassFlag = flag;
}

PluginVariantMgr::ParamTable::const_iterator PluginVariantMgr::FindParamDefIter(int32_t id) const {
  auto it = LowerBound(fParams, id);
  return it != fParams.end() && it->first == id ? it : fParams.end();
}

const ParamDef* PluginVariantMgr::GetParamDef(int32_t id) const {
  auto it = FindParamDefIter(id);
  return it != ParamDefsEnd() ? it->second.get() : nullptr;
}

const ScalarParamDef* PluginVariantMgr::GetScalarParamDef(int32_t id) const {
  return dynamic_cast<const ScalarParamDef*>(GetParamDef(id));
}

const ParamDef& PluginVariantMgr::RequireParamDef(int32_t id) const {
  const ParamDef* def = GetParamDef(id);
  if (!def) throw std::out_of_range("parameter id");
  return *def;
}

PluginVariant* PluginVariantMgr::FindVariant(int32_t variantId) const {
  for (const auto& v : fVariants)
    if (v->GetVariantId() == variantId) return v.get();
  return nullptr;
}

PluginVariant& PluginVariantMgr::GetVariant(int32_t variantId) const {
  PluginVariant* v = FindVariant(variantId);
  if (!v) throw std::out_of_range("variant id");
  return *v;
}

int32_t PluginVariantMgr::GetVariantInputChannels(int32_t variantId) const {
  return GetVariant(variantId).GetInputChannelCount();
}
int32_t PluginVariantMgr::GetVariantOutputChannels(int32_t variantId) const {
  return GetVariant(variantId).GetOutputChannelCount();
}
int32_t PluginVariantMgr::GetVariantOutputFormat(int32_t variantId) const {
  return GetVariant(variantId).GetOutputFormat();
}

int32_t PluginVariantMgr::GetVariantIdAt(int32_t index) const {
  if (fVariants.empty()) throw std::out_of_range("variant id");
  if (index < 1) return fVariants.front()->GetVariantId();
  if (size_t(index) >= fVariants.size()) return fVariants.back()->GetVariantId();
  return fVariants[size_t(index)]->GetVariantId();
}

bool PluginVariantMgr::CanReadPresetFile(const WideString& path) const {
  std::filesystem::path p = WideToPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  if (IsHostPresetPath(p)) {
    try {
      if (VPOPresetReader(*this).CanReadFile(path)) return true;
    } catch (...) {
    }
  }
  return fPresetFormat->CanReadFile(path, fProductCode, fPresetSubCode);
}

bool PluginVariantMgr::ReadPresetFile(const WideString& path, ParamStoreMgr& target) const {
  try {
    std::filesystem::path p = WideToPath(path);
    if (IsHostPresetPath(p)) {
      VPOPresetReader(*this).Read(path, target);
      return true;
    }
    // Native presets by extension: at offset 0 of a ".vexapreset", embedded in the others.
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) == 0 && !ec) return true;
    ByteBlock payload = fPresetFormat->ReadPayloadFromFile(path);
    if (payload.Size() == 0) return false;
    std::unique_ptr<PresetReader> reader = NewPresetReader();
    fPresetFormat->ReadPayload(*reader, payload.Data(), payload.Size(), target);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace VexaPluginFramework

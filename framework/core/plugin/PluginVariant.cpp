#include "core/plugin/PluginVariant.h"

#include <algorithm>
#include <stdexcept>

#include "core/formats/MultiFormat.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"

namespace VexaPluginFramework {

namespace {

int32_t FormatChannels(int32_t code) {
  if (code < 0 || code >= MultiFormat::kFormatCount) return 0;
  return MultiFormat::GetFormat(code).GetChannelCount();
}

template <typename Table>
auto LowerBound(Table& table, int32_t id) {
  return std::lower_bound(table.begin(), table.end(), id, [](const auto& entry, int32_t key) {
    return uint32_t(entry.first) < uint32_t(key);
  });
}

}  // namespace

int32_t SumBundleChannels(const AudioBundleDescription::AudioBundleList& bundles) {
  int32_t total = 0;
  for (const auto& b : bundles)
    if (b) total += FormatChannels(b->formatCode);
  return total;
}

void MakeBundleChannelName(int32_t formatCode, int32_t channel, const WideString& bundleName,
                           WideString& out) {
  if (formatCode == 0) {
    out = bundleName;
    return;
  }
  out = MultiFormat::MakeChannelLabel(bundleName, formatCode, channel);
}

PluginVariant::PluginVariant(int32_t variantId, std::vector<int32_t> rampList, int32_t inputFormat,
                             int32_t outputFormat,
                             AudioBundleDescription::AudioBundleList inputBundles,
                             AudioBundleDescription::AudioBundleList outputBundles)
    : fId(variantId),
      fRampList(std::move(rampList)),
      fInputFormat(inputFormat),
      fOutputFormat(outputFormat),
      fInputChannels(FormatChannels(inputFormat)),
      fOutputChannels(FormatChannels(outputFormat)),
      fInputBundles(std::move(inputBundles)),
      fOutputBundles(std::move(outputBundles)),
      fInputBundleChannels(SumBundleChannels(fInputBundles)),
      fOutputBundleChannels(SumBundleChannels(fOutputBundles)) {
  for (size_t i = 0; i < fRampList.size(); ++i) fRampIndex.emplace(fRampList[i], int32_t(i));
}

PluginVariant::~PluginVariant() = default;

PluginUIFactory* PluginVariant::GetUIFactory() const {
  return fOwner ? fOwner->GetUIFactory() : nullptr;
}

int32_t PluginVariant::GetExtraOutputChannels() const {
  return fOutputBundleChannels + fOutputChannels - fInputChannels;
}

WideString PluginVariant::GetValueTextWithUnit(int32_t id, double value) const {
  if (fOwner && fOwner->HasBypassParam() && fOwner->GetBypassParamFlag() &&
      id == fOwner->GetBypassParamId())
    return WideString();
  const ParamDef* def = FindParamDef(id);
  WideString text;
  if (def) def->GetValueTextWithUnit(value, text);
  return text;
}

void PluginVariant::InheritParams() {
  if (!fOwner) return;
  for (const auto& [id, def] : fOwner->GetParamDefs()) {
    auto it = LowerBound(fParams, id);
    if (it == fParams.end() || it->first != id) fParams.emplace(it, id, def.get());
  }
}

void PluginVariant::RemoveParam(int32_t id) {
  auto it = LowerBound(fParams, id);
  if (it != fParams.end() && it->first == id) fParams.erase(it);
}

void PluginVariant::FinishParams() {
  fPersistent.clear();
  fAutomatable.clear();
  fAutomatableIndex.clear();
  fPersistentCount = fListedCount = fListedScalarCount = 0;
  for (const auto& [id, def] : fParams) {
    if (!def->IsPersistent()) continue;
    fPersistent.push_back(id);
    ++fPersistentCount;
    if (!def->IsHostListed()) continue;
    ++fListedCount;
    if (!def->IsScalarKind()) continue;
    ++fListedScalarCount;
    if (!def->IsAutomatable()) continue;
    fAutomatableIndex.emplace(id, int32_t(fAutomatable.size()));
    fAutomatable.push_back(id);
  }
  fComplete = true;
}

const ParamDef* PluginVariant::FindParamDef(int32_t id) const {
  auto it = LowerBound(fParams, id);
  return it != fParams.end() && it->first == id ? it->second : nullptr;
}

int32_t PluginVariant::GetRampIndex(int32_t id) const {
  auto it = fRampIndex.find(id);
  return it == fRampIndex.end() ? -1 : it->second;
}

int32_t PluginVariant::GetAutomatableIndex(int32_t id) const {
  auto it = fAutomatableIndex.find(id);
  return it == fAutomatableIndex.end() ? -1 : it->second;
}

int32_t PluginVariant::GetPersistentParamId(int32_t index) const {
  if (index < 0 || size_t(index) >= fPersistent.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return fPersistent[size_t(index)];
}

const AudioBundleDescription::AudioBundleDesc& PluginVariant::GetInputBundle(int32_t index) const {
  if (index < 0 || size_t(index) >= fInputBundles.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return *fInputBundles[size_t(index)];
}

const AudioBundleDescription::AudioBundleDesc& PluginVariant::GetOutputBundle(int32_t index) const {
  if (index < 0 || size_t(index) >= fOutputBundles.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return *fOutputBundles[size_t(index)];
}

const MIDIBundleDescription& PluginVariant::GetMIDIBundle(int32_t index) const {
  if (index < 0 || size_t(index) >= fMIDIBundles.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return fMIDIBundles[size_t(index)];
}

int32_t PluginVariant::GetBypassParamId() const { return fOwner ? fOwner->GetBypassParamId() : 0; }
bool PluginVariant::IsBypassFlagSet() const { return fOwner && fOwner->GetBypassParamFlag(); }

}  // namespace VexaPluginFramework

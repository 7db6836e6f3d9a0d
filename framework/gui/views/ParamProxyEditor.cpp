#include "gui/views/ParamProxyEditor.h"

#include <algorithm>

#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"

namespace VexaPluginFramework {

ParamProxyEditor::ParamProxyEditor(EditorToHostInterface* editor, const PluginVariant& variant)
    : fEditor(editor), fProxies(std::make_unique<ParamProxyMgr>(variant.GetOwner())) {
  std::vector<std::unique_ptr<ParamProxy>> proxies;
  proxies.reserve(size_t(std::max(variant.GetParamCount(), 0)));
  for (const auto& [id, def] : variant.GetParams()) proxies.push_back(def->NewProxy(this));
  fProxies->AddProxies(std::move(proxies));
}

ParamProxyEditor::~ParamProxyEditor() = default;

std::vector<ParamProxyEditor::Entry>::iterator ParamProxyEditor::Lower(uint32_t id) {
  return std::lower_bound(fCache.begin(), fCache.end(), id,
                          [](const Entry& e, uint32_t key) { return e.first < key; });
}

bool ParamProxyEditor::CachedWrite(int32_t id, double value) {
  const uint32_t key = uint32_t(id);
  auto it = Lower(key);
  if (it == fCache.end() || it->first != key) {
    // Never seen: the host has not been told this value, whatever it is (0.0 included).
    fCache.insert(it, Entry(key, value));
    return true;
  }
  if (it->second == value) return false;  // NaN on either side is a change
  it->second = value;
  return true;
}

void ParamProxyEditor::BeginGesture(int32_t id) { fEditor->BeginGesture(id); }
void ParamProxyEditor::EndGesture(int32_t id) { fEditor->EndGesture(id); }

void ParamProxyEditor::WriteAutomation(int32_t id, double value) {
  if (CachedWrite(id, value)) fEditor->WriteAutomation(id, value);
}

double ParamProxyEditor::ReadAutomatableValue(int32_t id) {
  const uint32_t key = uint32_t(id);
  auto it = Lower(key);
  if (it != fCache.end() && it->first == key) return it->second;
  const double value = fEditor->ReadAutomatableValue(id);
  fCache.insert(Lower(key), Entry(key, value));
  return value;
}

double ParamProxyEditor::ConstrainValue(double value) { return fEditor->ConstrainValue(value); }

void ParamProxyEditor::SetValue(int32_t id, double value) {
  if (CachedWrite(id, value)) fEditor->SetValue(id, value);
}

double ParamProxyEditor::ReadValue(int32_t id) {
  const uint32_t key = uint32_t(id);
  auto it = Lower(key);
  if (it != fCache.end() && it->first == key) return it->second;
  return fEditor->ReadValue(id);
}

void ParamProxyEditor::SetValueBytes(int32_t id, const void* data, int32_t length) {
  fEditor->SetValueBytes(id, data, length);
}
void ParamProxyEditor::GetValueBytes(ByteBlock& out, int32_t id) {
  fEditor->GetValueBytes(out, id);
}
void* ParamProxyEditor::ForwardToParam(void* out, int32_t id, void* argument, int32_t count) {
  return fEditor->ForwardToParam(out, id, argument, count);
}

void ParamProxyEditor::ParamValueChanged(int32_t id, double value) {
  if (CachedWrite(id, value)) fProxies->ParamChanged(id);
}

void ParamProxyEditor::ParamChanged(int32_t id, int32_t, int32_t) {
  fProxies->GetProxy(uint32_t(id));  // std::out_of_range "parameter id" for an unknown id
  fProxies->ParamChanged(id);
}

double ParamProxyEditor::GetParamValue(int32_t id) {
  const uint32_t key = uint32_t(id);
  auto it = Lower(key);
  if (it != fCache.end() && it->first == key) return it->second;
  if (auto* scalar = dynamic_cast<ScalarParamProxy*>(fProxies->Find(id))) return scalar->GetValue();
  return 0.0;
}

}  // namespace VexaPluginFramework

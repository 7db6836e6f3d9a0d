#include "core/renderer/ParamRenderer.h"

#include <stdexcept>

#include "core/params/ParamStore.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/PresetFormat.h"
#include "core/util/ErrorHelpers.h"

namespace VexaPluginFramework {

ParamRenderer::ParamRenderer(const PluginVariantMgr& plugin, const PluginVariant& variant)
    : fPlugin(plugin), fVariant(&variant) {
  fKernel = variant.CreateKernel();
  ThrowIfNull(fKernel.get());
  fKernel->SetHost(this);
  fParams = std::make_unique<ParamMgr>(plugin, this, fKernel.get());
  for (const auto& [id, param] : fParams->Params()) param->SetAttached(variant.HasParam(id));
}

// Parameters go before the kernel they may refer to.
ParamRenderer::~ParamRenderer() {
  fParams.reset();
  fKernel.reset();
}

ScalarParam& ParamRenderer::GetScalarParam(int32_t id) const {
  auto* scalar = dynamic_cast<ScalarParam*>(&fParams->GetParam(id));
  if (!scalar)
    throw std::invalid_argument("VexaPluginFramework::ParamRenderer: not a scalar parameter");
  return *scalar;
}

void ParamRenderer::SetHostValue(int32_t id, double value) {
  ScalarParam& p = GetScalarParam(id);
  p.SetStoredValue(value);
  if (p.IsAttached()) p.SetLiveValue(value);
}

double ParamRenderer::GetValue(int32_t id) {
  ScalarParam& p = GetScalarParam(id);
  return p.IsAttached() ? p.GetLiveValue() : p.GetStoredValue();
}

void ParamRenderer::SetValueBytes(int32_t id, const void* data, int32_t length) {
  fParams->GetParam(id).SetValueBytes(data, length);
}

void ParamRenderer::GetValueBytes(ByteBlock& out, int32_t id) {
  std::vector<uint8_t> bytes;
  fParams->GetParam(id).GetValueBytes(bytes);
  out = ByteBlock(bytes.data(), int32_t(bytes.size()));
}

void* ParamRenderer::ForwardToParam(void* out, int32_t id, void* argument, int32_t count) {
  return fParams->GetParam(id).Forward(out, argument, count);
}

void ParamRenderer::RestoreState(ByteStream& stream) {
  std::unique_ptr<PresetReader> reader = fPlugin.NewPresetReader();
  ParamStoreMgr store;
  fPlugin.GetPresetFormat().ReadFromStream(*reader, stream, store);

  // All or nothing: a value that a parameter refuses puts back the ones already applied.
  std::vector<std::pair<ParamInterface*, std::vector<uint8_t>>> before;
  for (auto it = store.Begin(); it != store.End(); ++it) {
    if (ParamInterface* target = fParams->Find((*it)->GetId())) {
      before.emplace_back(target, std::vector<uint8_t>());
      target->GetValueBytes(before.back().second);
    }
  }
  try {
    fParams->ApplyStore(store);
  } catch (...) {
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
      try {
        it->first->SetValueBytes(it->second.data(), int32_t(it->second.size()));
      } catch (...) {
      }
    }
    throw;
  }
}

}  // namespace VexaPluginFramework

#include "nonscalar/NonscalarParam.h"

#include <stdexcept>

#include "core/bytes/ByteBlock.h"
#include "core/util/ErrorHelpers.h"

namespace VexaPluginFramework {

NonscalarParamDef::NonscalarParamDef(int32_t id, WideString name, uint32_t flags)
    : ParamDef(id, std::move(name), flags, -1) {}

void NonscalarParam::SetValueBytes(const void* bytes, int32_t length) {
  if (length < 0 || (length > 0 && !bytes))
    throw std::invalid_argument("VexaPluginFramework::NonscalarParam::SetValueBytes");
  const auto* first = static_cast<const uint8_t*>(bytes);
  fStored.assign(first, first + length);
  // The stored bytes stay replaced when the kernel cannot take them.
  if (IsAttached()) PushToKernel(fStored.data(), length);
}

void NonscalarParam::GetValueBytes(std::vector<uint8_t>& out) const {
  if (IsAttached())
    ReadFromKernel(out);
  else
    out = fStored;
}

void NonscalarParamProxy::Fetch(std::vector<uint8_t>& out) const {
  ThrowIfNull(fHost);
  ByteBlock block;
  fHost->GetValueBytes(block, GetId());
  out.assign(block.Data(), block.Data() + block.Size());
}

void NonscalarParamProxy::Send(const void* bytes, int32_t length, ParamProxyListener* sender) {
  ThrowIfNull(fHost);
  fHost->SetValueBytes(GetId(), bytes, length);
  NotifyValueChanged(sender);
}

}  // namespace VexaPluginFramework

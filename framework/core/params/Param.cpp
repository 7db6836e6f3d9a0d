#include "core/params/Param.h"

#include "core/bytes/BytesMarshaller.h"
#include "core/kernel/KernelToRendererInterface.h"
#include "core/params/ParamDef.h"
#include "core/util/ErrorHelpers.h"

namespace VexaPluginFramework {

Param::Param(KernelToRendererInterface* owner, Kernel* kernel) : fOwner(owner), fKernel(kernel) {}

ScalarParam::ScalarParam(KernelToRendererInterface* owner, Kernel* kernel,
                         const ScalarParamDef* def)
    : Param(owner, kernel), fDef(def), fValue(def->GetDefault()) {}

int32_t ScalarParam::GetId() const { return fDef->GetId(); }
const ParamDef* ScalarParam::GetParamDef() const { return fDef; }

void ScalarParam::SetValueBytes(const void* bytes, int32_t length) {
  double value = 0;
  ByteMarshal::MarshalFromBytes(bytes, length,
                                [&](ByteMarshal::BytesMarshaller& m) { m.Marshal(value); });
  fValue = value;
  if (fAttached) SetLiveValue(value);
}

void ScalarParam::GetValueBytes(std::vector<uint8_t>& out) const {
  double value = fAttached ? GetLiveValue() : fValue;
  out.resize(8);
  ByteMarshal::ExternalWritableByteBuffer buffer(out.data(), 8);
  ByteMarshal::BytesWriter writer(&buffer);
  writer.Marshal(value);
}

double AutoScalarParam::GetLiveValue() const {
  ThrowIfNull(fOwner);
  return fOwner->GetCurrentRampValue(GetId());
}

void AutoScalarParam::SetLiveValue(double value) {
  ThrowIfNull(fOwner);
  fOwner->SetValueFromKernel(GetId(), value);
}

double NonautoScalarParam::GetLiveValue() const {
  const ScalarKernelManipulatorBase* m = fDef->GetManipulator();
  return m ? m->GetValue(fKernel) : fValue;
}

void NonautoScalarParam::SetLiveValue(double value) {
  if (const ScalarKernelManipulatorBase* m = fDef->GetManipulator()) m->SetValue(fKernel, value);
  if (fOwner) fOwner->ForwardToEditor0(GetId(), value);
}

}  // namespace VexaPluginFramework

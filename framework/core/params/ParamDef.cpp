#include "core/params/ParamDef.h"

#include <cmath>
#include <cstring>

#include "core/params/Param.h"
#include "core/params/ParamProxy.h"

namespace VexaPluginFramework {

ParamDef::ParamDef(int32_t id, WideString name, uint32_t flags, int32_t hostDataType)
    : fId(id), fName(std::move(name)), fFlags(flags), fHostDataType(hostDataType) {}

ParamDef::~ParamDef() = default;

bool ParamDef::BytesEqual(const void* a, int32_t aLength, const void* b, int32_t bLength) const {
  if (aLength != bLength) return false;
  if (aLength <= 0) return true;
  return std::memcmp(a, b, size_t(aLength)) == 0;
}

bool ParamDef::ValuesEqual(double a, double b) const { return a == b; }

void ParamDef::GetValueTextWithUnit(double value, WideString& text) const {
  WideString unit;
  GetValueText(value, text, unit);
  if (!unit.empty()) {
    text += u' ';
    text += unit;
  }
}

void ParamDef::GetValueText(double, WideString& text, WideString& unit) const {
  text.clear();
  unit.clear();
}

void ParamDef::GetPlainValueText(double, WideString& text, WideString& unit) const {
  text.clear();
  unit.clear();
}

void ParamDef::ValueFromText(std::optional<double>& value, const WideString&) const {
  value.reset();
}

ScalarParamDef::ScalarParamDef(int32_t id, WideString name, uint32_t flags,
                               std::shared_ptr<const ValueDescriptor> descriptor, double minimum,
                               double maximum, double defaultValue,
                               std::unique_ptr<ScalarKernelManipulatorBase> manipulator,
                               int32_t hostDataType)
    : ParamDef(id, std::move(name), flags, hostDataType),
      fMin(minimum),
      fMax(maximum),
      fDefault(defaultValue),
      fDescriptor(std::move(descriptor)),
      fManipulator(std::move(manipulator)) {}

ScalarParamDef::~ScalarParamDef() = default;

std::unique_ptr<Param> ScalarParamDef::NewParam(KernelToRendererInterface* owner,
                                                Kernel* kernel) const {
  if (IsAuto()) return std::make_unique<AutoScalarParam>(owner, kernel, this);
  return std::make_unique<NonautoScalarParam>(owner, kernel, this);
}

std::unique_ptr<ParamProxy> ScalarParamDef::NewProxy(EditorToHostInterface* host) const {
  return std::make_unique<ScalarParamProxy>(host, this);
}

void ScalarParamDef::GetValueText(double value, WideString& text, WideString& unit) const {
  text.clear();
  unit.clear();
  if (fDescriptor) fDescriptor->GetTextAndUnit(float(value), text, unit);
}

void ScalarParamDef::GetPlainValueText(double value, WideString& text, WideString& unit) const {
  text.clear();
  unit.clear();
  if (fDescriptor) fDescriptor->GetSingleText(float(value), text, unit);
}

void ScalarParamDef::ValueFromText(std::optional<double>& value, const WideString& text) const {
  value.reset();
  if (!fDescriptor) return;
  std::optional<float> parsed;
  fDescriptor->ValueFromText(parsed, text);
  if (parsed) value = double(*parsed);
}

double ScalarParamDef::ValueFromBytes(const void* eightBytes) const {
  double value;
  std::memcpy(&value, eightBytes, 8);
  return value;
}

void ScalarParamDef::ValueToBytes(std::vector<uint8_t>& out, double value) const {
  out.resize(8);
  std::memcpy(out.data(), &value, 8);
}

std::unique_ptr<ScalarParamDef> NewScalarParamDef(int32_t id, WideString name, uint32_t flags,
                                                  std::shared_ptr<const ValueDescriptor> descriptor,
                                                  double minimum, double maximum,
                                                  double defaultValue, int32_t hostDataType) {
  return std::make_unique<ScalarParamDef>(id, std::move(name), flags | kParamAutoMask,
                                          std::move(descriptor), minimum, maximum, defaultValue,
                                          nullptr, hostDataType);
}

}  // namespace VexaPluginFramework

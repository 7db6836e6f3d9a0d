#include "qz7/parameters/ParameterDef.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/bytes/BytesMarshaller.h"
#include "host/VexaAudioSystem.h"
#include "qz7/parameters/Parameter.h"

namespace qz7 {

void ValueDescriptor::GetTextAndUnitFor(float value, const KernelContext& context, WideString& text,
                                        WideString& unit) const {
  text = ValueToTextFor(value, context);
  unit.clear();
}

void ValueDescriptor::GetTextAndUnit(float value, WideString& text, WideString& unit) const {
  text = ValueToText(value);
  unit.clear();
}

void ValueDescriptor::GetNumericTextFor(float value, const KernelContext& context, WideString& text,
                                        WideString& unit) const {
  GetTextAndUnitFor(value, context, text, unit);
}

void ValueDescriptor::GetNumericText(float value, WideString& text, WideString& unit) const {
  GetTextAndUnit(value, text, unit);
}

void ParameterDef::GetTextAndUnitFor(float, const KernelContext&, WideString& text,
                                     WideString& unit) const {
  text.clear();
  unit.clear();
}

void ParameterDef::GetTextAndUnit(float, WideString& text, WideString& unit) const {
  text.clear();
  unit.clear();
}

void ParameterDef::GetNumericTextFor(float, const KernelContext&, WideString& text,
                                     WideString& unit) const {
  text.clear();
  unit.clear();
}

void ParameterDef::GetNumericText(float, WideString& text, WideString& unit) const {
  text.clear();
  unit.clear();
}

namespace {
WideString JoinTextAndUnit(const WideString& text, const WideString& unit) {
  if (text.empty() || unit.empty()) return text;
  return text + u" " + unit;
}
}  // namespace

WideString ParameterDef::FormatValueWithUnit(float value) const {
  WideString text, unit;
  GetTextAndUnit(value, text, unit);
  return JoinTextAndUnit(text, unit);
}

WideString ParameterDef::FormatValueWithUnit(float value, const KernelContext& context) const {
  WideString text, unit;
  GetTextAndUnitFor(value, context, text, unit);
  return JoinTextAndUnit(text, unit);
}

template <typename T>
T TypedParameterDef<T>::Clamp(T value) const {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value)) return fMax;
  }
  if (value < fMin) return fMin;
  if (value > fMax) return fMax;
  return value;
}

template <typename T>
T TypedParameterDef<T>::FromDouble(double x) const {
  if constexpr (std::is_same_v<T, bool>) {
    return x != 0.0;
  } else if constexpr (std::is_integral_v<T>) {
    // Truncation of a value outside int32 is undefined: the range bounds it first.
    if (std::isnan(x) || x >= static_cast<double>(fMax)) return fMax;
    if (x <= static_cast<double>(fMin)) return fMin;
    return static_cast<T>(x);
  } else {
    return static_cast<T>(x);
  }
}

template <typename T>
void TypedParameterDef<T>::ResetToDefault(KernelContext& context) {
  BeginOverride(fDefault, context);
  EndOverride(context);
}

template <typename T>
void TypedParameterDef<T>::RestoreValue(ByteMarshal::BytesReader& reader, KernelContext& context) {
  T value{};
  if constexpr (std::is_same_v<T, bool>) {
    uint8_t byte = 0;  // any non-zero byte is true; never a bool with another bit pattern
    reader.Marshal(byte);
    value = byte != 0;
  } else {
    reader.Marshal(value);
  }
  // A plain definition's begin is its write and its end does nothing.
  BeginOverride(Clamp(value), context);
  EndOverride(context);
}

template <typename T>
void TypedParameterDef<T>::SaveValue(ByteMarshal::BytesWriter& writer, KernelContext& context) {
  T value = Clamp(ReadValue(context));
  writer.Marshal(value);
}

template <typename T>
void TypedParameterDef<T>::SetValueBytes(const void* bytes, int32_t size, KernelContext& context) {
  if (bytes == nullptr || size != GetValueSize())
    throw std::invalid_argument("parameter value size");
  T value{};
  if constexpr (std::is_same_v<T, bool>) {
    value = *static_cast<const uint8_t*>(bytes) != 0;
  } else {
    std::memcpy(&value, bytes, sizeof value);
  }
  WriteValue(Clamp(value), context);
}

template <typename T>
ByteBlock TypedParameterDef<T>::GetValueBytes(KernelContext& context) {
  const T value = Clamp(ReadValue(context));
  ByteBlock block(GetValueSize());
  if constexpr (std::is_same_v<T, bool>) {
    block.Data()[0] = value ? 1 : 0;
  } else {
    std::memcpy(block.Data(), &value, sizeof value);
  }
  return block;
}

template <typename T>
std::unique_ptr<ScalarParameter> TypedParameterDef<T>::CreateParameter(KernelContext& context) {
  return std::make_unique<TypedParameter<T>>(*this, context);
}

template <typename T>
bool TypedParameterDef<T>::ValuesEqual(const void* a, const void* b) const {
  if constexpr (std::is_same_v<T, bool>) {
    return (*static_cast<const uint8_t*>(a) != 0) == (*static_cast<const uint8_t*>(b) != 0);
  } else {
    return std::memcmp(a, b, sizeof(T)) == 0;
  }
}

template <typename T>
void PublicTypedParameterDef<T>::GetTextAndUnitFor(float value, const KernelContext& context,
                                                   WideString& text, WideString& unit) const {
  fDescriptor->GetTextAndUnitFor(value, context, text, unit);
}

template <typename T>
void PublicTypedParameterDef<T>::GetTextAndUnit(float value, WideString& text,
                                                WideString& unit) const {
  fDescriptor->GetTextAndUnit(value, text, unit);
}

template <typename T>
void PublicTypedParameterDef<T>::GetNumericTextFor(float value, const KernelContext& context,
                                                   WideString& text, WideString& unit) const {
  fDescriptor->GetNumericTextFor(value, context, text, unit);
}

template <typename T>
void PublicTypedParameterDef<T>::GetNumericText(float value, WideString& text,
                                                WideString& unit) const {
  fDescriptor->GetNumericText(value, text, unit);
}

template <typename T>
void PublicTypedParameterDef<T>::WriteDisplayData(int32_t& out) const {
  fDescriptor->WriteDisplayData(out);
}

template <typename T>
WideString PublicTypedParameterDef<T>::ValueToTextFor(float value,
                                                      const KernelContext& context) const {
  return fDescriptor->ValueToTextFor(value, context);
}

template <typename T>
WideString PublicTypedParameterDef<T>::ValueToText(float value) const {
  return fDescriptor->ValueToText(value);
}

template <typename T>
void TypedAutomationParameterDef<T>::EndOverride(KernelContext& context) {
  int32_t& depth = context.OverrideDepth(this->GetID());
  if (--depth <= 0) {
    depth = 0;
    ZunEffectRampSet_SetOverride(context.GetRampSet(), this->GetID(), false);
  }
}

template <typename T>
bool TypedAutomationParameterDef<T>::IsOverridden(KernelContext& context) const {
  return ZunEffectRampSet_IsOverridden(context.GetRampSet(), this->GetID());
}

template <typename T>
void TypedAutomationParameterDef<T>::BeginOverride(T value, KernelContext& context) {
  int32_t& depth = context.OverrideDepth(this->GetID());
  if (depth == 0) ZunEffectRampSet_SetOverride(context.GetRampSet(), this->GetID(), true);
  ZunEffectRampSet_SetOverrideValue(context.GetRampSet(), this->GetID(), static_cast<float>(value));
  ++depth;
}

template <typename T>
T TypedAutomationParameterDef<T>::ReadValue(KernelContext& context) {
  const float ramp = ZunEffectRampSet_GetCurrentRampValue(context.GetRampSet(), this->GetID());
  return this->Clamp(this->FromDouble(ramp));
}

template <typename T>
void TypedAutomationParameterDef<T>::WriteValue(T value, KernelContext& context) {
  if (context.OverrideDepth(this->GetID()) > 0)
    ZunEffectRampSet_SetOverrideValue(context.GetRampSet(), this->GetID(),
                                      static_cast<float>(value));
}

template class TypedParameterDef<bool>;
template class TypedParameterDef<int32_t>;
template class TypedParameterDef<float>;
template class PublicTypedParameterDef<bool>;
template class PublicTypedParameterDef<int32_t>;
template class PublicTypedParameterDef<float>;
template class TypedAutomationParameterDef<bool>;
template class TypedAutomationParameterDef<int32_t>;
template class TypedAutomationParameterDef<float>;

}  // namespace qz7

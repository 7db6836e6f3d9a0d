#include "PropertyInfo.h"

#include <cmath>

namespace VEXA_QXR_Lumora {

namespace {

constexpr double kTwo31 = 2147483648.0;

// Rounds halves away from zero and saturates to the int32 range.
int32_t GridCode(double x) {
  const double r = std::round(x);
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -kTwo31) return INT32_MIN;
  return static_cast<int32_t>(r);
}

}  // namespace

PropertyInfo::PropertyInfo(PropertyID id, int32_t storageFlags,
                           std::unique_ptr<PropertyDescriptor> name)
    : fName(std::move(name)), fID(id), fStorageFlags(storageFlags) {}

void PropertyInfo::GetName(WideString& name) const {
  if (fName)
    fName->GetName(name);
  else
    name.clear();
}

ScalarPropertyInfo::ScalarPropertyInfo(PropertyID id, int32_t storageFlags, int32_t valueKind,
                                       float minimum, float maximum, float defaultValue,
                                       std::unique_ptr<PropertyIncrementer> incrementer,
                                       std::unique_ptr<PropertyDescriptor> name,
                                       std::unique_ptr<PropertyValueDescriptor> valueDescriptor)
    : PropertyInfo(id, storageFlags, std::move(name)),
      fValueDescriptor(std::move(valueDescriptor)),
      fIncrementer(std::move(incrementer)),
      fMin(minimum),
      fMax(maximum),
      fDefault(defaultValue),
      fValueKind(valueKind) {
  fStep = (maximum - minimum) / 10000000.0f;
  fScale = float((double(maximum) - double(minimum)) / 4294967295.0);
  fInverseScale = 1.0f / fScale;
  fBipolar = minimum < 0 && maximum > 0;
  if (maximum <= 0)
    fZeroCode = INT32_MAX;
  else if (minimum >= 0)
    fZeroCode = INT32_MIN;
  else
    fZeroCode = GridCode((0.0 - double(minimum)) * double(fInverseScale) - kTwo31);
}

ScalarPropertyInfo::~ScalarPropertyInfo() {
  fValueDescriptor.reset();
  fIncrementer.reset();
}

float ScalarPropertyInfo::Quantize(float value) const {
  if (std::isnan(value)) return fMax;
  if (fValueKind == kContinuous) {
    if (fBipolar && value == 0) return 0;
    int32_t code;
    if (value >= fMax)
      code = INT32_MAX;
    else if (value <= fMin)
      code = INT32_MIN;
    else
      code = GridCode(double(value - fMin) * double(fInverseScale) - kTwo31);
    if (fBipolar && code == fZeroCode) return 0;
    value = float((double(code) + kTwo31) * double(fScale) + double(fMin));
  } else {
    value = std::round(value) + 0.0f;  // no negative zero
  }
  if (fMin > value) return fMin;
  if (fMax >= value) return value;
  return fMax;
}

bool ScalarPropertyInfo::QuantizeChange(float& value, float previous) const {
  value = Quantize(value);
  if (fValueKind == kContinuous && value != fMin && value != fMax)
    return std::fabs(value - previous) > fStep;
  return value != previous;
}

}  // namespace VEXA_QXR_Lumora

#pragma once
// Settings whose value lives in a kernel member: the parameter reads it back through a getter
// and writes it through a setter of the product's kernel class.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

#include "core/kernel/Kernel.h"
#include "core/params/ParamDef.h"

namespace VexaPluginFramework {

// A parameter value as a kernel member of type V: integers truncated towards zero and held in
// their type's range (NaN gives 0), so that no host or preset value converts out of range.
template <typename V>
V KernelValueFrom(double value) {
  if constexpr (std::is_same_v<V, bool>) {
    return value != 0.0;
  } else if constexpr (std::is_integral_v<V>) {
    if (!(value == value)) return V(0);
    if (value <= double(std::numeric_limits<V>::min())) return std::numeric_limits<V>::min();
    if (value >= double(std::numeric_limits<V>::max())) return std::numeric_limits<V>::max();
    return static_cast<V>(value);
  } else {
    return static_cast<V>(value);
  }
}

template <class K, typename V>
class ScalarKernelManipulator final : public ScalarKernelManipulatorBase {
 public:
  using Getter = V (K::*)() const;
  using Setter = void (K::*)(V);
  ScalarKernelManipulator(Getter getter, Setter setter) : fGetter(getter), fSetter(setter) {}

  double GetValue(Kernel* kernel) const override {
    K* k = dynamic_cast<K*>(kernel);
    return k ? static_cast<double>((k->*fGetter)()) : 0.0;
  }
  void SetValue(Kernel* kernel, double value) const override {
    if (K* k = dynamic_cast<K*>(kernel)) (k->*fSetter)(KernelValueFrom<V>(value));
  }

 private:
  Getter fGetter;
  Setter fSetter;
};

// A scalar bound to a kernel member: takes the manipulator (the caller's pointer is empty
// afterwards) and the flags given OR 0x39; unlike NewScalarParamDef it adds no ramp bit, so
// the setting is read and written through the manipulator.
std::unique_ptr<ScalarParamDef> NewBoundScalarParamDef(
    int32_t id, WideString name, uint32_t flags, std::shared_ptr<const ValueDescriptor> descriptor,
    double minimum, double maximum, double defaultValue,
    std::unique_ptr<ScalarKernelManipulatorBase> manipulator, int32_t hostDataType = -1);

}  // namespace VexaPluginFramework

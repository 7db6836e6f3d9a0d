#include "qz7/parameters/PropertyParameters.h"

#include <cmath>
#include <limits>

#include "qz7/patches/SoundDefGlue.h"

namespace qz7 {

using VEXA_QXR_Lumora::IParameter;

namespace {

// A float to int32 by truncation; a NaN or a value outside int32 saturates.
int32_t TruncateToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// Holds one reference to the property while it lives.
class LumoraValueDescriptor final : public ValueDescriptor {
 public:
  explicit LumoraValueDescriptor(IParameter* property) : fProperty(property) {
    fProperty->AddRef();
  }
  ~LumoraValueDescriptor() override { fProperty->Release(); }
  LumoraValueDescriptor(const LumoraValueDescriptor&) = delete;
  LumoraValueDescriptor& operator=(const LumoraValueDescriptor&) = delete;

  WideString ValueToTextFor(float value, const KernelContext& context) const override {
    WideString text, unit;
    GetTextAndUnitFor(value, context, text, unit);
    return Join(text, unit);
  }
  WideString ValueToText(float value) const override {
    WideString text, unit;
    GetTextAndUnit(value, text, unit);
    return Join(text, unit);
  }
  void GetTextAndUnitFor(float value, const KernelContext& context, WideString& text,
                         WideString& unit) const override {
    fProperty->GetValueTextFor(value, context.GetSoundContext(), text, unit);
  }
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override {
    fProperty->GetValueText(value, text, unit);
  }
  void GetNumericTextFor(float value, const KernelContext& context, WideString& text,
                         WideString& unit) const override {
    fProperty->GetNumericTextFor(value, context.GetSoundContext(), text, unit);
  }
  void GetNumericText(float value, WideString& text, WideString& unit) const override {
    fProperty->GetNumericText(value, text, unit);
  }

 private:
  static WideString Join(const WideString& text, const WideString& unit) {
    return unit.empty() ? text : text + u" " + unit;
  }

  IParameter* fProperty;
};

template <typename T>
class LumoraKernelManipulator final : public KernelManipulator<T> {
 public:
  explicit LumoraKernelManipulator(int32_t id) : fID(id) {}
  T Get(const KernelContext& context) const override {
    const float value = context.GetOverride(fID);
    if constexpr (std::is_same_v<T, int32_t>)
      return TruncateToInt(value);
    else
      return value;
  }
  void Set(KernelContext& context, T value) override {
    context.SetOverride(fID, static_cast<float>(value));
  }

 private:
  int32_t fID;
};

// Releases the caller's reference when the maker leaves.
struct ReleaseOnExit {
  IParameter* property;
  ~ReleaseOnExit() { property->Release(); }
};

template <typename T>
std::unique_ptr<ParameterDef> MakeDef(IParameter* property, bool automated) {
  const int32_t id = property->GetID();
  WideString name;
  property->GetName(name);
  const int32_t kind = property->GetValueKind();
  const int32_t unitCode = std::is_same_v<T, float> ? 12 : 0;
  // The host reads bit 0 as "stepped" and 5 as "a name per value": a continuous (float)
  // property sets neither, or hosts offer it whole numbers only.
  const int32_t flags = kind == 0 ? 5 : kind == 1 ? 1 : 0;
  T minimum, maximum, dflt;
  if constexpr (std::is_same_v<T, float>) {
    minimum = property->GetMin();
    maximum = property->GetMax();
    dflt = property->GetDefault();
  } else {
    minimum = TruncateToInt(property->GetMin());
    maximum = TruncateToInt(property->GetMax());
    dflt = TruncateToInt(property->GetDefault());
  }
  auto descriptor = std::make_unique<LumoraValueDescriptor>(property);
  if (automated)
    return std::make_unique<TypedAutomationParameterDef<T>>(
        id, std::move(name), minimum, maximum, dflt, std::move(descriptor), unitCode, flags);
  return std::make_unique<PublicNonAutoTypedParameterDef<T>>(
      id, std::move(name), minimum, maximum, dflt, std::move(descriptor), unitCode, flags,
      std::make_unique<LumoraKernelManipulator<T>>(id));
}

std::unique_ptr<ParameterDef> MakeFromProperty(IParameter* property, bool automated) {
  ReleaseOnExit release{property};
  if (property->GetValueKind() == 2) return MakeDef<float>(property, automated);
  return MakeDef<int32_t>(property, automated);
}

}  // namespace

std::unique_ptr<ParameterDef> MakeAutomationParameterDef(IParameter* property) {
  return MakeFromProperty(property, true);
}

std::unique_ptr<ParameterDef> MakeKernelParameterDef(IParameter* property) {
  return MakeFromProperty(property, false);
}

}  // namespace qz7

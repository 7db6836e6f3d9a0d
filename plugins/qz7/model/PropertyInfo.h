#pragma once
// What the model knows of one property of a sound: its identifier, display name and how patch
// documents treat it (PropertyInfo), and for a scalar its range, default, value grid, stepping
// and value text (ScalarPropertyInfo). Entries are made by the definition's builders and are
// read-only afterwards, so every thread may read them without a lock.
#include <cstdint>
#include <memory>

#include "PropertyDescriptors.h"
#include "PropertyID.h"
#include "PropertyValueDescriptor.h"

namespace VEXA_QXR_Lumora {

class PropertyInfo;
class ScalarPropertyInfo;

class PropertyEntity {
 public:
  virtual ~PropertyEntity() = default;
  virtual PropertyID GetID() const = 0;
  virtual void GetName(WideString& name) const = 0;
  virtual PropertyInfo* AsPropertyInfo() { return nullptr; }
  virtual const PropertyInfo* AsPropertyInfo() const { return nullptr; }
  virtual ScalarPropertyInfo* AsScalarPropertyInfo() { return nullptr; }
  virtual const ScalarPropertyInfo* AsScalarPropertyInfo() const { return nullptr; }
};

class PropertyInfo : public PropertyEntity {
 public:
  // Storage flags: 1 read from patch documents only, 2 written only, 3 both.
  PropertyInfo(PropertyID id, int32_t storageFlags, std::unique_ptr<PropertyDescriptor> name);

  PropertyID GetID() const override { return fID; }
  void GetName(WideString& name) const override;
  PropertyInfo* AsPropertyInfo() override { return this; }
  const PropertyInfo* AsPropertyInfo() const override { return this; }

  int32_t GetStorageFlags() const { return fStorageFlags; }
  bool IsRead() const { return fStorageFlags == 1 || fStorageFlags == 3; }
  bool IsWritten() const { return fStorageFlags == 2 || fStorageFlags == 3; }

 private:
  std::unique_ptr<PropertyDescriptor> fName;
  PropertyID fID;
  int32_t fStorageFlags;
};

// A property whose value is a wide string, with the value a fresh sound has.
class StringPropertyInfo : public PropertyInfo {
 public:
  StringPropertyInfo(PropertyID id, int32_t storageFlags, std::unique_ptr<PropertyDescriptor> name,
                     WideString defaultValue)
      : PropertyInfo(id, storageFlags, std::move(name)), fDefault(std::move(defaultValue)) {}
  const WideString& GetDefault() const { return fDefault; }

 private:
  WideString fDefault;
};

// Value kind 2 is continuous: values live on a grid of 2^32 points from minimum to maximum
// (stored as a signed 32-bit code, minimum at -2^31), and when the range spans zero a value
// within half a grid step of 0 snaps to exactly 0. Any other kind is stepped: whole numbers.
class ScalarPropertyInfo : public PropertyInfo {
 public:
  static constexpr int32_t kContinuous = 2;

  ScalarPropertyInfo(PropertyID id, int32_t storageFlags, int32_t valueKind, float minimum,
                     float maximum, float defaultValue,
                     std::unique_ptr<PropertyIncrementer> incrementer,
                     std::unique_ptr<PropertyDescriptor> name,
                     std::unique_ptr<PropertyValueDescriptor> valueDescriptor);
  ~ScalarPropertyInfo() override;

  ScalarPropertyInfo* AsScalarPropertyInfo() override { return this; }
  const ScalarPropertyInfo* AsScalarPropertyInfo() const override { return this; }

  float GetMin() const { return fMin; }
  float GetMax() const { return fMax; }
  float GetDefault() const { return fDefault; }
  int32_t GetValueKind() const { return fValueKind; }
  const PropertyValueDescriptor* GetValueDescriptor() const { return fValueDescriptor.get(); }
  const PropertyIncrementer* GetIncrementer() const { return fIncrementer.get(); }

  float GetStep() const { return fStep; }            // the smallest change worth applying
  float GetScale() const { return fScale; }          // one grid step
  int32_t GetZeroCode() const { return fZeroCode; }  // the grid code of 0
  bool IsBipolar() const { return fBipolar; }

  // The value on the grid (or rounded to a whole number), then limited to the range; a NaN
  // gives the maximum.
  float Quantize(float value) const;
  // Quantizes value in place and tells whether it differs from previous by more than the step
  // (exactly, at the ends of the range and for stepped properties).
  bool QuantizeChange(float& value, float previous) const;

 private:
  std::unique_ptr<PropertyValueDescriptor> fValueDescriptor;
  std::unique_ptr<PropertyIncrementer> fIncrementer;
  float fMin;
  float fMax;
  float fDefault;
  int32_t fValueKind;
  float fStep;
  float fScale;
  float fInverseScale;
  int32_t fZeroCode;
  bool fBipolar;
};

}  // namespace VEXA_QXR_Lumora

#pragma once
// Parameter definitions: made once per plug-in class and shared by its effect instances. A
// definition holds no value; it reads and writes one through an instance's kernel context,
// either in the kernel (through a manipulator) or in the host's automation ramps.
#include <cstdint>
#include <memory>
#include <utility>

#include "core/bytes/ByteBlock.h"
#include "qz7/parameters/KernelContext.h"
#include "win/WideString.h"

namespace ByteMarshal {
class BytesReader;
class BytesWriter;
}  // namespace ByteMarshal

namespace qz7 {

class ScalarParameter;

// The text side of a public definition.
class ValueDescriptor {
 public:
  virtual ~ValueDescriptor() = default;
  virtual WideString ValueToTextFor(float value, const KernelContext& context) const {
    (void)context;
    return ValueToText(value);
  }
  virtual WideString ValueToText(float value) const = 0;
  // Value text and unit text apart: with and without the context, then the numeric forms.
  virtual void GetTextAndUnitFor(float value, const KernelContext& context, WideString& text,
                                 WideString& unit) const;
  virtual void GetTextAndUnit(float value, WideString& text, WideString& unit) const;
  virtual void GetNumericTextFor(float value, const KernelContext& context, WideString& text,
                                 WideString& unit) const;
  virtual void GetNumericText(float value, WideString& text, WideString& unit) const;
  virtual void WriteDisplayData(int32_t& out) const { out = 0; }
};

template <typename T>
class KernelManipulator {
 public:
  virtual ~KernelManipulator() = default;
  virtual T Get(const KernelContext& context) const = 0;
  virtual void Set(KernelContext& context, T value) = 0;
  virtual void Set2(KernelContext& context, T value) { Set(context, value); }
};

class ParameterDef {
 public:
  ParameterDef(int32_t id, WideString name) : fID(id), fName(std::move(name)) {}
  virtual ~ParameterDef() = default;
  ParameterDef(const ParameterDef&) = delete;
  ParameterDef& operator=(const ParameterDef&) = delete;

  int32_t GetID() const { return fID; }
  // The registry stores the identifier it mapped this definition to.
  void SetID(int32_t id) { fID = id; }

  virtual const WideString& GetName() const { return fName; }
  virtual bool UsesDeferredEditEnd() const { return false; }
  virtual bool IsInternal() const { return false; }
  virtual bool IsPublic() const { return false; }
  virtual void EndOverride(KernelContext& context) { (void)context; }
  virtual bool IsOverridden(KernelContext& context) const {
    (void)context;
    return true;
  }
  virtual bool IsRetired() const { return false; }
  virtual int32_t GetValueSize() const = 0;
  virtual int32_t GetHostTypeCode() const = 0;
  virtual int32_t GetHostFlags() const = 0;
  virtual void ResetToDefault(KernelContext& context) = 0;
  virtual void RestoreValue(ByteMarshal::BytesReader& reader, KernelContext& context) = 0;
  virtual void SaveValue(ByteMarshal::BytesWriter& writer, KernelContext& context) = 0;
  // `size` must be the value size; anything else throws std::invalid_argument.
  virtual void SetValueBytes(const void* bytes, int32_t size, KernelContext& context) = 0;
  virtual ByteBlock GetValueBytes(KernelContext& context) = 0;
  virtual std::unique_ptr<ScalarParameter> CreateParameter(KernelContext& context) = 0;
  virtual double GetMinimumAsDouble() const { return 0.0; }
  virtual double GetDefaultAsDouble() const { return 0.0; }
  virtual double GetDefaultAsDouble2() const { return 0.0; }
  virtual double GetMaximumAsDouble() const { return 0.0; }
  virtual float GetValueAsFloat(KernelContext& context) {
    (void)context;
    return 0.0f;
  }
  virtual double GetValueAsDouble(KernelContext& context) {
    (void)context;
    return 0.0;
  }
  virtual void WriteValueFromDouble(double x, KernelContext& context) {
    (void)x;
    (void)context;
  }
  virtual void GetTextAndUnitFor(float value, const KernelContext& context, WideString& text,
                                 WideString& unit) const;
  virtual void GetTextAndUnit(float value, WideString& text, WideString& unit) const;
  virtual void GetNumericTextFor(float value, const KernelContext& context, WideString& text,
                                 WideString& unit) const;
  virtual void GetNumericText(float value, WideString& text, WideString& unit) const;
  virtual void WriteDisplayData(int32_t& out) const { out = 0; }
  virtual bool ValuesEqual(const void* a, const void* b) const {
    (void)a;
    (void)b;
    return false;
  }
  // A NaN equals nothing, itself included.
  virtual bool FloatsEqual(float a, float b) const { return a == b; }
  virtual void WriteValueFromFloat(float x, KernelContext& context) {
    (void)x;
    (void)context;
  }

  // "text unit" when both are non-empty, else the value text alone.
  WideString FormatValueWithUnit(float value) const;
  WideString FormatValueWithUnit(float value, const KernelContext& context) const;

 private:
  int32_t fID;
  WideString fName;
};

class ScalarParameterDef : public ParameterDef {
 public:
  using ParameterDef::ParameterDef;
};

// T is bool, int32_t or float.
template <typename T>
class TypedParameterDef : public ScalarParameterDef {
 public:
  TypedParameterDef(int32_t id, WideString name, T minimum, T maximum, T dflt)
      : ScalarParameterDef(id, std::move(name)), fMin(minimum), fMax(maximum), fDefault(dflt) {}

  int32_t GetValueSize() const override { return sizeof(T) == 1 ? 1 : 4; }
  int32_t GetHostTypeCode() const override { return 0; }
  int32_t GetHostFlags() const override { return 4; }
  void ResetToDefault(KernelContext& context) override;
  void RestoreValue(ByteMarshal::BytesReader& reader, KernelContext& context) override;
  void SaveValue(ByteMarshal::BytesWriter& writer, KernelContext& context) override;
  void SetValueBytes(const void* bytes, int32_t size, KernelContext& context) override;
  ByteBlock GetValueBytes(KernelContext& context) override;
  std::unique_ptr<ScalarParameter> CreateParameter(KernelContext& context) override;
  double GetMinimumAsDouble() const override { return static_cast<double>(fMin); }
  double GetDefaultAsDouble() const override { return static_cast<double>(fDefault); }
  double GetDefaultAsDouble2() const override { return static_cast<double>(fDefault); }
  double GetMaximumAsDouble() const override { return static_cast<double>(fMax); }
  float GetValueAsFloat(KernelContext& context) override {
    return static_cast<float>(ReadValue(context));
  }
  double GetValueAsDouble(KernelContext& context) override {
    return static_cast<double>(ReadValue(context));
  }
  void WriteValueFromDouble(double x, KernelContext& context) override {
    WriteValue(FromDouble(x), context);
  }
  bool ValuesEqual(const void* a, const void* b) const override;
  void WriteValueFromFloat(float x, KernelContext& context) override {
    WriteValue(FromDouble(x), context);
  }

  // A write that may open an override (automated definitions) or simply stores.
  virtual void BeginOverride(T value, KernelContext& context) { WriteValue(value, context); }
  virtual T ReadValue(KernelContext& context) = 0;
  // Stores the value (automated definitions: only inside an override).
  virtual void WriteValue(T value, KernelContext& context) = 0;
  virtual T GetMinimum() const { return fMin; }
  virtual T GetMaximum() const { return fMax; }
  virtual T GetDefault() const { return fDefault; }
  virtual WideString ValueToTextFor(float value, const KernelContext& context) const {
    (void)value;
    (void)context;
    return {};
  }
  virtual WideString ValueToText(float value) const {
    (void)value;
    return {};
  }

  // Into [minimum, maximum]; a NaN gives the maximum.
  T Clamp(T value) const;
  // bool: x != 0; int: truncated toward zero within the range (a NaN gives the maximum).
  T FromDouble(double x) const;

 private:
  T fMin;
  T fMax;
  T fDefault;
};

template <typename T>
class PublicTypedParameterDef : public TypedParameterDef<T> {
 public:
  PublicTypedParameterDef(int32_t id, WideString name, T minimum, T maximum, T dflt,
                          std::unique_ptr<ValueDescriptor> descriptor, int32_t typeCode,
                          int32_t flags)
      : TypedParameterDef<T>(id, std::move(name), minimum, maximum, dflt),
        fDescriptor(std::move(descriptor)),
        fTypeCode(static_cast<uint16_t>(typeCode)),
        fFlags(static_cast<uint16_t>(flags)) {}

  bool IsPublic() const override { return true; }
  int32_t GetHostTypeCode() const override { return fTypeCode; }
  int32_t GetHostFlags() const override { return fFlags; }
  void GetTextAndUnitFor(float value, const KernelContext& context, WideString& text,
                         WideString& unit) const override;
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;
  void GetNumericTextFor(float value, const KernelContext& context, WideString& text,
                         WideString& unit) const override;
  void GetNumericText(float value, WideString& text, WideString& unit) const override;
  void WriteDisplayData(int32_t& out) const override;
  WideString ValueToTextFor(float value, const KernelContext& context) const override;
  WideString ValueToText(float value) const override;

  const ValueDescriptor* GetDescriptor() const { return fDescriptor.get(); }

 protected:
  void SetHostFlags(int32_t flags) { fFlags = static_cast<uint16_t>(flags); }

 private:
  std::unique_ptr<ValueDescriptor> fDescriptor;
  uint16_t fTypeCode;
  uint16_t fFlags;
};

// The value lives in the kernel, read and written through an owned manipulator.
template <typename Base, typename T>
class KernelHeldParameterDef : public Base {
 public:
  template <typename... BaseArgs>
  explicit KernelHeldParameterDef(std::unique_ptr<KernelManipulator<T>> manipulator,
                                  BaseArgs&&... args)
      : Base(std::forward<BaseArgs>(args)...), fManipulator(std::move(manipulator)) {}

  T ReadValue(KernelContext& context) override { return fManipulator->Get(context); }
  void WriteValue(T value, KernelContext& context) override { fManipulator->Set(context, value); }

 private:
  std::unique_ptr<KernelManipulator<T>> fManipulator;
};

template <typename T>
class PublicNonAutoTypedParameterDef
    : public KernelHeldParameterDef<PublicTypedParameterDef<T>, T> {
 public:
  PublicNonAutoTypedParameterDef(int32_t id, WideString name, T minimum, T maximum, T dflt,
                                 std::unique_ptr<ValueDescriptor> descriptor, int32_t typeCode,
                                 int32_t flags, std::unique_ptr<KernelManipulator<T>> manipulator)
      : KernelHeldParameterDef<PublicTypedParameterDef<T>, T>(
            std::move(manipulator), id, std::move(name), minimum, maximum, dflt,
            std::move(descriptor), typeCode, flags) {}
};

// The value lives in the host's ramp set; edits are overrides of the ramp, nested by depth
// (per instance, in its kernel context).
template <typename T>
class TypedAutomationParameterDef : public PublicTypedParameterDef<T> {
 public:
  TypedAutomationParameterDef(int32_t id, WideString name, T minimum, T maximum, T dflt,
                              std::unique_ptr<ValueDescriptor> descriptor, int32_t typeCode,
                              int32_t flags)
      : PublicTypedParameterDef<T>(id, std::move(name), minimum, maximum, dflt,
                                   std::move(descriptor), typeCode, flags | 0x8000) {}

  bool UsesDeferredEditEnd() const override { return true; }
  void EndOverride(KernelContext& context) override;
  bool IsOverridden(KernelContext& context) const override;
  void BeginOverride(T value, KernelContext& context) override;
  T ReadValue(KernelContext& context) override;
  void WriteValue(T value, KernelContext& context) override;

  int32_t GetOverrideDepth(KernelContext& context) const {
    return context.OverrideDepth(this->GetID());
  }
};

template <typename T>
class PrivateTypedParameterDef : public KernelHeldParameterDef<TypedParameterDef<T>, T> {
 public:
  PrivateTypedParameterDef(int32_t id, WideString name, T minimum, T maximum, T dflt,
                           std::unique_ptr<KernelManipulator<T>> manipulator)
      : KernelHeldParameterDef<TypedParameterDef<T>, T>(std::move(manipulator), id, std::move(name),
                                                        minimum, maximum, dflt) {}
};

extern template class TypedParameterDef<bool>;
extern template class TypedParameterDef<int32_t>;
extern template class TypedParameterDef<float>;
extern template class PublicTypedParameterDef<bool>;
extern template class PublicTypedParameterDef<int32_t>;
extern template class PublicTypedParameterDef<float>;
extern template class TypedAutomationParameterDef<bool>;
extern template class TypedAutomationParameterDef<int32_t>;
extern template class TypedAutomationParameterDef<float>;

}  // namespace qz7

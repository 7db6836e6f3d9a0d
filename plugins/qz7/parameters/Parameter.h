#pragma once
// Live parameters: one per definition and effect instance. They cache the last value they
// saw, tell their listeners about changes and edits, and run the host's edit (override)
// protocol for automated definitions.
#include <cstdint>
#include <utility>

#include "core/bytes/ByteBlock.h"
#include "core/notify/EZProvider.h"
#include "qz7/parameters/ParameterDef.h"

namespace qz7 {

class ParameterBase;

class ParameterListener : public virtual EZDependent {
 public:
  virtual void ParameterChanged(ParameterBase* parameter, int32_t option) = 0;
  virtual void EditBegan(ParameterBase* parameter) { (void)parameter; }
  virtual void EditEnded(ParameterBase* parameter) { (void)parameter; }
};

// What panes, controllers and translators see of a value of type T.
template <typename T>
class TypedParameterInterface {
 public:
  virtual ~TypedParameterInterface() = default;
  virtual void EndEdit(ParameterListener* sender) = 0;
  virtual void EndEditDeferred(ParameterListener* sender) = 0;
  virtual void ResetToDefault() = 0;
  // Tells the listeners the current value.
  virtual void NotifyChanged() = 0;
  // Whether this is, or currently stands for, the parameter.
  virtual bool IsParameter(const ParameterBase* parameter) const = 0;
  virtual void AddListener(ParameterListener* listener) = 0;
  virtual void Release() = 0;
  virtual void Retain() = 0;
  virtual void DropReference() = 0;
  virtual T GetValue() = 0;
  virtual void SetValue(T value, int32_t option, ParameterListener* sender) = 0;
  virtual void SetValueAsEdit(T value, ParameterListener* sender) = 0;
  virtual void BeginEdit(T value, ParameterListener* sender) = 0;
  virtual T GetMinValue() = 0;
  virtual T GetMaxValue() = 0;
  virtual T GetDefaultValue() = 0;
};

class ParameterBase : public EZProvider {
 public:
  ParameterBase(ParameterDef& definition, KernelContext& context)
      : fDefinition(definition), fContext(context) {}
  ~ParameterBase() override = default;

  ParameterDef& GetDefinition() const { return fDefinition; }
  KernelContext& GetContext() const { return fContext; }
  int32_t GetID() const { return fDefinition.GetID(); }

  // Writes through the definition without caching or notifying.
  virtual void SetValueFromFloat(float x) { fDefinition.WriteValueFromFloat(x, fContext); }
  // The current value as the host's 32-bit number: minimum -2147483648, maximum 2147483646.
  virtual int32_t GetHostValue() = 0;
  virtual double GetValueAsDouble() { return fDefinition.GetValueAsDouble(fContext); }
  virtual void SetValueAsEditFromDouble(double x) = 0;
  virtual void SetValueBytes(const void* bytes, int32_t size);
  virtual ByteBlock GetValueBytes() { return fDefinition.GetValueBytes(fContext); }
  virtual void ResetToDefault() { fDefinition.ResetToDefault(fContext); }
  virtual void EndEdit(ParameterListener* sender) = 0;
  virtual void EndEditDeferred(ParameterListener* sender);
  // Ends a deferred edit whose stamp is not later than `time` (performance-counter ticks).
  virtual void EndDeferredEditIfDue(int64_t time);
  virtual bool IsOverridden() { return fDefinition.IsOverridden(fContext); }
  // Re-reads the value; when it changed, tells every listener and answers true.
  virtual bool Refresh() = 0;

  void RestoreValue(ByteMarshal::BytesReader& reader, bool refresh);
  void SaveValue(ByteMarshal::BytesWriter& writer) { fDefinition.SaveValue(writer, fContext); }
  int32_t GetHostFlags() const { return fDefinition.GetHostFlags(); }
  int64_t GetDeferredEditStamp() const { return fEditEndStamp; }

  void NotifyEditBegan(ParameterListener* sender);
  void NotifyEditEnded(ParameterListener* sender);
  WideString FormatValueWithUnit(float value) const {
    return fDefinition.FormatValueWithUnit(value);
  }

 private:
  ParameterDef& fDefinition;
  KernelContext& fContext;
  int64_t fEditEndStamp = 0;  // 0: no deferred edit end pending
};

class ScalarParameter : public ParameterBase {
 public:
  using ParameterBase::ParameterBase;
  void NotifyWithValue(int32_t option, ParameterListener* sender);
};

template <typename T>
class TypedParameter : public TypedParameterInterface<T>, public ScalarParameter {
 public:
  TypedParameter(TypedParameterDef<T>& definition, KernelContext& context)
      : ScalarParameter(definition, context), fDef(definition) {}

  // The manager owns live parameters: no reference counting.
  void Release() override {}
  void Retain() override {}
  void DropReference() override {}

  void EndEdit(ParameterListener* sender) override;
  void EndEditDeferred(ParameterListener* sender) override {
    ParameterBase::EndEditDeferred(sender);
  }
  void ResetToDefault() override { ParameterBase::ResetToDefault(); }
  void NotifyChanged() override { NotifyWithValue(0, nullptr); }
  bool IsParameter(const ParameterBase* parameter) const override { return parameter == this; }
  void AddListener(ParameterListener* listener) override { AddDependent(listener); }
  T GetValue() override { return fDef.ReadValue(GetContext()); }
  void SetValue(T value, int32_t option, ParameterListener* sender) override;
  void SetValueAsEdit(T value, ParameterListener* sender) override;
  void BeginEdit(T value, ParameterListener* sender) override;
  T GetMinValue() override { return fDef.GetMinimum(); }
  T GetMaxValue() override { return fDef.GetMaximum(); }
  T GetDefaultValue() override { return fDef.GetDefault(); }

  int32_t GetHostValue() override;
  void SetValueAsEditFromDouble(double x) override { SetValueAsEdit(fDef.FromDouble(x), nullptr); }
  bool Refresh() override;

  float GetValueAsFloat() { return static_cast<float>(GetValue()); }

 private:
  TypedParameterDef<T>& fDef;
  T fCached{};
  bool fCacheValid = false;
  bool fNotifying = false;
};

// Stands in where no parameter is bound: reads 0 and ignores everything.
template <typename T>
class NullParameter final : public TypedParameterInterface<T> {
 public:
  void EndEdit(ParameterListener*) override {}
  void EndEditDeferred(ParameterListener*) override {}
  void ResetToDefault() override {}
  void NotifyChanged() override {}
  bool IsParameter(const ParameterBase*) const override { return false; }
  void AddListener(ParameterListener*) override {}
  void Release() override {}
  void Retain() override {}
  void DropReference() override {}
  T GetValue() override { return T{}; }
  void SetValue(T, int32_t, ParameterListener*) override {}
  void SetValueAsEdit(T, ParameterListener*) override {}
  void BeginEdit(T, ParameterListener*) override {}
  T GetMinValue() override { return T{}; }
  T GetMaxValue() override { return T{}; }
  T GetDefaultValue() override { return T{}; }
};

extern template class TypedParameter<bool>;
extern template class TypedParameter<int32_t>;
extern template class TypedParameter<float>;

}  // namespace qz7

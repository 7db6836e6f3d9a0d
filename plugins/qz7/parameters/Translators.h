#pragma once
// Translators present one or several parameters as a single typed parameter in a widget's own
// units. Each counts references (starting at 0, its holder retains it), holds a reference on
// every interface it wraps, and deletes itself when the last reference goes.
#include <cstdint>
#include <utility>
#include <vector>

#include "qz7/parameters/ControlScales.h"
#include "qz7/parameters/Parameter.h"

namespace qz7 {

class ParameterTranslatorBase {
 public:
  virtual ~ParameterTranslatorBase() = default;
  ParameterTranslatorBase() = default;
  ParameterTranslatorBase(const ParameterTranslatorBase&) = delete;
  ParameterTranslatorBase& operator=(const ParameterTranslatorBase&) = delete;

  int32_t GetReferenceCount() const { return fReferences; }

 protected:
  void AddReference() { ++fReferences; }
  // Deletes the translator when the count reaches 0.
  void DropOne() {
    if (--fReferences <= 0) delete this;
  }

 private:
  int32_t fReferences = 0;
};

template <typename T>
class TranslatorInterface : public TypedParameterInterface<T>, public ParameterTranslatorBase {
 public:
  void Retain() override { AddReference(); }
  void Release() override { DropOne(); }
  void DropReference() override { DropOne(); }
};

// Holds one reference on a wrapped interface for the translator's life.
template <typename T>
class Wrapped {
 public:
  explicit Wrapped(TypedParameterInterface<T>* p) : fP(p) { fP->Retain(); }
  ~Wrapped() { fP->Release(); }
  Wrapped(const Wrapped&) = delete;
  Wrapped& operator=(const Wrapped&) = delete;
  TypedParameterInterface<T>* operator->() const { return fP; }
  TypedParameterInterface<T>& operator*() const { return *fP; }

 private:
  TypedParameterInterface<T>* fP;
};

// One inner interface and a mapping each way. The three writes map the value inward; every
// other operation passes to the inner interface.
template <typename Outer, typename Inner>
class TypedParameterTranslator : public TranslatorInterface<Outer> {
 public:
  explicit TypedParameterTranslator(TypedParameterInterface<Inner>* inner) : fInner(inner) {}

  void EndEdit(ParameterListener* sender) override { fInner->EndEdit(sender); }
  void EndEditDeferred(ParameterListener* sender) override { fInner->EndEditDeferred(sender); }
  void ResetToDefault() override { fInner->ResetToDefault(); }
  void NotifyChanged() override { fInner->NotifyChanged(); }
  bool IsParameter(const ParameterBase* parameter) const override {
    return fInner->IsParameter(parameter);
  }
  void AddListener(ParameterListener* listener) override { fInner->AddListener(listener); }
  Outer GetValue() override { return FromInner(fInner->GetValue()); }
  void SetValue(Outer value, int32_t option, ParameterListener* sender) override {
    fInner->SetValue(ToInner(value), option, sender);
  }
  void SetValueAsEdit(Outer value, ParameterListener* sender) override {
    fInner->SetValueAsEdit(ToInner(value), sender);
  }
  void BeginEdit(Outer value, ParameterListener* sender) override {
    fInner->BeginEdit(ToInner(value), sender);
  }
  Outer GetMinValue() override { return FromInner(fInner->GetMinValue()); }
  Outer GetMaxValue() override { return FromInner(fInner->GetMaxValue()); }
  Outer GetDefaultValue() override { return FromInner(fInner->GetDefaultValue()); }

 protected:
  virtual Outer FromInner(Inner value) const = 0;
  virtual Inner ToInner(Outer value) const = 0;
  TypedParameterInterface<Inner>& GetInner() const { return *fInner; }

 private:
  Wrapped<Inner> fInner;
};

// Another value type: reads convert, writes convert back (to int by truncation toward zero;
// a NaN or a value beyond int32 saturates).
template <typename Outer, typename Inner>
class CastParameterTranslator final : public TypedParameterTranslator<Outer, Inner> {
 public:
  using TypedParameterTranslator<Outer, Inner>::TypedParameterTranslator;

 protected:
  Outer FromInner(Inner value) const override { return static_cast<Outer>(value); }
  Inner ToInner(Outer value) const override;
};

template <typename T>
class ScalingParameterTranslator final : public TypedParameterTranslator<T, T> {
 public:
  ScalingParameterTranslator(TypedParameterInterface<T>* inner, T factor)
      : TypedParameterTranslator<T, T>(inner), fFactor(factor), fInverse(T(1) / factor) {}
  // A negative factor turns the range round.
  T GetMinValue() override {
    return fFactor < 0 ? FromInner(this->GetInner().GetMaxValue())
                       : FromInner(this->GetInner().GetMinValue());
  }
  T GetMaxValue() override {
    return fFactor < 0 ? FromInner(this->GetInner().GetMinValue())
                       : FromInner(this->GetInner().GetMaxValue());
  }

 protected:
  T FromInner(T value) const override { return value * fFactor; }
  T ToInner(T value) const override { return value * fInverse; }

 private:
  T fFactor;
  T fInverse;
};

template <typename T>
class ShiftParameterTranslator final : public TypedParameterTranslator<T, T> {
 public:
  ShiftParameterTranslator(TypedParameterInterface<T>* inner, T offset)
      : TypedParameterTranslator<T, T>(inner), fOffset(offset) {}
  void SetOffset(T offset) { fOffset = offset; }

 protected:
  T FromInner(T value) const override { return value + fOffset; }
  T ToInner(T value) const override { return value - fOffset; }

 private:
  T fOffset;
};

// The envelope scales, built on first use and kept for the process.
const MultiSlopeControlScale& EnvelopeTimeScale();
const MultiSlopeControlScale& EnvelopeHoldScale();
const MultiSlopeControlScale& EnvelopeLevelScale();

// A property in milliseconds (or a level) as a position 0..1 on its scale.
class ScaleTranslator : public TypedParameterTranslator<float, float> {
 public:
  ScaleTranslator(TypedParameterInterface<float>* inner, const MultiSlopeControlScale& scale)
      : TypedParameterTranslator<float, float>(inner), fScale(scale) {}

 protected:
  float FromInner(float value) const override;
  float ToInner(float position) const override;
  const MultiSlopeControlScale& GetScale() const { return fScale; }

 private:
  const MultiSlopeControlScale& fScale;
};

class TimeTranslator final : public ScaleTranslator {
 public:
  explicit TimeTranslator(TypedParameterInterface<float>* inner)
      : ScaleTranslator(inner, EnvelopeTimeScale()) {}
};

class LevelTranslator final : public ScaleTranslator {
 public:
  explicit LevelTranslator(TypedParameterInterface<float>* inner)
      : ScaleTranslator(inner, EnvelopeLevelScale()) {}
};

// Hold on its scale as -1..1.
class HoldTranslator final : public ScaleTranslator {
 public:
  explicit HoldTranslator(TypedParameterInterface<float>* inner)
      : ScaleTranslator(inner, EnvelopeHoldScale()) {}

 protected:
  float FromInner(float value) const override;
  float ToInner(float x) const override;
};

// A modulation amount of a time shown where base + amount lies on the time scale.
class ModTimeTranslator final : public TypedParameterTranslator<float, float> {
 public:
  ModTimeTranslator(TypedParameterInterface<float>* amount, TypedParameterInterface<float>* base)
      : TypedParameterTranslator<float, float>(amount), fBase(base) {}
  float GetMinValue() override { return 0.0f; }
  float GetMaxValue() override { return 1.0f; }
  float GetDefaultValue() override { return 0.5f; }

 protected:
  float FromInner(float amount) const override;
  float ToInner(float position) const override;

 private:
  Wrapped<float> fBase;
};

// Two float parameters as one (x, y) pair.
class PairSplitterTranslator final : public TranslatorInterface<std::pair<float, float>> {
 public:
  using Pair = std::pair<float, float>;
  PairSplitterTranslator(TypedParameterInterface<float>* first,
                         TypedParameterInterface<float>* second)
      : fFirst(first), fSecond(second) {}

  void EndEdit(ParameterListener* sender) override;
  void EndEditDeferred(ParameterListener* sender) override;
  void ResetToDefault() override;
  void NotifyChanged() override;
  bool IsParameter(const ParameterBase* parameter) const override;
  void AddListener(ParameterListener* listener) override;
  Pair GetValue() override { return {fFirst->GetValue(), fSecond->GetValue()}; }
  // Without the option only a coordinate that differs is written.
  void SetValue(Pair value, int32_t option, ParameterListener* sender) override;
  void SetValueAsEdit(Pair value, ParameterListener* sender) override;
  void BeginEdit(Pair value, ParameterListener* sender) override;
  Pair GetMinValue() override { return {fFirst->GetMinValue(), fSecond->GetMinValue()}; }
  Pair GetMaxValue() override { return {fFirst->GetMaxValue(), fSecond->GetMaxValue()}; }
  Pair GetDefaultValue() override {
    return {fFirst->GetDefaultValue(), fSecond->GetDefaultValue()};
  }

 private:
  Wrapped<float> fFirst;
  Wrapped<float> fSecond;
};

class MultiplexerTranslatorBase {
 public:
  virtual ~MultiplexerTranslatorBase() = default;
  virtual int32_t GetIndex() const = 0;
  // Selects interface i (std::out_of_range past the list) and lets the listeners refresh.
  virtual void Select(int32_t i) = 0;
  // Switching broadcast on writes the selected value to every interface.
  virtual void SetBroadcast(bool on) = 0;
};

// One of a list of interfaces; with broadcast on, writes go to all of them.
template <typename T>
class MultiplexerTranslator final : public TranslatorInterface<T>,
                                    public MultiplexerTranslatorBase {
 public:
  MultiplexerTranslator(TypedParameterInterface<T>* first, bool broadcast);
  ~MultiplexerTranslator() override;

  // Retains the interface; with broadcast on the listeners are told afterwards.
  void Append(TypedParameterInterface<T>* next);
  T GetValueAt(int32_t i) const { return fList.at(static_cast<size_t>(i))->GetValue(); }
  int32_t GetCount() const { return static_cast<int32_t>(fList.size()); }

  int32_t GetIndex() const override { return fIndex; }
  void Select(int32_t i) override;
  void SetBroadcast(bool on) override;

  void EndEdit(ParameterListener* sender) override;
  void EndEditDeferred(ParameterListener* sender) override {
    fList.front()->EndEditDeferred(sender);
  }
  void ResetToDefault() override { fList.front()->ResetToDefault(); }
  void NotifyChanged() override { Selected().NotifyChanged(); }
  bool IsParameter(const ParameterBase* parameter) const override {
    return Selected().IsParameter(parameter);
  }
  void AddListener(ParameterListener* listener) override;
  T GetValue() override { return Selected().GetValue(); }
  void SetValue(T value, int32_t option, ParameterListener* sender) override;
  void SetValueAsEdit(T value, ParameterListener* sender) override;
  void BeginEdit(T value, ParameterListener* sender) override;
  T GetMinValue() override { return Selected().GetMinValue(); }
  T GetMaxValue() override { return Selected().GetMaxValue(); }
  T GetDefaultValue() override { return Selected().GetDefaultValue(); }

 private:
  TypedParameterInterface<T>& Selected() const { return *fList[static_cast<size_t>(fIndex)]; }
  template <typename Write>
  void ForTargets(Write write);

  std::vector<TypedParameterInterface<T>*> fList;  // each retained
  int32_t fIndex = 0;
  bool fBroadcast;
};

extern template class MultiplexerTranslator<float>;
extern template class MultiplexerTranslator<int32_t>;

}  // namespace qz7

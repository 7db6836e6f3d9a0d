#include "qz7/parameters/Translators.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace qz7 {

template <typename Outer, typename Inner>
Inner CastParameterTranslator<Outer, Inner>::ToInner(Outer value) const {
  if constexpr (std::is_integral_v<Inner> && std::is_floating_point_v<Outer>) {
    const double x = static_cast<double>(value);
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<Inner>::max()))
      return std::numeric_limits<Inner>::max();
    if (x <= static_cast<double>(std::numeric_limits<Inner>::min()))
      return std::numeric_limits<Inner>::min();
    return static_cast<Inner>(x);
  } else {
    return static_cast<Inner>(value);
  }
}

template class CastParameterTranslator<double, int32_t>;
template class CastParameterTranslator<float, int32_t>;
template class CastParameterTranslator<double, float>;
template class CastParameterTranslator<float, float>;
template class CastParameterTranslator<int32_t, bool>;

const MultiSlopeControlScale& EnvelopeTimeScale() {
  static const MultiSlopeControlScale scale(0.0, 20000.0,
                                            {{0.1, 0.1, 1.0, 0.1},
                                             {1.0, 1.0, 10.0, 0.2},
                                             {1.0, 10.0, 500.0, 0.7},
                                             {10.0, 100.0, 20000.0, 1.0}});
  return scale;
}

const MultiSlopeControlScale& EnvelopeHoldScale() {
  // The negative half is measured from the minimum, not mirrored.
  static const MultiSlopeControlScale scale(-20000.0, 20000.0,
                                            {{0.1, 0.1, -19999.0, 0.1},
                                             {1.0, 1.0, -19990.0, 0.2},
                                             {1.0, 10.0, -19500.0, 0.3},
                                             {10.0, 100.0, 0.0, 0.5},
                                             {0.1, 0.1, 1.0, 0.6},
                                             {1.0, 1.0, 10.0, 0.7},
                                             {1.0, 10.0, 500.0, 0.8},
                                             {10.0, 100.0, 20000.0, 1.0}});
  return scale;
}

const MultiSlopeControlScale& EnvelopeLevelScale() {
  static const auto scale = [] {
    auto made = CreateControlScale(0.0, 1.0, 0.75, 0.5, 0.1, 0.01, 0.1, 0.01);
    return std::unique_ptr<MultiSlopeControlScale>(
        static_cast<MultiSlopeControlScale*>(made.release()));
  }();
  return *scale;
}

namespace {
double OnScale(const MultiSlopeControlScale& scale, double value) {
  scale.Clamp(value);
  return scale.ValueToPosition(value);
}
}  // namespace

float ScaleTranslator::FromInner(float value) const {
  return static_cast<float>(OnScale(fScale, value));
}

float ScaleTranslator::ToInner(float position) const {
  return static_cast<float>(fScale.PositionToValue(position));
}

float HoldTranslator::FromInner(float value) const {
  return static_cast<float>(2.0 * OnScale(GetScale(), value) - 1.0);
}

float HoldTranslator::ToInner(float x) const {
  return static_cast<float>(GetScale().PositionToValue(double(x) * 0.5 + 0.5));
}

float ModTimeTranslator::FromInner(float amount) const {
  return static_cast<float>(OnScale(EnvelopeTimeScale(), double(amount) + fBase->GetValue()));
}

float ModTimeTranslator::ToInner(float position) const {
  return static_cast<float>(EnvelopeTimeScale().PositionToValue(position) - fBase->GetValue());
}

void PairSplitterTranslator::EndEdit(ParameterListener* sender) {
  fFirst->EndEdit(sender);
  fSecond->EndEdit(sender);
}

void PairSplitterTranslator::EndEditDeferred(ParameterListener* sender) {
  fFirst->EndEditDeferred(sender);
  fSecond->EndEditDeferred(sender);
}

void PairSplitterTranslator::ResetToDefault() {
  fFirst->ResetToDefault();
  fSecond->ResetToDefault();
}

void PairSplitterTranslator::NotifyChanged() {
  fFirst->NotifyChanged();
  fSecond->NotifyChanged();
}

bool PairSplitterTranslator::IsParameter(const ParameterBase* parameter) const {
  return fFirst->IsParameter(parameter) || fSecond->IsParameter(parameter);
}

void PairSplitterTranslator::AddListener(ParameterListener* listener) {
  fFirst->AddListener(listener);
  fSecond->AddListener(listener);
}

void PairSplitterTranslator::SetValue(Pair value, int32_t option, ParameterListener* sender) {
  if (option != 0 || fFirst->GetValue() != value.first)
    fFirst->SetValue(value.first, option, sender);
  if (option != 0 || fSecond->GetValue() != value.second)
    fSecond->SetValue(value.second, option, sender);
}

void PairSplitterTranslator::SetValueAsEdit(Pair value, ParameterListener* sender) {
  fFirst->SetValueAsEdit(value.first, sender);
  fSecond->SetValueAsEdit(value.second, sender);
}

void PairSplitterTranslator::BeginEdit(Pair value, ParameterListener* sender) {
  fFirst->BeginEdit(value.first, sender);
  fSecond->BeginEdit(value.second, sender);
}

template <typename T>
MultiplexerTranslator<T>::MultiplexerTranslator(TypedParameterInterface<T>* first, bool broadcast)
    : fBroadcast(broadcast) {
  first->Retain();
  fList.push_back(first);
}

template <typename T>
MultiplexerTranslator<T>::~MultiplexerTranslator() {
  for (auto* p : fList) p->Release();
}

template <typename T>
void MultiplexerTranslator<T>::Append(TypedParameterInterface<T>* next) {
  next->Retain();
  fList.push_back(next);
  if (fBroadcast) NotifyChanged();
}

template <typename T>
void MultiplexerTranslator<T>::Select(int32_t i) {
  if (i < 0 || i >= GetCount()) throw std::out_of_range("multiplexer index");
  fIndex = i;
  NotifyChanged();
}

template <typename T>
void MultiplexerTranslator<T>::SetBroadcast(bool on) {
  fBroadcast = on;
  if (on) SetValue(GetValue(), 0, nullptr);
}

template <typename T>
template <typename Write>
void MultiplexerTranslator<T>::ForTargets(Write write) {
  if (!fBroadcast) {
    write(Selected());
    return;
  }
  for (auto* p : fList) write(*p);
}

template <typename T>
void MultiplexerTranslator<T>::EndEdit(ParameterListener* sender) {
  ForTargets([&](TypedParameterInterface<T>& p) { p.EndEdit(sender); });
}

template <typename T>
void MultiplexerTranslator<T>::AddListener(ParameterListener* listener) {
  for (auto* p : fList) p->AddListener(listener);
}

template <typename T>
void MultiplexerTranslator<T>::SetValue(T value, int32_t option, ParameterListener* sender) {
  ForTargets([&](TypedParameterInterface<T>& p) { p.SetValue(value, option, sender); });
}

template <typename T>
void MultiplexerTranslator<T>::SetValueAsEdit(T value, ParameterListener* sender) {
  ForTargets([&](TypedParameterInterface<T>& p) { p.SetValueAsEdit(value, sender); });
}

template <typename T>
void MultiplexerTranslator<T>::BeginEdit(T value, ParameterListener* sender) {
  ForTargets([&](TypedParameterInterface<T>& p) { p.BeginEdit(value, sender); });
}

template class MultiplexerTranslator<float>;
template class MultiplexerTranslator<int32_t>;

}  // namespace qz7

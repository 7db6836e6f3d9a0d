#include "qz7/parameters/Parameter.h"

#include <cmath>
#include <limits>

#include "win/Clock.h"

namespace qz7 {

void ParameterBase::SetValueBytes(const void* bytes, int32_t size) {
  fDefinition.SetValueBytes(bytes, size, fContext);
  Refresh();
}

void ParameterBase::EndEditDeferred(ParameterListener* sender) {
  if (!fDefinition.UsesDeferredEditEnd()) {
    EndEdit(sender);
    return;
  }
  int64_t now = 0;
  win::QueryPerformanceCounter(&now);
  fEditEndStamp = now == 0 ? 1 : now;
}

void ParameterBase::EndDeferredEditIfDue(int64_t time) {
  if (fEditEndStamp != 0 && fEditEndStamp <= time) {
    fEditEndStamp = 0;
    EndEdit(nullptr);
  }
}

void ParameterBase::RestoreValue(ByteMarshal::BytesReader& reader, bool refresh) {
  fDefinition.RestoreValue(reader, fContext);
  if (refresh) Refresh();
}

void ParameterBase::NotifyEditBegan(ParameterListener* sender) {
  BroadcastMessage(&ParameterListener::EditBegan, this, sender);
}

void ParameterBase::NotifyEditEnded(ParameterListener* sender) {
  BroadcastMessage(&ParameterListener::EditEnded, this, sender);
}

void ScalarParameter::NotifyWithValue(int32_t option, ParameterListener* sender) {
  ParameterBase* self = this;
  BroadcastMessage(&ParameterListener::ParameterChanged, self, option, sender);
}

template <typename T>
void TypedParameter<T>::SetValue(T value, int32_t option, ParameterListener* sender) {
  if (fNotifying || (fCacheValid && value == fCached)) return;
  fCached = value;
  fCacheValid = true;
  fDef.WriteValue(value, GetContext());
  NotifyWithValue(option, sender);
}

template <typename T>
void TypedParameter<T>::SetValueAsEdit(T value, ParameterListener* sender) {
  if (IsOverridden()) {
    SetValue(value, 0, sender);
    return;
  }
  fDef.BeginOverride(value, GetContext());
  NotifyEditBegan(sender);
  fDef.EndOverride(GetContext());
  NotifyEditEnded(sender);
}

template <typename T>
void TypedParameter<T>::BeginEdit(T value, ParameterListener* sender) {
  if (IsOverridden()) return;
  fDef.BeginOverride(value, GetContext());
  NotifyEditBegan(sender);
}

template <typename T>
void TypedParameter<T>::EndEdit(ParameterListener* sender) {
  if (!IsOverridden()) return;
  fDef.EndOverride(GetContext());
  NotifyEditEnded(sender);
}

template <typename T>
int32_t TypedParameter<T>::GetHostValue() {
  double minimum = 0.0;
  double maximum = 1.0;
  if constexpr (!std::is_same_v<T, bool>) {
    minimum = static_cast<double>(fDef.GetMinimum());
    maximum = static_cast<double>(fDef.GetMaximum());
  }
  constexpr double kLowest = -2147483648.0;
  if (!(maximum > minimum)) return static_cast<int32_t>(kLowest);
  double v = static_cast<double>(fDef.Clamp(GetValue()));
  const double host = std::round((v - minimum) / (maximum - minimum) * 4294967294.0 + kLowest);
  return static_cast<int32_t>(std::fmin(std::fmax(host, kLowest), 2147483646.0));
}

template <typename T>
bool TypedParameter<T>::Refresh() {
  const T value = GetValue();
  if (fCacheValid && value == fCached) return false;
  fCached = value;
  fCacheValid = true;
  fNotifying = true;
  try {
    NotifyWithValue(0, nullptr);
  } catch (...) {
    fNotifying = false;
    throw;
  }
  fNotifying = false;
  return true;
}

template class TypedParameter<bool>;
template class TypedParameter<int32_t>;
template class TypedParameter<float>;

}  // namespace qz7

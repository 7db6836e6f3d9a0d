#pragma once
// An owning reference to a VST 3 object: releases what it holds. Whether it takes over a
// reference the caller already owns (Adopt) or adds one of its own (Share) is said at the
// point of construction, never guessed.
#include <utility>

#include "vst3/Interfaces.h"

namespace vst3 {

template <class T>
class IPtr {
 public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  static IPtr Adopt(T* object) { return IPtr(object); }
  static IPtr Share(T* object) {
    if (object) object->addRef();
    return IPtr(object);
  }
  IPtr(const IPtr& other) : fObject(other.fObject) {
    if (fObject) fObject->addRef();
  }
  IPtr(IPtr&& other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
  IPtr& operator=(IPtr other) noexcept {
    std::swap(fObject, other.fObject);
    return *this;
  }
  ~IPtr() { reset(); }

  void reset() {
    if (T* object = std::exchange(fObject, nullptr)) object->release();
  }
  // Hands the reference to the caller.
  T* take() { return std::exchange(fObject, nullptr); }
  T* get() const { return fObject; }
  T* operator->() const { return fObject; }
  T& operator*() const { return *fObject; }
  explicit operator bool() const { return fObject != nullptr; }
  bool operator==(const IPtr& other) const { return fObject == other.fObject; }

 private:
  explicit IPtr(T* object) : fObject(object) {}
  T* fObject = nullptr;
};

// Asks `object` for interface T; empty when it does not answer.
template <class T, class U>
IPtr<T> QueryInterface(U* object) {
  void* out = nullptr;
  if (!object || object->queryInterface(T::iid, &out) != Steinberg::kResultOk || !out) return {};
  return IPtr<T>::Adopt(static_cast<T*>(out));
}

template <class T, class U>
IPtr<T> QueryInterface(const IPtr<U>& object) {
  return QueryInterface<T>(object.get());
}

}  // namespace vst3

#pragma once
// Holds one COM interface reference and releases it when destroyed.
#include <utility>

namespace WinUtils {

template <class T>
class com_ptr {
 public:
  com_ptr() = default;
  // Takes over a reference the caller owns.
  explicit com_ptr(T* p) : fPtr(p) {}
  com_ptr(const com_ptr& o) : fPtr(o.fPtr) {
    if (fPtr) fPtr->AddRef();
  }
  com_ptr(com_ptr&& o) noexcept : fPtr(std::exchange(o.fPtr, nullptr)) {}
  com_ptr& operator=(com_ptr o) noexcept {
    std::swap(fPtr, o.fPtr);
    return *this;
  }
  ~com_ptr() { reset(); }

  T* get() const { return fPtr; }
  T* operator->() const { return fPtr; }
  explicit operator bool() const { return fPtr != nullptr; }
  void reset(T* p = nullptr) {
    if (fPtr) fPtr->Release();
    fPtr = p;
  }
  T* detach() { return std::exchange(fPtr, nullptr); }
  // For out parameters: drops the current reference first.
  T** put() {
    reset();
    return &fPtr;
  }

 private:
  T* fPtr = nullptr;
};

}  // namespace WinUtils

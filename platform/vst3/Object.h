#pragma once
// The common body of an object that implements VST 3 interfaces: an atomic reference count
// that starts at 1 (the creator's reference) and a query that answers each listed interface
// and every interface it derives from.
#include <atomic>
#include <type_traits>

#include "vst3/Interfaces.h"

namespace vst3 {

namespace detail {

// Finds `iid` among I and its parents; the object is handed out as the interface that matched.
template <class I, class Self>
bool QueryChain(Self* self, const char* iid, void** obj) {
  if constexpr (std::is_void_v<I>) {
    return false;
  } else {
    if (Steinberg::IdsEqual(iid, I::iid)) {
      *obj = static_cast<I*>(self);
      return true;
    }
    return QueryChain<typename I::Parent>(self, iid, obj);
  }
}

}  // namespace detail

template <class First, class... Rest>
class Object : public First, public Rest... {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
    if (!obj) return Steinberg::kInvalidArgument;
    // FUnknown is reached through the first interface, so every query for it gives one pointer.
    if (detail::QueryChain<First>(static_cast<First*>(this), iid, obj) ||
        (detail::QueryChain<Rest>(static_cast<Rest*>(this), iid, obj) || ...)) {
      addRef();
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 addRef() override { return ++fRefCount; }
  Steinberg::uint32 release() override {
    Steinberg::uint32 count = --fRefCount;
    if (count == 0) delete this;
    return count;
  }

 protected:
  virtual ~Object() = default;

 private:
  std::atomic<Steinberg::uint32> fRefCount{1};
};

}  // namespace vst3

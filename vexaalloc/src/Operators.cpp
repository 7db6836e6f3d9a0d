// The library's face to the programs that link against it: global allocation operators and the
// allocator object. Built into libVexaAlloc.so only.
#include <cstdint>
#include <cstring>
#include <new>

#include "vexaalloc/HydraAllocator.h"
#include "vexaalloc/IVexaAllocator.h"

namespace {

struct BadAllocation : std::bad_alloc {
  const char* what() const noexcept override { return "bad allocation"; }
};

struct Throw {
  [[noreturn]] static void* Answer() { throw BadAllocation(); }
};

inline void* AllocateOrThrow(std::size_t n) { return HydraAllocator::AllocateOnThread<Throw>(n); }

inline void Free(void* p) noexcept { HydraAllocator::DeallocateOnThread(p); }

bool SameId(const void* a, const uint8_t* b) {
  uint32_t x[4], y[4];
  std::memcpy(x, a, 16);
  std::memcpy(y, b, 16);
  return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && x[3] == y[3];
}

class HydraVexaAllocator final : public IVexaAllocator {
 public:
  int32_t QueryInterface(const void* iid, void** out) override {
    if (!out) return VexaCOM::kE_NOINTERFACE;
    if (iid && (SameId(iid, kIVexaUnknownUUIDBytes) || SameId(iid, kIVexaAllocatorUUIDBytes))) {
      AddRef();
      *out = this;
      return VexaCOM::kS_OK;
    }
    *out = nullptr;
    return VexaCOM::kE_NOINTERFACE;
  }
  int32_t AddRef() override { return ++fRefCount; }
  int32_t Release() override {
    if (--fRefCount == 0) {
      delete this;
      return 0;
    }
    return fRefCount;
  }
  // Sizes come in as signed 32-bit values; a negative one is refused rather than widened into a
  // huge request.
  void* Allocate(int32_t size) override {
    if (size < 0) return nullptr;
    return HydraAllocator::Instance().Allocate(static_cast<uint64_t>(size));
  }
  void* Reallocate(void* p, int32_t size) override {
    if (size < 0) return nullptr;
    return HydraAllocator::Instance().Reallocate(p, static_cast<uint64_t>(size));
  }
  void Deallocate(void* p) override { HydraAllocator::Instance().Deallocate(p); }

 private:
  int32_t fRefCount = 1;
};

}  // namespace

// The library's only static initialiser with work to do (the other one registers the empty
// destructor of the sub-allocators' placeholder, which the compiler has already made).
IVexaAllocator* gGlobalVexaAllocator = new HydraVexaAllocator();

VEXA_ALLOC_API void* operator new(std::size_t n) { return AllocateOrThrow(n); }
VEXA_ALLOC_API void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
VEXA_ALLOC_API void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return HydraAllocator::AllocateOnThread(n);
}
VEXA_ALLOC_API void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return HydraAllocator::AllocateOnThread(n);
}
VEXA_ALLOC_API void operator delete(void* p) noexcept { Free(p); }
VEXA_ALLOC_API void operator delete[](void* p) noexcept { Free(p); }
VEXA_ALLOC_API void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
VEXA_ALLOC_API void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
VEXA_ALLOC_API void operator delete(void* p, std::size_t) noexcept { Free(p); }
VEXA_ALLOC_API void operator delete[](void* p, std::size_t) noexcept { Free(p); }

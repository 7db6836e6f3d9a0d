// Every allocation of the bridge goes to the host's allocator. Built into the bridge library
// alone: the operators stay local to it (hidden), so nothing else in the process is affected.
#include <cstddef>
#include <new>

#include "host/VexaPublicObjects.h"

namespace {

void* Allocate(std::size_t size) {
  if (void* p = VPOAllocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return VPOAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return VPOAllocate(size); }
void operator delete(void* p) noexcept { VPODeallocate(p); }
void operator delete[](void* p) noexcept { VPODeallocate(p); }
void operator delete(void* p, std::size_t) noexcept { VPODeallocate(p); }
void operator delete[](void* p, std::size_t) noexcept { VPODeallocate(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { VPODeallocate(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { VPODeallocate(p); }

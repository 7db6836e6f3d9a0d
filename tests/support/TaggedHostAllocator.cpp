#include "TaggedHostAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kTag = 0x54534F48;  // "HOST"
std::atomic<long> gAllocations{0};
std::atomic<long> gForeignFrees{0};

void* HostAllocate(std::size_t size) {
  auto* base = static_cast<unsigned char*>(std::malloc(size + 16));
  if (!base) return nullptr;
  std::memcpy(base, &kTag, sizeof kTag);
  ++gAllocations;
  return base + 16;
}

void HostRelease(void* p) {
  if (!p) return;
  auto* base = static_cast<unsigned char*>(p) - 16;
  uint32_t tag;
  std::memcpy(&tag, base, sizeof tag);
  if (tag != kTag) {
    ++gForeignFrees;  // not ours: leak it rather than corrupt the heap
    return;
  }
  std::memset(base, 0, sizeof tag);
  std::free(base);
}

}  // namespace

namespace vexatest {

long TaggedAllocations() { return gAllocations.load(); }
long ForeignFrees() { return gForeignFrees.load(); }

}  // namespace vexatest

void* operator new(std::size_t size) {
  if (void* p = HostAllocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return HostAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return HostAllocate(size);
}
void operator delete(void* p) noexcept { HostRelease(p); }
void operator delete[](void* p) noexcept { HostRelease(p); }
void operator delete(void* p, std::size_t) noexcept { HostRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { HostRelease(p); }

// A host process that runs its own global allocator (as one with a replacement allocator
// preloaded does): a plug-in must hand every block back to the allocator that made it, also
// blocks that cross between the plug-in and the standard library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/com/InterfaceIDs.h"
#include "core/com/VexaCOM.h"
#include "host/HostModel.h"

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

TEST(HostAllocator, PluginBlocksGoBackToTheHostsAllocator) {
  vexahost::HostModel::Get().Reset();
  const std::string lib = std::string(std::getenv("VEXA_BINARY_DIR")) + "/lib/VexaTestProduct.so";
  void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(h) << dlerror();
  auto factory = reinterpret_cast<void* (*)(void*, const void*, int32_t)>(
      dlsym(h, "VexaPluginFactoryFunction"));
  ASSERT_TRUE(factory);
  std::array<uint8_t, 16> type{};
  VexaCOM::ParseUUIDText(VexaCOM::uuidtext::kPluginFactoryType, type.data());

  const long before = gAllocations.load();
  // Registration, the module's bundle and the class objects allocate inside the plug-in and
  // inside the standard library, and release across the boundary.
  for (int round = 0; round < 3; ++round) {
    for (int32_t i = 0;; ++i) {
      auto* cls = static_cast<VexaCOM::IVexaUnknown*>(factory(h, type.data(), i));
      if (!cls) break;
      cls->Release();
    }
  }
  EXPECT_GT(gAllocations.load(), before)
      << "the plug-in did not allocate through the host's operators";
  EXPECT_EQ(0, gForeignFrees.load());
}

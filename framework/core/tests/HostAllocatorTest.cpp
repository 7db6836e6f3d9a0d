// A host process that runs its own global allocator (as one with a replacement allocator
// preloaded does): a plug-in must hand every block back to the allocator that made it, also
// blocks that cross between the plug-in and the standard library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TaggedHostAllocator.h"
#include "core/com/InterfaceIDs.h"
#include "core/com/VexaCOM.h"
#include "host/HostModel.h"

using vexatest::ForeignFrees;
using vexatest::TaggedAllocations;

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

  const long before = TaggedAllocations();
  // Registration, the module's bundle and the class objects allocate inside the plug-in and
  // inside the standard library, and release across the boundary.
  for (int round = 0; round < 3; ++round) {
    for (int32_t i = 0;; ++i) {
      auto* cls = static_cast<VexaCOM::IVexaUnknown*>(factory(h, type.data(), i));
      if (!cls) break;
      cls->Release();
    }
  }
  EXPECT_GT(TaggedAllocations(), before)
      << "the plug-in did not allocate through the host's operators";
  EXPECT_EQ(0, ForeignFrees());
}

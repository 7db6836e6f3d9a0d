// A host process that runs its own global allocator: every block the bridge library makes or
// releases, also blocks that cross between it and the standard library, must go through the
// host's allocation service and come back to the allocator that made it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TaggedHostAllocator.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/VexaPublicObjects.h"
#include "host/ZunEffectInterfaces.h"
#include "host/ZunSubPluginInterfaces.h"
#include "shell/ObjectModel.h"
#include "win/DialogScripts.h"

using vexatest::ForeignFrees;
using vexatest::TaggedAllocations;

TEST(BridgeHostAllocation, BlocksGoThroughTheHostAndBackToTheAllocatorThatMadeThem) {
  const std::string binary = std::getenv("VEXA_BINARY_DIR");
  vexahost::HostModel::Get().Reset();
  vexahost::HostServices::Get().Reset();
  // One good module, examined when the factory first validates the classes; the user closes
  // each summary at once.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vexa_alloc_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::create_directory_symlink(binary + "/lib/vst3/VexaTestEffect.vst3",
                                            folder / "VexaTestEffect.vst3");
  vexahost::HostServices::Get().SetVST3Folders({folder.string()});
  for (int i = 0; i < 3; ++i) win::QueueDialogScript(114, {{win::IDOK}});
  void* h = dlopen((binary + "/lib/ZunVST3Support.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(h) << dlerror();
  auto managerFunction =
      reinterpret_cast<IZunEffectSubPluginMgr* (*)()>(dlsym(h, "ZUN_PluginManagerFunction"));
  auto factory = reinterpret_cast<void* (*)(void*, const void*, int32_t)>(
      dlsym(h, "VexaPluginFactoryFunction"));
  auto unload = reinterpret_cast<void (*)()>(dlsym(h, "VexaPluginUnloadFunction"));
  ASSERT_TRUE(managerFunction && factory && unload);

  // The host's allocation service hands out the process's own blocks.
  const long service = TaggedAllocations();
  VPODeallocate(VPOAllocate(24));
  EXPECT_EQ(service + 1, TaggedAllocations());

  const int64_t outstanding = vexahost::HostModel::Get().OutstandingAllocations();
  const long before = TaggedAllocations();
  // The manager, its list of the test modules (texts made and copied), the factory's class
  // list and class objects, and the strings table (a regular expression over the resource) allocate
  // inside the library and inside the standard library, and release across the boundary.
  for (int round = 0; round < 3; ++round) {
    IZunEffectSubPluginMgr* manager = managerFunction();
    ASSERT_TRUE(manager);
    EXPECT_GT(vexahost::HostModel::Get().OutstandingAllocations(), outstanding);
    IZunEffectInfoList* list = manager->GetEffectInfoList();
    ASSERT_TRUE(list);
    EXPECT_GT(list->Count(), 0);
    manager->InvalidatePlugins(0, nullptr, list);
    list->Release();
    manager->Release();
    // The class object of the first usable class, freed across the boundary too.
    auto* object = static_cast<IZunEffectClass*>(factory(h, bridge::kFactoryTypeIID, 0));
    ASSERT_TRUE(object);
    EXPECT_EQ(0, object->Release());
  }
  unload();
  win::ResetDialogScripts();
  std::filesystem::remove_all(folder);
  EXPECT_GT(TaggedAllocations(), before)
      << "the bridge did not allocate through the host's operators";
  EXPECT_EQ(0, ForeignFrees());
  // The library stays loaded, as in the host: its plug-in name lives as long as it does.
}

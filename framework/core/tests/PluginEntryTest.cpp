// The plug-in entry as the host sees it: the test product loaded with dlopen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "core/com/InterfaceIDs.h"
#include "core/com/VexaCOM.h"
#include "host/HostModel.h"

using VexaCOM::IVexaUnknown;

namespace {

std::string LibDir() { return std::string(std::getenv("VEXA_BINARY_DIR")) + "/lib/"; }

struct Plugin {
  void* handle = nullptr;
  void* (*factory)(void*, const void*, int32_t) = nullptr;
  void (*unload)() = nullptr;

  explicit Plugin(const std::string& name) {
    handle = dlopen((LibDir() + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      ADD_FAILURE() << dlerror();
      return;
    }
    factory = reinterpret_cast<decltype(factory)>(dlsym(handle, "VexaPluginFactoryFunction"));
    unload = reinterpret_cast<decltype(unload)>(dlsym(handle, "VexaPluginUnloadFunction"));
  }
  // Never closed: like a host, the test keeps plug-in code mapped until the process ends.
  IVexaUnknown* Get(int32_t index, const uint8_t* type = nullptr, void* module = nullptr) {
    std::array<uint8_t, 16> t{};
    VexaCOM::ParseUUIDText(VexaCOM::uuidtext::kPluginFactoryType, t.data());
    return static_cast<IVexaUnknown*>(
        factory(module ? module : handle, type ? type : t.data(), index));
  }
  int32_t Count() {
    int32_t n = 0;
    while (IVexaUnknown* c = Get(n)) {
      c->Release();
      ++n;
    }
    return n;
  }
};

class PluginEntry : public ::testing::Test {
 protected:
  void SetUp() override { vexahost::HostModel::Get().Reset(); }
  void TearDown() override { vexahost::HostModel::Get().Reset(); }
};

}  // namespace

TEST_F(PluginEntry, HostVersionGate) {
  Plugin p("VexaTestProduct.so");
  ASSERT_TRUE(p.factory);
  ASSERT_TRUE(p.factory);
  struct Case {
    int major, minor;
    bool served;
  } cases[] = {{7, 0, false}, {6, 9, false},  {7, 1, true},
               {8, 0, true},  {-1, 5, false}, {0, 0, false}};
  for (const Case& c : cases) {
    vexahost::HostModel::Get().SetVersion(c.major, c.minor);
    IVexaUnknown* cls = p.Get(0);
    EXPECT_EQ(c.served, cls != nullptr) << c.major << "." << c.minor;
    if (cls) cls->Release();
  }
  vexahost::HostModel::Get().SetVersion(8, 0);
  vexahost::HostModel::Get().SetHookAnswers(5, false);  // a host that does not say its version
  EXPECT_EQ(nullptr, p.Get(0));
}

TEST_F(PluginEntry, FactoryTypeIsComparedExactly) {
  Plugin p("VexaTestProduct.so");
  ASSERT_TRUE(p.factory);
  std::array<uint8_t, 16> good{};
  VexaCOM::ParseUUIDText(VexaCOM::uuidtext::kPluginFactoryType, good.data());
  for (int i = 0; i < 16; ++i) {
    auto bad = good;
    bad[static_cast<size_t>(i)] ^= 0x01;
    EXPECT_EQ(nullptr, p.Get(0, bad.data())) << "byte " << i;
  }
  auto swapped = good;  // GUID structure order
  std::reverse(swapped.begin(), swapped.begin() + 4);
  std::reverse(swapped.begin() + 4, swapped.begin() + 6);
  std::reverse(swapped.begin() + 6, swapped.begin() + 8);
  EXPECT_EQ(nullptr, p.Get(0, swapped.data()));
  EXPECT_EQ(nullptr, p.factory(p.handle, nullptr, 0));
}

TEST_F(PluginEntry, IndexesNullModuleAndReferenceCounts) {
  Plugin p("VexaTestProduct.so");
  ASSERT_TRUE(p.factory);
  EXPECT_EQ(2, p.Count());
  EXPECT_EQ(nullptr, p.Get(2));
  EXPECT_EQ(nullptr, p.Get(-1));

  std::array<uint8_t, 16> t{};
  VexaCOM::ParseUUIDText(VexaCOM::uuidtext::kPluginFactoryType, t.data());
  EXPECT_EQ(nullptr, p.factory(nullptr, t.data(), 0));

  IVexaUnknown* a = p.Get(1);
  IVexaUnknown* b = p.Get(1);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  // Created with 1, the registry's 2nd, and the two the host holds.
  EXPECT_EQ(5, a->AddRef());
  EXPECT_EQ(4, a->Release());
  void* cls = nullptr;
  EXPECT_EQ(0, a->QueryInterface(kZunEffectClassUUID->bytes, &cls));
  static_cast<IVexaUnknown*>(cls)->Release();
  a->Release();
  b->Release();

  p.unload();
  p.unload();  // harmless twice
  IVexaUnknown* again = p.Get(0);
  EXPECT_TRUE(again);
  if (again) again->Release();
}

// Two plug-ins in one process each carry their own framework: separate registries, and
// neither exports allocation operators that would take over the process.
TEST_F(PluginEntry, TwoPluginsKeepTheirFrameworksApart) {
  Plugin one("VexaTestProduct.so");
  Plugin twin("VexaTestProductTwin.so");
  ASSERT_TRUE(one.factory && twin.factory);
  EXPECT_NE(reinterpret_cast<void*>(one.factory), reinterpret_cast<void*>(twin.factory));
  EXPECT_EQ(2, one.Count());
  EXPECT_EQ(3, twin.Count());
  IVexaUnknown* a = one.Get(0);
  IVexaUnknown* b = twin.Get(0);
  EXPECT_NE(a, b);
  a->Release();
  b->Release();

  for (void* h : {one.handle, twin.handle}) {
    // Looking the operator up through the plug-in finds one outside it, never its own.
    Dl_info info{};
    ASSERT_NE(0, dladdr(dlsym(h, "_Znwm"), &info));
    EXPECT_EQ(std::string::npos, std::string(info.dli_fname).find("VexaTestProduct"))
        << info.dli_fname;
    EXPECT_EQ(nullptr, dlsym(h, "_ZN19VexaPluginFramework23GetPluginClassRegistryEv"));
  }
}

// The plug-in library's export as the host calls it: QZ7.so loaded with dlopen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "core/com/InterfaceIDs.h"
#include "core/com/VexaCOM.h"
#include "host/HostModel.h"

namespace {

using VexaCOM::IVexaUnknown;

TEST(QZ7Entry, ServesEveryHostFromVersionZero) {
  const std::string path = std::string(std::getenv("VEXA_BINARY_DIR")) + "/lib/QZ7.so";
  // Never closed: like a host, the test keeps plug-in code mapped until the process ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(handle) << dlerror();
  auto factory = reinterpret_cast<void* (*)(void*, const void*, int32_t)>(
      dlsym(handle, "VexaPluginFactoryFunction"));
  ASSERT_TRUE(factory);
  std::array<uint8_t, 16> type{};
  VexaCOM::ParseUUIDText(VexaCOM::uuidtext::kPluginFactoryType, type.data());
  auto get = [&](int32_t index, const uint8_t* id, void* module) {
    return static_cast<IVexaUnknown*>(factory(module, id, index));
  };

  auto& host = vexahost::HostModel::Get();
  host.Reset();
  struct Case {
    int major, minor;
    bool served;
  } cases[] = {{0, 0, true}, {5, 0, true},   {7, 1, true},
               {8, 0, true}, {-1, 5, false}, {0, -1, false}};
  for (const Case& c : cases) {
    host.SetVersion(c.major, c.minor);
    IVexaUnknown* cls = get(0, type.data(), handle);
    EXPECT_EQ(c.served, cls != nullptr) << c.major << "." << c.minor;
    if (cls) cls->Release();
  }
  host.SetVersion(8, 0);
  host.SetHookAnswers(5, false);  // a host that does not say its version counts as 0.0
  IVexaUnknown* unanswered = get(0, type.data(), handle);
  EXPECT_NE(unanswered, nullptr);
  if (unanswered) unanswered->Release();
  host.SetHookAnswers(5, true);

  for (size_t i = 0; i < type.size(); ++i) {
    auto bad = type;
    bad[i] ^= 0x01;
    EXPECT_EQ(get(0, bad.data(), handle), nullptr) << "byte " << i;
  }
  EXPECT_EQ(get(1, type.data(), handle), nullptr);   // one class
  EXPECT_EQ(get(0, type.data(), nullptr), nullptr);  // no module handle
  host.Reset();
}

}  // namespace

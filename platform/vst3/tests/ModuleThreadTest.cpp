#include <gtest/gtest.h>

#include <thread>

#include "TestModules.h"
#include "TestSupport.h"
#include "vst3/Module.h"

namespace vst3test {
namespace {

// Threads that load and drop one module at the same time never enter it twice in a row nor
// exit it without an entry: the log alternates, and ends exited.
TEST(Vst3ModuleThreads, LoadsAndUnloadsOnManyThreadsPairEntriesWithExits) {
  CallLog log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 25; ++i) {
        std::string error;
        auto module = VST3::Hosting::Module::create(BundlePath(kEffectBundle), error);
        ASSERT_TRUE(module) << error;
        auto component = module->getFactory().createInstance<Steinberg::Vst::IComponent>(
            VST3::UID(kEffectComponentId));
        EXPECT_TRUE(component);
      }
    });
  }
  for (std::thread& t : threads) t.join();

  bool entered = false;
  int entries = 0;
  for (const std::string& line : log.lines()) {
    if (line == "ModuleEntry handle") {
      EXPECT_FALSE(entered) << "entered twice";
      entered = true;
      ++entries;
    } else if (line == "ModuleExit") {
      EXPECT_TRUE(entered) << "exited without an entry";
      entered = false;
    }
  }
  EXPECT_FALSE(entered);
  EXPECT_GE(entries, 1);
}

}  // namespace
}  // namespace vst3test

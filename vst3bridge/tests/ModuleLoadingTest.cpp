#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestModules.h"
#include "shell/ModuleLoading.h"

namespace {

std::string Bundle(const char* name) {
  const char* binary = std::getenv("VEXA_BINARY_DIR");
  return (std::filesystem::path(binary ? binary : ".") / "lib" / "vst3" /
          (std::string(name) + ".vst3"))
      .string();
}

TEST(FindSharedBySpec, GivesIndependentReferencesAndNothingForANonModule) {
  auto first = FindSharedBySpec(Bundle(vst3test::kEffectBundle));
  auto second = FindSharedBySpec(Bundle(vst3test::kEffectBundle));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  first.reset();
  auto component = second->getFactory().createInstance<Steinberg::Vst::IComponent>(
      VST3::UID(vst3test::kEffectComponentId));
  EXPECT_TRUE(component);

  EXPECT_EQ(nullptr,
            FindSharedBySpec(std::getenv("VEXA_SOURCE_DIR")
                                 ? std::string(std::getenv("VEXA_SOURCE_DIR")) + "/README.md"
                                 : "README.md"));
  EXPECT_EQ(nullptr, FindSharedBySpec(Bundle("NoSuchModule")));
}

}  // namespace

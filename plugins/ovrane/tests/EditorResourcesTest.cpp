// The editor's images and the looks it picks for modulators, macros and connectors.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "EditorResources.h"
#include "EditorTestSupport.h"
#include "OvraneStaticData.h"
#include "gui/graphics/BitmapContext.h"

using namespace ovrane;

namespace {
std::shared_ptr<CG::Image> Picture() {
  auto ctx = CG::BitmapContext::Create(8, 8);
  return ctx->CreateImage();
}
}  // namespace

// Published only when complete: a failed first load leaves nothing behind and is tried
// again in full; after a good one the loader is never asked again.
TEST(OvraneEditorImages, PublishedOnlyWhenEveryImageLoaded) {
  std::multiset<std::string> asked;
  bool broken = true;
  BundleImages images([&](const char* name) -> std::shared_ptr<CG::Image> {
    asked.insert(name);
    if (broken && std::string(name) == "knobrings") throw std::runtime_error("OS error");
    return Picture();
  });
  EXPECT_THROW(images.Get(kKnobGray), std::runtime_error);
  broken = false;
  asked.clear();
  ASSERT_NE(images.Get(kKnobGray), nullptr);
  EXPECT_EQ(asked.size(), size_t(kImageCount)) << "the whole set, from the start";
  EXPECT_EQ(asked.count("background"), 1u);
  asked.clear();
  EXPECT_NE(images.Get(kEnv2StageImage), nullptr);
  EXPECT_EQ(images.Get(kImageCount), nullptr);
  EXPECT_EQ(images.Get(-1), nullptr);
  EXPECT_TRUE(asked.empty()) << "the disk is read once";
  // Grids are cut into their frames.
  EXPECT_EQ(images.Get(kAssignButtonsImage)->Count(), 44);
  EXPECT_EQ(images.Get(kAssignButtonsImage)->Columns(), 4);
  EXPECT_EQ(images.Get(kKnobRingsImage)->Count(), 27);
  EXPECT_EQ(images.Get(kSmallKnobBlue2)->Count(), kKnobFrames);
  EXPECT_EQ(images.Get(kBackgroundImage)->Count(), 1);
}

// The drawn bundle: every image loads, each grid cut into whole cells of the sizes its
// panes are laid out for.
TEST(OvraneEditorImages, TheBuiltBundleLoads) {
  ovrane::test::UseBuiltBundle();
  for (int32_t i = 0; i < kImageCount; ++i) ASSERT_NE(LoadBundleImage(i), nullptr) << i;
  EXPECT_EQ(LoadBundleImage(kImageCount), nullptr);
  EXPECT_THROW(RequireBundleImage(-1), std::out_of_range);
  auto ring = LoadBundleImage(kKnobRingsImage);
  EXPECT_EQ(ring->CellWidth() * 3, float(ring->GetImage()->GetWidth()));
  EXPECT_EQ(ring->CellHeight() * 9, float(ring->GetImage()->GetHeight()));
}

TEST(OvraneEditorLooks, ModulatorsMacrosAndConnectors) {
  struct Case {
    int32_t code;
    int32_t modulatorKnob, macroKnob, connectorKnob;
    CG::Color modulatorColour, macroColour;
  };
  const Case cases[] = {
      {-1, kSmallKnobGray, kSmallKnobGray, kKnobGray, kGrayColor, kGrayColor},
      {0, kSmallKnobGray, kSmallKnobGray, kKnobGreen1, kGrayColor, kGrayColor},
      {1, kSmallKnobGreen1, kSmallKnobBlue1, kKnobGreen2, kEnvelope1Color, kMacro1Color},
      {2, kSmallKnobGreen2, kSmallKnobBlue2, kKnobGreen3, kEnvelope2Color, kMacro2Color},
      {3, kSmallKnobGreen3, kSmallKnobGray, kKnobMagenta1, kEnvFollowerColor, kGrayColor},
      {4, kSmallKnobMagenta1, kSmallKnobGray, kKnobMagenta2, kLFO1Color, kGrayColor},
      {5, kSmallKnobMagenta2, kSmallKnobGray, kKnobYellow, kLFO2Color, kGrayColor},
      {6, kSmallKnobYellow, kSmallKnobGray, kKnobBlue1, kPatternColor, kGrayColor},
      {7, kSmallKnobGray, kSmallKnobGray, kKnobBlue2, kGrayColor, kGrayColor},
      {8, kSmallKnobGray, kSmallKnobGray, kKnobGray, kGrayColor, kGrayColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ModulatorKnobImage(c.code), c.modulatorKnob);
    EXPECT_EQ(MacroKnobImage(c.code), c.macroKnob);
    EXPECT_EQ(AssignButtonKnobImage(c.code), c.connectorKnob);
    EXPECT_EQ((*ModulatorLabelStyle(c.code).style)->GetColor(), c.modulatorColour);
    EXPECT_EQ((*ModulatorLabelStyle(c.code).style)->GetSize(), 12.0);
    EXPECT_EQ((*ModulatorMenuLabelStyle(c.code).style)->GetColor(), c.modulatorColour);
    EXPECT_EQ((*ModulatorMenuLabelStyle(c.code).style)->GetSize(), 10.0);
    EXPECT_EQ((*MacroLabelStyle(c.code).style)->GetColor(), c.macroColour);
    EXPECT_EQ((*MacroMenuLabelStyle(c.code).style)->GetSize(), 10.0);
  }
  // The line palette: the connectors' colours at half alpha, pattern fifth, macros last.
  EXPECT_EQ(kModSourceLineColors[5], (CG::Color{0.953f, 1, 0.443f, 0.5f}));
  EXPECT_EQ(kModSourceLineColors[6], (CG::Color{0.361f, 0.788f, 1, 0.5f}));
  EXPECT_EQ(kModSourceLineColors[7], (CG::Color{0, 0.565f, 1, 0.5f}));
  EXPECT_EQ(kMacroTabColor, kMacro1Color);
  EXPECT_NE(&kMacroTabColor, &kMacro1Color);
}

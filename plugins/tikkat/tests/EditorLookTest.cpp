// The editor's formatter of frame counts as timecode, and its resources over the build's
// bundle: the seven images cut as the panes expect them, the palette and the format names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TikkatLayout.h"
#include "TimecodeFormatter.h"
#include "core/module/BundleName.h"
#include "core/module/ModuleGlobals.h"
#include "core/text/UtfConvert.h"

VEXA_BUNDLE_NAME("Tikkat");

namespace Tikkat {
namespace {

TEST(TimecodeFormatter, TextOfFramesByFormat) {
  struct Row {
    int32_t index;  // format index; -1: a new formatter
    double frames;
    const char16_t* text;
    float max;
  } rows[] = {
      {-1, 0, u"00:00:00;00", 2591999},
      {-1, 1800, u"00:01:00;02", 2591999},  // drop-frame skips ;00 and ;01
      {-1, 17982, u"00:10:00;00", 2591999},
      {0, 1800, u"00:01:00:00", 2591999},  // "not set" works as 30 fps
      {6, 1800, u"00:01:00:00", 2591999},
      {3, 90000, u"01:00:00:00", 2159999},  // 25 fps
      {5, 90000, u"00:50:03;00", 2591999},
      {6, 90000, u"00:50:00:00", 2591999},
      {2, 86399.9, u"00:59:59:23", 2073599},  // 24 fps; the value is truncated
      {9, 107892, u"01:00:00;00", 2591999},   // legacy 29.97 drop: an hour of drop-frame
  };
  for (const Row& r : rows) {
    TimecodeFormatter f;
    if (r.index >= 0) f.SetFormatIndex(r.index);
    EXPECT_EQ(std::u16string(r.text), f.ValueToText(r.frames)) << r.index << " " << r.frames;
    EXPECT_EQ(r.max, f.GetMax()) << r.index;
    EXPECT_EQ(0.0f, f.GetMin());
  }
}

TEST(TimecodeFormatter, TypedTextReadsInTheEffectiveFormat) {
  struct Row {
    int32_t index;
    const char16_t* text;
    float frames;  // -1: no timecode
  } rows[] = {
      {3, u"01:00:00:00", 90000},
      {6, u"01:00:00:00", 108000},
      {0, u"01:00:00:00", 108000},
      {5, u"00:01:00;02", 1800},
      {5, u" 1:2 ", 111488},
      {3, u"1.2,3;4", 93079},
      {3, u"12", 1080000},
      {3, u"123:00", -1},
      {3, u"1:2:3:4:5", -1},
      {3, u"1::2", -1},
      {3, u"ab", -1},
      {3, u"", -1},
  };
  for (const Row& r : rows) {
    TimecodeFormatter f;
    f.SetFormatIndex(r.index);
    EXPECT_EQ(r.frames, f.TextToValue(r.text)) << r.index;
    EXPECT_EQ(r.frames >= 0, f.IsValidText(r.text));
  }
}

// Typed text is valid up to the last frame of the format's day and no further: the field
// takes valid text as it reads, so a later label would leave the offset's range.
TEST(TimecodeFormatter, TypedTextEndsWithTheDay) {
  struct Row {
    int32_t index;
    const char16_t* text;
    bool valid;
  } rows[] = {
      {6, u"23:59:59:29", true},
      {6, u"24:00:00:00", false},
      {6, u"23:60:00:00", false},
      {0, u"24", false},
      {3, u"23:59:59:24", true},
      {3, u"23:59:59:25", false},
      {2, u"23:59:59:23", true},
      {2, u"24", false},
      {5, u"23:59:59;29", true},
      {5, u"99:99:99:99", false},
      {6, u"0", true},
      {6, u"00:00:00:99", true},
  };
  for (const Row& r : rows) {
    TimecodeFormatter f;
    f.SetFormatIndex(r.index);
    EXPECT_EQ(r.valid, f.IsValidText(r.text)) << r.index << " " << ToUtf8(r.text);
  }
}

TEST(TimecodeFormatter, SegmentsAndSteps) {
  TimecodeFormatter f;
  const std::u16string text = u"01:02:03;04";
  const int32_t segmentAt[] = {3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0};
  for (uint32_t caret = 0; caret <= 11; ++caret)
    EXPECT_EQ(segmentAt[caret], f.StepKindAt(text, caret)) << caret;
  EXPECT_EQ(std::make_pair(9u, 11u), f.SelectionAfterStep(text, 0));
  EXPECT_EQ(std::make_pair(6u, 8u), f.SelectionAfterStep(text, 1));
  EXPECT_EQ(std::make_pair(3u, 5u), f.SelectionAfterStep(text, 2));
  EXPECT_EQ(std::make_pair(0u, 2u), f.SelectionAfterStep(text, 3));
  EXPECT_EQ(std::make_pair(0u, 2u), f.SelectionAfterStep(text, -1));

  struct Row {
    int32_t index;
    double value;
    bool up;
    int32_t segment;
    float result;
  } rows[] = {
      {3, 10, true, 1, 35},   {3, 10, false, 2, 0},    {3, 10.7, true, 0, 11},
      {3, 0, true, 3, 90000}, {3, 0, true, -1, 90000}, {3, 0, true, 7, 90000},
      {6, 100, false, 0, 99}, {6, 100, true, 2, 1900}, {2, 2073599, true, 0, 2073600},
      {0, 5, true, 1, 35},
  };
  for (const Row& r : rows) {
    f.SetFormatIndex(r.index);
    EXPECT_EQ(r.result, f.Step(r.value, r.up, r.segment)) << r.index << " " << r.value;
  }
}

TEST(TimecodeFormatter, FormatIndexRoundTrips) {
  TimecodeFormatter f;
  EXPECT_EQ(5, f.GetFormatIndex());
  for (int32_t index = 0; index <= 9; ++index) {
    f.SetFormatIndex(index);
    EXPECT_EQ(index, f.GetFormatIndex());
  }
  f.SetFormatIndex(12);  // unknown: 29.97 drop-frame
  EXPECT_EQ(5, f.GetFormatIndex());
}

class TikkatLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { VexaPluginFramework::InitializeModuleGlobals(nullptr); }
};

TEST_F(TikkatLayoutTest, ImagesAreCutAsThePanesDrawThem) {
  using namespace TikkatLayout;
  // The first question, for image 5, loads them all.
  ASSERT_NE(nullptr, GetIconSet(kTabButtonImage));
  struct Row {
    int id;
    int columns, count;
  } rows[] = {
      {kPanelImage, 1, 1},          {kKnobImage, 8, 64},       {kCheckboxImage, 2, 2},
      {kMenuBackgroundImage, 2, 2}, {kKnobReadoutImage, 1, 1}, {kTabButtonImage, 2, 2},
      {kTachLightImage, 2, 2},
  };
  for (const Row& r : rows) {
    std::shared_ptr<CGIconSet> set = GetIconSet(r.id);
    ASSERT_NE(nullptr, set) << r.id;
    EXPECT_EQ(r.columns, set->Columns()) << r.id;
    EXPECT_EQ(r.count, set->Count()) << r.id;
    EXPECT_EQ(GetIconSet(r.id), set) << "loaded once";
  }
  EXPECT_EQ(nullptr, GetIconSet(-1));
  EXPECT_EQ(nullptr, GetIconSet(kImageCount));
  // Both fields and the menu share "menubg"; its cell must hold the menu's rectangle.
  EXPECT_EQ(180.0f, GetIconSet(kMenuBackgroundImage)->CellWidth());
  EXPECT_EQ(30.0f, GetIconSet(kMenuBackgroundImage)->CellHeight());
}

TEST_F(TikkatLayoutTest, PaletteAndFormatNames) {
  using namespace TikkatLayout;
  EXPECT_EQ(190.0f / 256, kTikkatGrey.red);
  EXPECT_EQ(255.0f / 256, kTikkatAmber.red);
  EXPECT_EQ(194.0f / 256, kTikkatAmber.green);
  EXPECT_EQ(68.0f / 256, kTikkatAmber.blue);
  EXPECT_EQ(17.0f / 256, kTikkatDarkAmber.blue);
  struct Row {
    int32_t index;
    const char16_t* name;
  } rows[] = {{0, u"not set"},         {1, u"23.976 fps"},     {4, u"29.97 fps"},
              {5, u"29.97 fps Drop"},  {7, u"30 fps Drop"},    {9, u"Legacy 29.97 Drop"},
              {10, u"29.97 fps Drop"}, {-1, u"29.97 fps Drop"}};
  for (const Row& r : rows) EXPECT_EQ(std::u16string(r.name), TikkatFormatName(r.index).GetText());
  EXPECT_EQ(u"Non-standard", LocalizedStrings::kFormats::kNonstandard::Get().GetText());
  EXPECT_EQ(std::string("Timecode formats"),
            LocalizedStrings::kFormats::kNonstandard::Get().GetTableName());
  EXPECT_EQ(std::string("Labels"), LocalizedStrings::kLabels::kLevel::Get().GetTableName());
}

}  // namespace
}  // namespace Tikkat

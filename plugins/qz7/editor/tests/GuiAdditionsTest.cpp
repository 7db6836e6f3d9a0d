// Rectangle arithmetic, modifier tests, collation (digit runs checked against GNU sort -V)
// and case mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "editvalue/EditUtilities.h"
#include "gfx/Bitmap.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Path.h"
#include "gui/keys/KeyEvent.h"
#include "gui/pasteboard/Pasteboard.h"
#include "gui/text/TextStyle.h"
#include "qz7/editor/GuiAdditions.h"
#include "qz7/editor/ImageMgr.h"
#include "qz7/editor/StringCompare.h"
#include "qz7/editor/ValueText.h"
#include "win/Keyboard.h"

using namespace qz7;
using Modifiers = ModifierKeys::Modifiers;

TEST(GuiAdditions, RectanglesTruncateTowardZero) {
  struct Case {
    QD::Rect got;
    QD::Rect want;
  };
  const QD::Rect tall(0, 0, 10, 4);
  for (const Case& c : {
           Case{QD::CenterIn(tall, QD::Rect(0, 0, 5, 4)), QD::Rect(-2, 0, 8, 4)},
           Case{QD::CenterIn(QD::Rect(3, 3, 5, 7), QD::Rect(10, 20, 20, 40)),
                QD::Rect(14, 28, 16, 32)},
           Case{QD::CenterOn(QD::Rect(0, 0, 5, 7), 10, 10), QD::Rect(8, 7, 13, 14)},
           Case{QD::CenterOn(QD::Rect(0, 0, 5, 7), -10, -10), QD::Rect(-12, -13, -7, -6)},
           Case{QD::MoveTo(QD::Rect(5, 6, 15, 26), -3, 2), QD::Rect(2, -3, 12, 17)},
           Case{QD::Union(QD::Rect(0, 5, 10, 8), QD::Rect(-2, 7, 4, 30)), QD::Rect(-2, 5, 10, 30)},
           Case{QD::MoveTo(QD::Rect(0, 0, 10, 10), 32760, 0), QD::Rect(0, 32760, 10, -32766)},
       })
    EXPECT_EQ(c.want, c.got) << c.got.top << "," << c.got.left << "," << c.got.bottom << ","
                             << c.got.right;
}

TEST(GuiAdditions, StrictContainmentLeavesTheEdgesOut) {
  const QD::Rect r(10, 20, 30, 40);
  struct Case {
    int h, v;
    bool strictly, loosely;
  };
  for (const Case& c :
       {Case{20, 15, false, true}, Case{21, 15, true, true}, Case{39, 29, true, true},
        Case{40, 20, false, true}, Case{30, 10, false, true}, Case{19, 15, false, false}}) {
    QD::Point p;
    p.Set(c.h, c.v);
    EXPECT_EQ(c.strictly, QD::ContainsStrictly(r, p)) << c.h << "," << c.v;
    EXPECT_EQ(c.loosely, r.Contains(p)) << c.h << "," << c.v;
  }
}

TEST(GuiAdditions, ModifierTests) {
  struct Case {
    uint32_t word;
    bool control, option, shift, commandOnly, optionOnly;
  };
  for (const Case& c :
       {Case{0, false, false, false, false, false}, Case{0x800, false, true, false, false, true},
        Case{0xA00, false, true, true, false, false}, Case{0x100, false, false, false, true, false},
        Case{0x1100, true, false, false, false, false}}) {
    const Modifiers m(c.word);
    EXPECT_EQ(c.control, HasControlModifier(m)) << c.word;
    EXPECT_EQ(c.option, HasOptionModifier(m)) << c.word;
    EXPECT_EQ(c.shift, HasShiftModifier(m)) << c.word;
    EXPECT_EQ(c.commandOnly, IsCommandModifierOnly(m)) << c.word;
    EXPECT_EQ(c.optionOnly, IsOptionModifierOnly(m)) << c.word;
  }
}

namespace {

std::vector<std::string> SortedByGnuSort(const std::vector<std::string>& names) {
  const std::string path = ::testing::TempDir() + "qz7_names.txt";
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    for (const auto& n : names) std::fprintf(f, "%s\n", n.c_str());
    std::fclose(f);
  }
  std::vector<std::string> out;
  const std::string command = "LC_ALL=C sort -V " + path;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    out.push_back(s);
  }
  pclose(pipe);
  return out;
}

}  // namespace

TEST(StringCompare, DigitRunsSortAsGnuSortVersionSorts) {
  std::vector<std::string> names;
  for (int osc : {1, 2, 9, 10, 12, 100})
    for (int bank : {3, 7, 20, 33, 101})
      names.push_back("Osc " + std::to_string(osc) + " bank " + std::to_string(bank));
  std::vector<std::string> shuffled = names;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (uint32_t flags : {0x20u, 0x40u}) {
    std::vector<std::string> ours = shuffled;
    std::sort(ours.begin(), ours.end(), [flags](const std::string& a, const std::string& b) {
      return CompareStringsLess(WideString(a.begin(), a.end()), WideString(b.begin(), b.end()),
                                flags);
    });
    EXPECT_EQ(SortedByGnuSort(shuffled), ours) << flags;
  }
  // Without the flag digits compare one by one.
  EXPECT_EQ(-1, CompareStrings(u"Patch 10", u"Patch 9", 0));
  EXPECT_EQ(1, CompareStrings(u"Patch 10", u"Patch 9", 0x20));
}

TEST(StringCompare, FlagsChooseWhatIsIgnored) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    uint32_t flags;
    int want;
  };
  for (const Case& c : {
           Case{u"bass", u"BASS", 0, -1},
           Case{u"bass", u"BASS", 1, 0},
           Case{u"caf\u00e9", u"cafe", 0, 1},
           Case{u"caf\u00e9", u"cafe", 2, 0},
           Case{u"caf\u00e9", u"CAFE", 3, 0},
           Case{u"caf\u00e9", u"CAFE", 2, -1},
           Case{u"cafe\u0301", u"caf\u00e9", 4, 0},
           Case{u"\uff21\uff22", u"AB", 8, 0},
           Case{u"\uff21\uff22", u"AB", 0, 1},
           Case{u"Pad 2", u"Pad 2", 0x20, 0},
           Case{u"", u"a", 0, -1},
       })
    EXPECT_EQ(c.want, CompareStrings(c.a, c.b, c.flags))
        << std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a)).size() << " " << c.flags;
}

TEST(StringCompare, CaseMapping) {
  EXPECT_EQ(u"SAW \u00c9TUDE", ToUpperString(u"saw \u00e9tude"));
  EXPECT_EQ(u"STRASSE", ToUpperString(u"stra\u00dfe"));  // one letter becomes two
  EXPECT_EQ(u"lead 2", MapStringCase(u"LEAD 2", false));
  EXPECT_EQ(u"", ToUpperString(u""));
}

TEST(ValueText, DecimalFormaterSignsAndInfinity) {
  using F = DecimalValueFormater;
  struct Case {
    int decimals;
    uint32_t flags;
    double value;
    const char16_t* want;
  };
  for (const Case& c : {
           Case{1, F::kShowPlus, 3.25, u"+3.2"},
           Case{2, F::kShowPlus, 3.256, u"+3.26"},
           Case{1, 0, 3.25, u"3.2"},
           Case{1, F::kShowPlus, -3.25, u"-3.2"},
           Case{1, F::kShowPlus, 0.0, u"0.0"},
           Case{1, F::kShowPlus, -0.01, u"0.0"},
           Case{0, F::kShowPlus | F::kMinimumIsInfinite, -96.0, u"-\u221e"},
           Case{0, F::kShowPlus | F::kMinimumIsInfinite, -97.0, u"-\u221e"},
           Case{0, F::kShowPlus | F::kMinimumIsInfinite, -95.0, u"-95"},
           Case{0, F::kMinimumIsInfinite, 6.0, u"6"},
           Case{0, 0, -96.0, u"-96"},
       }) {
    F formater(c.decimals, 1.0, c.flags);
    formater.SetRange(-96.0f, 12.0f);
    EXPECT_EQ(WideString(c.want), formater.ValueToText(c.value)) << c.value << " " << c.flags;
  }
  F formater(1, 0.5, F::kShowPlus | F::kMinimumIsInfinite);
  formater.SetRange(-96.0f, 12.0f);
  EXPECT_EQ(-96.0f, formater.TextToValue(u"-\u221e"));
  EXPECT_EQ(3.5f, formater.TextToValue(u"+3.5"));
  EXPECT_TRUE(std::isnan(formater.TextToValue(u"loud")));
}

TEST(ValueText, IconMenuGridUsesOnlyTheColumnsItNeeds) {
  const RowColumnTranslator grid(7, 2);
  struct Case {
    int items, columns, rows;
  };
  for (const Case& c : {Case{12, 6, 2}, Case{14, 7, 2}, Case{15, 7, 2}, Case{1, 1, 1},
                        Case{3, 2, 2}, Case{0, 0, 0}})
    EXPECT_EQ(c.columns, grid.ColumnCount(c.items)) << c.items;
  int row = -1, column = -1;
  ASSERT_TRUE(grid.CellOf(7, 12, row, column));
  EXPECT_EQ(1, row);
  EXPECT_EQ(1, column);
  EXPECT_EQ(7, grid.ItemAt(1, 1, 12));
  EXPECT_FALSE(grid.CellOf(14, 15, row, column)) << "past the grid";
  EXPECT_EQ(-1, grid.ItemAt(1, 6, 12));
  EXPECT_EQ(-1, grid.ItemAt(1, 5, 11)) << "an empty cell";
  EXPECT_THROW(RowColumnTranslator(0, 2), std::invalid_argument);
}

TEST(ImageTable, KeepsIdOrderAndTheFirstImageOfAnId) {
  auto write = [](const std::string& name, uint32_t w, uint32_t h) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(gfx::Bitmap::Create(w, h)->SavePng(path));
    return WideString(path.begin(), path.end());
  };
  const WideString small = write("qz7_small.png", 4, 3);
  const WideString large = write("qz7_large.png", 9, 7);
  ImageMgr images;
  images.Add(5, large);
  images.Add(2, small);
  images.Add(5, small);  // the first image of id 5 stays
  EXPECT_EQ(2u, images.Count());
  ASSERT_NE(nullptr, images.Get(5));
  EXPECT_EQ(9u, images.Get(5)->GetWidth());
  EXPECT_EQ(3u, images.Get(2)->GetHeight());
  EXPECT_EQ(nullptr, images.Get(3));
  EXPECT_THROW(images.Add(7, u"/nonexistent/qz7.png"), std::runtime_error);
  EXPECT_EQ(2u, images.Count());
}

TEST(ImageTable, PasteboardTextDropsOneFinalNul) {
  const uint8_t withNul[] = {'O', 0, 'k', 0, 0, 0};
  const uint8_t odd[] = {'O', 0, 'k', 0, 0x41};
  struct Case {
    const uint8_t* bytes;
    size_t size;
    const char16_t* want;
  };
  for (const Case& c : {Case{withNul, 6, u"Ok"}, Case{withNul, 4, u"Ok"}, Case{withNul, 0, u""},
                        Case{odd, 5, u"Ok"}, Case{nullptr, 4, u""}})
    EXPECT_EQ(WideString(c.want), TextFromUTF16Bytes(c.bytes, c.size)) << c.size;

  // The translator answers the text flavour only, and reads a stream as the bytes above.
  const UTextTranslator translator;
  EXPECT_TRUE(translator.Matches(Pasteboard::UtxtType()));
  EXPECT_FALSE(translator.Matches(Pasteboard::FilenamesType()));
  EXPECT_FALSE(translator.Matches(Pasteboard::UtxtType() + u"x"));
  EXPECT_EQ(u"Ok", translator.ToText(std::vector<uint8_t>(withNul, withNul + 6)));
}

namespace {

uint32_t Rgb(CG::BitmapContext& context, int x, int y) {
  const CG::Pixels p = context.LockPixels();
  return p.Data()[static_cast<size_t>(y) * p.Width() + x] & 0xFFFFFF;
}

}  // namespace

// The drawing helpers on a 40 x 20 black bitmap (y runs up in the context, down in pixels).
TEST(GuiAdditions, DrawingHelpersPaintWhereTheySay) {
  auto bitmap = CG::BitmapContext::Create(40, 20);
  bitmap->SetRGBFillColor(0, 0, 0, 1);
  bitmap->FillRect(CG::Rect(0, 0, 40, 20));
  auto red = CG::BitmapContext::Create(4, 4);
  red->SetRGBFillColor(1, 0, 0, 1);
  red->FillRect(CG::Rect(0, 0, 4, 4));
  // Stored size 6 x 3, drawn at (2, 1): pixels x 2..7, rows 16..18.
  IconImage(red->CreateImage(), 6, 3).DrawAt(*bitmap, CG::Point(2, 1));
  EXPECT_EQ(0xFF0000u, Rgb(*bitmap, 2, 18));
  EXPECT_EQ(0xFF0000u, Rgb(*bitmap, 7, 16));
  EXPECT_EQ(0u, Rgb(*bitmap, 8, 17));
  EXPECT_EQ(0u, Rgb(*bitmap, 4, 15));

  // Frame 1 (green) of a two-frame strip by origin and size: x 10..13, rows 10..17.
  auto strip = CG::BitmapContext::Create(2, 4);
  strip->SetRGBFillColor(0, 0, 1, 1);
  strip->FillRect(CG::Rect(0, 2, 2, 2));  // frame 0 is the top row
  strip->SetRGBFillColor(0, 1, 0, 1);
  strip->FillRect(CG::Rect(0, 0, 2, 2));
  CGIconSet(strip->CreateImage(), 1, 2).DrawFrame(*bitmap, 1, CG::Point(10, 2), CG::Point(4, 8));
  // (Scaling blends the frames' shared edge: the middle rows only.)
  EXPECT_EQ(0x00FF00u, Rgb(*bitmap, 10, 14));
  EXPECT_EQ(0x00FF00u, Rgb(*bitmap, 13, 13));
  EXPECT_EQ(0u, Rgb(*bitmap, 14, 13));
  EXPECT_EQ(0u, Rgb(*bitmap, 12, 9));
  EXPECT_EQ(0u, Rgb(*bitmap, 12, 18));

  // Two rectangles joined into one path fill both.
  CG::Path a, b;
  a.AddRect(CG::Rect(20, 0, 2, 2));
  b.AddRect(CG::Rect(30, 0, 2, 2));
  a.AddPath(b);
  bitmap->BeginPath();
  bitmap->AddPath(a);
  bitmap->SetRGBFillColor(1, 1, 1, 1);
  bitmap->FillPath();
  EXPECT_EQ(0xFFFFFFu, Rgb(*bitmap, 20, 19));
  EXPECT_EQ(0xFFFFFFu, Rgb(*bitmap, 31, 18));
  EXPECT_EQ(0u, Rgb(*bitmap, 25, 19));

  // The highlight: a tenth of white inside, a brighter outline at its edge.
  CG::DrawHighlight(*bitmap, CG::Rect(20, 6, 16, 10));
  const uint32_t inside = Rgb(*bitmap, 28, 9);
  EXPECT_NEAR(26, static_cast<int>(inside & 0xFF), 2);
  EXPECT_EQ(inside & 0xFF, (inside >> 16) & 0xFF) << "white, not tinted";
  EXPECT_GT(Rgb(*bitmap, 20, 9) & 0xFF, (inside & 0xFF) + 20);
}

TEST(GuiAdditions, ThreeArgumentTextStyleHasNoSpacingAndPlainSelectors) {
  const Text::Style style("Lucida Grande", 7.0, CG::Color{1, 1, 1, 1});
  EXPECT_EQ("Lucida Grande", style.GetFontName());
  EXPECT_EQ(7.0, style.GetSize());
  EXPECT_EQ(0.0, style.GetSpacing());
  EXPECT_EQ(0, style.GetWeight() | style.GetStretch() | style.GetSlant());
  EXPECT_EQ(1.0f, style.GetColor().red);
}

// The interpreter's codes for the keys the editor's fields react to, through the event's test
// and the fixed ones.
TEST(GuiAdditions, KeyActionsOfTheUsualKeys) {
  struct Case {
    int virtualKey;
    uint32_t modifiers;
    int32_t code;
    bool (*fixed)(int32_t);
  };
  const uint32_t cmd = ModifierKeys::kCommand;
  for (const Case& k :
       {Case{'X', cmd, 1, KeyAction::IsCut}, Case{'C', cmd, 2, KeyAction::IsCopy},
        Case{'V', cmd, 3, KeyAction::IsPaste}, Case{'A', cmd, 4, KeyAction::IsSelectAll},
        Case{'Z', cmd, 5, KeyAction::IsUndo}, Case{win::VK_RETURN, 0, 9, KeyAction::IsEnter},
        Case{win::VK_ESCAPE, 0, 10, KeyAction::IsEscape},
        Case{win::VK_ESCAPE, cmd, 0, KeyAction::IsEscape}}) {
    const Modifiers m(k.modifiers);
    const TranslatedKey t = TranslateVirtualKey(k.virtualKey, m);
    KeyEvent event(t.characters, GetKeyCode(k.virtualKey), m, t.deadKey, k.virtualKey);
    event.action = GetKeyActionInterpreter()->GetAction(event);
    EXPECT_TRUE(event.IsAction(k.code)) << k.virtualKey << " gives " << event.action;
    EXPECT_EQ(k.code != 0, k.fixed(event.action)) << k.virtualKey;
    EXPECT_FALSE(event.IsAction(k.code + 1));
  }
}

TEST(StringCompare, UpperCaseLabellerShowsLabelOrName) {
  MenuItem item(u"Straße", 1);
  item.SetLabel(u"1/4 note");
  EXPECT_EQ(u"1/4 NOTE", UpperCaseMenuItemLabeller(1).Label(item));
  EXPECT_EQ(u"STRASSE", UpperCaseMenuItemLabeller(0).Label(item));
}

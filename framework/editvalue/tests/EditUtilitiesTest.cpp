// The parts around the value field: key-action tests, caret blink interval, beep, rectangle
// inset, path assignment, the one-step string drawer, the drag-target test, clipboard text
// and the C-style value formatter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "editvalue/ClipboardText.h"
#include "editvalue/EditUtilities.h"
#include "editvalue/ValueFormater.h"
#include "gui/graphics/Path.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/pasteboard/PasteboardWin.h"
#include "gui/strings/StringDrawer.h"
#include "gui/text/TextStyle.h"
#include "win/Ole.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

namespace {

void ExpectRect(const CG::Rect& expected, const CG::Rect& actual) {
  EXPECT_FLOAT_EQ(expected.x, actual.x);
  EXPECT_FLOAT_EQ(expected.y, actual.y);
  EXPECT_FLOAT_EQ(expected.width, actual.width);
  EXPECT_FLOAT_EQ(expected.height, actual.height);
}

}  // namespace

TEST(EditUtilities, KeyActionTests) {
  using Test = bool (*)(int32_t);
  const std::pair<Test, int32_t> tests[] = {{KeyAction::IsCut, 1},   {KeyAction::IsCopy, 2},
                                            {KeyAction::IsPaste, 3}, {KeyAction::IsSelectAll, 4},
                                            {KeyAction::IsUndo, 5},  {KeyAction::IsEnter, 9}};
  for (int32_t action = -1; action <= 40; ++action) {
    for (auto [test, code] : tests) EXPECT_EQ(test(action), action == code) << action;
    EXPECT_TRUE(KeyAction::Is(action, action));
    EXPECT_FALSE(KeyAction::Is(action, action + 1));
  }
}

TEST(EditUtilities, InsetRespectsTheSignOfTheSize) {
  const struct {
    CG::Rect in, out;
  } cases[] = {
      {{10, 20, 100, 50}, {11, 22, 96, 44}},   {{10, 20, -100, 50}, {7, 22, -96, 44}},
      {{10, 20, 100, -50}, {11, 16, 96, -44}}, {{10, 20, -100, -50}, {7, 16, -96, -44}},
      {{0, 0, 0, 0}, {1, 2, -4, -6}},
  };
  for (const auto& c : cases) ExpectRect(c.out, CG::InsetRect(c.in, 1, 2, 3, 4));
  // Negative amounts move the edges outwards.
  ExpectRect(CG::Rect(9, 18, 104, 56), CG::InsetRect(CG::Rect(10, 20, 100, 50), -1, -2, -3, -4));
}

TEST(EditUtilities, CaretBlinkIntervalAndBeep) {
  win::ResetWindowSystem();
  const std::pair<win::UINT, double> cases[] = {{0, 500e6}, {530, 530e6}, {1200, 1200e6}};
  for (auto [ms, ns] : cases) {
    win::SystemSettings s = win::GetSystemSettings();
    s.caretBlinkTime = ms;
    win::SetSystemSettings(s);
    EXPECT_EQ(GetCaretBlinkInterval(), ns) << ms;
  }
  PlatformBeep();
  EXPECT_EQ(win::TakeMessageBeeps(), std::vector<win::UINT>{0x30});
  win::ResetWindowSystem();
}

TEST(EditUtilities, PathAssignmentEndsTheSourcesOpenFigure) {
  CG::Path open;
  open.MoveToPoint(1, 1);
  open.AddLineToPoint(5, 1);
  ASSERT_EQ(CG::Path::kFigureOpen, open.State());
  CG::Path& self = open;
  open = self;
  EXPECT_EQ(CG::Path::kFigureOpen, open.State()) << "assigning a path to itself changes nothing";
  CG::Path copy;
  copy.MoveToPoint(9, 9);
  copy = open;
  EXPECT_EQ(CG::Path::kFigureEnded, open.State());
  EXPECT_EQ(CG::Path::kFigureEnded, copy.State());
  EXPECT_EQ(CG::Point(5, 1), copy.CurrentPoint());
}

// The one-step string drawer lays the text out as asked: right-aligned text ends at the
// bounds' right edge, left-aligned text starts at its left.
TEST(EditUtilities, StringDrawerSetUpInOneStep) {
  auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 11.0, CG::Color{0, 0, 0, 1});
  for (int alignment : {0, 1}) {
    StandardCGStringDrawer drawer(style, alignment, 1, 0, 0, 0.0f, true);
    drawer.SetBounds(QD::Rect(0, 0, 20, 200));
    QD::Rect frame;
    drawer.SetText(u"-12.5 dB", frame);
    const CG::Rect r = drawer.GetRangeBounds(0, 8);
    if (alignment == 1)
      EXPECT_NEAR(r.x + r.width, 200.0f, 1.0f);
    else
      EXPECT_NEAR(r.x, 0.0f, 1.0f);
    EXPECT_GT(r.width, 20.0f);
  }
}

// The drag target: the root always; below it, a pane while every pane from the root down is
// its parent's drop target.
TEST(EditUtilities, DragTargetWalksUpToTheRoot) {
  struct Accepting : PluginSubpane {
    bool SelfCanAcceptDrag(DnD::Drop&) override { return true; }
  };
  struct Group : PluginCompoundPane {
    bool SelfCanAcceptDrag(DnD::Drop&) override { return true; }
  };
  struct Root : PluginCompoundPane {
    void InvalRect(const QD::Rect&) override {}
    void RedrawRect(const QD::Rect&) override {}
  } root;
  root.SetFrame(QD::Rect(0, 0, 100, 100));
  auto add = [](PluginCompoundPane& parent, std::unique_ptr<PluginSubpane> child,
                const QD::Rect& frame) {
    PluginSubpane* raw = child.get();
    raw->SetFrame(frame);
    parent.AddChild(child);
    return raw;
  };
  auto* group = static_cast<Group*>(add(root, std::make_unique<Group>(), QD::Rect(0, 0, 50, 50)));
  PluginSubpane* leaf = add(*group, std::make_unique<Accepting>(), QD::Rect(0, 0, 20, 20));
  PluginSubpane* sibling = add(root, std::make_unique<Accepting>(), QD::Rect(60, 60, 90, 90));

  DnD::Drop drop;
  EXPECT_TRUE(root.IsDragTarget()) << "the root, with no drag at all";
  EXPECT_FALSE(group->IsDragTarget());
  EXPECT_FALSE(leaf->IsDragTarget());
  root.DragEnter(drop, QD::Point(10, 10));  // over the leaf inside the group
  EXPECT_TRUE(group->IsDragTarget());
  EXPECT_TRUE(leaf->IsDragTarget());
  EXPECT_FALSE(sibling->IsDragTarget());
  root.DragMove(drop, QD::Point(40, 40));  // over the group, beside the leaf
  EXPECT_TRUE(group->IsDragTarget());
  EXPECT_FALSE(leaf->IsDragTarget());
  root.DragMove(drop, QD::Point(70, 70));  // over the sibling: the group's own child stays
  EXPECT_TRUE(sibling->IsDragTarget());
  EXPECT_FALSE(group->IsDragTarget());
  root.DragMove(drop, QD::Point(10, 10));
  EXPECT_TRUE(leaf->IsDragTarget());
  root.DragLeave(drop);
  EXPECT_FALSE(leaf->IsDragTarget());
  root.DragEnter(drop, QD::Point(10, 10));
  root.Drop(drop, QD::Point(10, 10));
  EXPECT_FALSE(group->IsDragTarget()) << "a drop ends it";
  EXPECT_FALSE(leaf->IsDragTarget());
  EXPECT_TRUE(root.IsDragTarget());
}

TEST(EditUtilities, BoardsItemsAndTextData) {
  Pasteboard::Board board;
  Pasteboard::Item& item = board.AddItem();
  EXPECT_EQ(1u, board.GetItemCount());
  EXPECT_EQ(0u, item.GetEntryCount());
  auto first = std::make_shared<Pasteboard::UStringData>(u"first");
  auto second = std::make_shared<Pasteboard::UStringData>(u"second");
  item.AddType(first, u"a");
  item.AddType(second, u"a");  // the type is taken: the first data stays
  item.AddType(second, u"b");
  ASSERT_EQ(2u, item.GetEntryCount());
  EXPECT_EQ(first, item.GetEntry(0).second);
  EXPECT_EQ(u"b", item.GetEntry(1).first);

  Pasteboard::UStringData empty(u"");
  EXPECT_EQ(0u, empty.GetSize());
  EXPECT_NE(nullptr, empty.GetBytes());
  Pasteboard::UStringData text(u"0.25\u00b5");
  EXPECT_EQ(10u, text.GetSize());
  EXPECT_EQ(0, std::memcmp(text.GetBytes(), u"0.25\u00b5", 10));
  EXPECT_THROW(text.GetFilePaths(), std::runtime_error);
}

// Clipboard text: a round trip; a block of odd size gives only whole units and nothing past
// it; the text ends at its first 0; no text or no clipboard gives nothing.
TEST(EditUtilities, ClipboardText) {
  win::ResetWindowSystem();
  win::OleSetClipboard(nullptr);
  EXPECT_EQ(u"", Pasteboard::GetClipboardText()) << "an empty clipboard";
  Pasteboard::PutTextOnClipboard(u"-3.5 dB");
  EXPECT_EQ(u"-3.5 dB", Pasteboard::GetClipboardText());

  auto put = [](std::vector<uint8_t> bytes, const WideString& type) {
    auto board = std::make_shared<Pasteboard::Board>();
    board->AddItem().AddType(std::make_shared<Pasteboard::ByteData>(std::move(bytes)), type);
    Pasteboard::PutBoardOnClipboard(board);
  };
  const struct {
    std::vector<uint8_t> bytes;
    WideString text;
  } cases[] = {
      {{'1', 0, '2', 0, '3'}, u"123"},  // the rendered block gains a 16-bit zero: 7 bytes
      {{'1', 0, '2'}, u"12"},          {{'4', 0, 0, 0, '5', 0}, u"4"}, {{'7'}, u"7"}, {{}, u""},
  };
  for (const auto& c : cases) {
    put(c.bytes, Pasteboard::UtxtType());
    EXPECT_EQ(c.text, Pasteboard::GetClipboardText()) << c.bytes.size() << " bytes";
  }
  put({'1', 0}, Pasteboard::FileUrlType());
  EXPECT_EQ(u"", Pasteboard::GetClipboardText()) << "no text type";
  win::OleSetClipboard(nullptr);
  win::ResetWindowSystem();
}

TEST(EditUtilities, CStyleFormaterStepsWithinItsRange) {
  CStyleValueFormater f("%.2f", 0.1);
  f.SetRange(0.0f, 1.0f);
  const struct {
    double value;
    bool up;
    float result;
  } steps[] = {{0.95, true, 1.0f}, {0.05, false, 0.0f}, {0.5, true, 0.6f},  {0.5, false, 0.4f},
               {1.0, true, 1.0f},  {0.0, false, 0.0f},  {-3.0, true, 0.0f}, {7.0, false, 1.0f}};
  for (const auto& s : steps) EXPECT_EQ(s.result, f.Step(s.value, s.up, 0)) << s.value << s.up;
  // Crossed bounds: below min gives min, anything else max.
  f.SetRange(1.0f, 0.0f);
  EXPECT_EQ(1.0f, f.Step(0.5, false, 0));
  EXPECT_EQ(0.0f, f.Step(1.5, true, 0));
  EXPECT_FALSE(f.IsValidText(u"0.5"));
  EXPECT_FALSE(f.IsValidText(u"1"));
  EXPECT_FALSE(f.IsValidText(u"0"));
}

TEST(EditUtilities, CStyleFormaterReadsAndWritesText) {
  CStyleValueFormater f("%.2f", 0.05);
  f.SetRange(-1.0f, 1.0f);
  const struct {
    WideString text;
    float value;  // NaN: none read
    bool valid;
  } cases[] = {
      {u"0.5", 0.5f, true},    {u" 0.5x", 0.5f, true},  {u"abc", NAN, false},
      {u"", NAN, false},       {u"-1", -1.0f, true},    {u"1.00", 1.0f, true},
      {u"1.01", 1.01f, false}, {u"-1.5", -1.5f, false}, {u"1e300", NAN, false},
      {u"+.25", 0.25f, true},  {u"x0.5", NAN, false},   {u"\u00b5", NAN, false},
  };
  for (const auto& c : cases) {
    const float v = f.TextToValue(c.text);
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(v)) << std::string(c.text.begin(), c.text.end());
    else
      EXPECT_EQ(c.value, v);
    EXPECT_EQ(c.valid, f.IsValidText(c.text));
  }
  EXPECT_TRUE(f.IsValidText(f.ValueToText(f.GetMin())));
  EXPECT_TRUE(f.IsValidText(f.ValueToText(f.GetMax())));
  EXPECT_EQ(u"0.38", f.ValueToText(0.375001));
  EXPECT_EQ(u"-∞ dB", CStyleValueFormater("-∞ dB", 1).ValueToText(0));
  EXPECT_EQ(0, f.StepKindAt(u"0.38", 2));
  EXPECT_EQ((std::pair<uint32_t, uint32_t>(0, 4)), f.SelectionAfterStep(u"0.38", 0));
}

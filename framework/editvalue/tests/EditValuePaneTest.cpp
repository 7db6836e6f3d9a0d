// The value field driven as a user drives it: keys through the key-action interpreter, clicks
// and drags through the window's message loop, the wheel, the refresh tick and the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editvalue/ClipboardText.h"
#include "editvalue/EditValuePane.h"
#include "gui/event/EventUtils.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/keys/KeyEvent.h"
#include "gui/pane/PluginCompoundPane.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/Ole.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

using namespace win;
using Modifiers = ModifierKeys::Modifiers;

namespace {

class Root : public PluginCompoundPane {
 public:
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void InvalRect(const QD::Rect&) override { ++invalidations; }
  void RedrawRect(const QD::Rect&) override {}
  int invalidations = 0;
};

// Records what the field tells both kinds of listener.
struct Recorder : EditValuePaneListener, ScalarDependent {
  std::vector<std::string> log;
  std::vector<double> values;
  void BeginChange(EditValuePane*, Modifiers) override { log.push_back("begin"); }
  void ValueChanged(EditValuePane* p, Modifiers) override {
    log.push_back("value");
    values.push_back(p->GetValue());
  }
  void ValueStepped(EditValuePane* p, Modifiers) override {
    log.push_back("step");
    values.push_back(p->GetValue());
  }
  void EndChange(EditValuePane*, Modifiers) override { log.push_back("end"); }
  void BeginChange(ScalarProvider*, Modifiers) override { log.push_back("Begin"); }
  void ValueChanged(ScalarProvider* p, Modifiers) override {
    log.push_back("Value");
    values.push_back(p->GetValue());
  }
  void EndChange(ScalarProvider*, Modifiers) override { log.push_back("End"); }
};

Root* gRoot = nullptr;
constexpr UINT kDone = WM_USER + 7;

LRESULT TreeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN && gRoot) {
    HWND previous = SwapCaptureWindow(w);
    Modifiers mods;
    mods.SetCommand((wp & MK_CONTROL) != 0);
    mods.SetShift((wp & MK_SHIFT) != 0);
    gRoot->MouseDown(
        QD::Point(static_cast<int16_t>(GET_Y_LPARAM(lp)), static_cast<int16_t>(GET_X_LPARAM(lp))),
        mods);
    RestoreCaptureWindow(previous);
    PostMessageW(nullptr, kDone, 0, 0);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

constexpr uint32_t kCtrl = ModifierKeys::kCommand, kShift = ModifierKeys::kShift;

class EditValue : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    fakeclock::Install();
    OleSetClipboard(nullptr);
    WNDCLASSEXW wc;
    wc.lpfnWndProc = TreeProc;
    wc.lpszClassName = u"EditValue";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, u"EditValue", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 400, 400,
                             nullptr, nullptr, nullptr, nullptr);
    root = std::make_unique<Root>();
    root->SetFrame(QD::Rect(0, 0, 400, 400));
    gRoot = root.get();
  }
  void TearDown() override {
    gRoot = nullptr;
    root.reset();
    OleSetClipboard(nullptr);
    fakeclock::Uninstall();
    ResetWindowSystem();
  }

  // A field 100 wide and 20 high at (x, y), range 0 to 1 unless set, "%.2f" in steps of 0.05.
  EditValuePane* Field(int x = 100, int y = 100, const char* format = "%.2f", double step = 0.05) {
    auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 11.0, CG::Color{0, 0, 0, 1});
    auto pane = std::make_unique<EditValuePane>(
        std::make_shared<FramelessEditPaneDrawer>(CG::Color{1, 1, 1, 1}), style, 0,
        std::make_shared<CStyleValueFormater>(format, step));
    EditValuePane* raw = pane.get();
    raw->SetFrame(QD::Rect(y, x, y + 20, x + 100));
    std::unique_ptr<PluginSubpane> p(std::move(pane));
    root->AddChild(p);
    return raw;
  }

  // A key as the window bridge delivers it.
  bool Key(int virtualKey, uint32_t modifiers = 0) {
    const Modifiers m(modifiers);
    const TranslatedKey t = TranslateVirtualKey(virtualKey, m);
    KeyEvent event(t.characters, GetKeyCode(virtualKey), m, t.deadKey, virtualKey);
    event.action = GetKeyActionInterpreter()->GetAction(event);
    return root->KeyDown(event);
  }
  void Type(const WideString& text) {
    for (WideChar c : text) {
      KeyEvent event(WideString(1, c), 0, Modifiers(), false, 0);
      event.action = GetKeyActionInterpreter()->GetAction(event);
      root->KeyDown(event);
    }
  }
  void Press(int x, int y) {
    InjectMouseMove(x, y);
    InjectMouseButton(0, true);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      if (msg.message == kDone) return;
      DispatchMessageW(&msg);
    }
  }
  void Drag(int x, int y, const std::vector<std::pair<int, int>>& to) {
    int64_t t = static_cast<int64_t>(fakeclock::NowMs());
    for (auto at : to)
      fakeclock::ScheduleAt(t += 10, [at] { InjectMouseMove(at.first, at.second); });
    fakeclock::ScheduleAt(t + 10, [] { InjectMouseButton(0, false); });
    Press(x, y);
  }
  void Click(int x, int y) { Drag(x, y, {}); }

  HWND window = nullptr;
  std::unique_ptr<Root> root;
};

std::string Narrow(const WideString& w) { return std::string(w.begin(), w.end()); }

}  // namespace

TEST_F(EditValue, StartsAtZeroAndFollowsItsRange) {
  EditValuePane* f = Field();
  EXPECT_EQ(0.0, f->GetValue());
  EXPECT_EQ(u"0.00", f->GetText());
  Recorder r;
  r.Listen(f);
  f->SetValue(0.5);
  f->SetValue(0.5);  // unchanged: nothing told
  f->SetValue(3.0);  // clamped
  EXPECT_EQ(1.0, f->GetValue());
  EXPECT_EQ(u"1.00", f->GetText());
  f->SetRange(0.0, 0.25);
  EXPECT_EQ(0.25, f->GetValue());
  EXPECT_EQ((std::vector<double>{0.5, 0.5, 1.0, 1.0, 0.25, 0.25}), r.values);
  f->SetValue(-1.0);
  EXPECT_EQ(0.0, f->GetValue());
}

// Enter commits valid text and tells both kinds of listener; text that is no number, or one
// out of range, beeps and is selected whole; Escape shows the value again.
TEST_F(EditValue, EnterCommitsValidTextAndBeepsAtInvalidText) {
  EditValuePane* f = Field();
  Recorder r;
  r.Listen(f);
  f->RequestFocus();
  Key(VK_END);
  Key(VK_BACK);
  Key(VK_BACK);
  Type(u"37");
  EXPECT_EQ(u"0.37", f->GetText());
  EXPECT_EQ(0.0, f->GetValue()) << "nothing counts before the commit";
  Key(VK_RETURN);
  EXPECT_EQ(0.37f, f->GetValue());
  EXPECT_EQ(u"0.37", f->GetText());
  EXPECT_FALSE(f->HasFocus());
  EXPECT_TRUE(f->IsSelectionEmpty());
  EXPECT_EQ((std::vector<std::string>{"begin", "Begin", "value", "Value", "end", "End"}), r.log);
  EXPECT_TRUE(TakeMessageBeeps().empty());

  for (const WideString& bad : {WideString(u"abc"), WideString(u"1.5"), WideString(u"-0.1")}) {
    r.log.clear();
    f->RequestFocus();
    f->SelectAll();
    Type(bad);
    Key(VK_RETURN);
    EXPECT_EQ(TakeMessageBeeps(), std::vector<UINT>{MB_ICONEXCLAMATION}) << Narrow(bad);
    EXPECT_TRUE(f->HasFocus());
    EXPECT_EQ(0u, f->SelectionStart());
    EXPECT_EQ(bad.size(), f->SelectionEnd());
    EXPECT_EQ(0.37f, f->GetValue());
    EXPECT_TRUE(r.log.empty());
    Key(VK_ESCAPE);
    EXPECT_EQ(u"0.37", f->GetText()) << Narrow(bad);
    EXPECT_FALSE(f->HasFocus());
    EXPECT_TRUE(r.log.empty()) << "Escape tells nobody";
  }
}

// Backspace over the whole text empties it; undo brings it back with the caret at its end; a
// second undo empties it again. Typing over a selection and undoing removes only the typing.
TEST_F(EditValue, OneLevelUndoRedoes) {
  EditValuePane* f = Field();
  f->SetValue(0.5);
  f->RequestFocus();
  f->SelectAll();
  Key(VK_BACK);
  EXPECT_EQ(u"", f->GetText());
  Key('Z', kCtrl);
  EXPECT_EQ(u"0.50", f->GetText());
  EXPECT_EQ(4u, f->GetCaret().Offset());
  EXPECT_TRUE(f->IsSelectionEmpty());
  Key('Z', kCtrl);
  EXPECT_EQ(u"", f->GetText());

  f->SetText(u"0.50");
  f->SelectAll();
  Type(u"7");
  Key('Z', kCtrl);
  EXPECT_EQ(u"", f->GetText());
  // Delete forward and back, each undone.
  f->SetText(u"0.25");
  Key(VK_DELETE);
  EXPECT_EQ(u".25", f->GetText());
  Key('Z', kCtrl);
  EXPECT_EQ(u"0.25", f->GetText());
  Key(VK_END);
  Key(VK_BACK);
  Key('Z', kCtrl);
  EXPECT_EQ(u"0.25", f->GetText());
  EXPECT_EQ(4u, f->GetCaret().Offset());
  Key(VK_HOME);
  Key(VK_BACK);  // at the start: nothing
  Key(VK_END);
  Key(VK_DELETE);  // at the end: nothing
  EXPECT_EQ(u"0.25", f->GetText());
}

// Caret moves, with and without Shift, in a one-line field.
TEST_F(EditValue, CaretMoves) {
  EditValuePane* f = Field(100, 100, "%.0f", 1.0);
  f->SetRange(0, 99999);
  f->SetValue(12345);
  f->RequestFocus();
  struct Case {
    const char* what;
    uint32_t anchor, caret;  // before
    std::vector<std::pair<int, uint32_t>> keys;
    uint32_t endAnchor, endCaret;
  } cases[] = {
      {"shift left twice", 5, 5, {{VK_LEFT, kShift}, {VK_LEFT, kShift}}, 5, 3},
      {"then left", 5, 3, {{VK_LEFT, 0}}, 3, 3},
      {"right from a selection", 1, 4, {{VK_RIGHT, 0}}, 4, 4},
      {"left from a reversed selection", 4, 1, {{VK_LEFT, 0}}, 1, 1},
      {"left", 3, 3, {{VK_LEFT, 0}, {VK_LEFT, 0}}, 1, 1},
      {"left at the start", 0, 0, {{VK_LEFT, 0}}, 0, 0},
      {"right at the end", 5, 5, {{VK_RIGHT, 0}}, 5, 5},
      {"home", 3, 3, {{VK_HOME, 0}}, 0, 0},
      {"up", 3, 3, {{VK_UP, 0}}, 0, 0},
      {"end", 2, 2, {{VK_END, 0}}, 5, 5},
      {"down", 2, 2, {{VK_DOWN, 0}}, 5, 5},
      {"shift home", 2, 2, {{VK_HOME, kShift}}, 2, 0},
      {"shift end", 2, 2, {{VK_END, kShift}}, 2, 5},
      {"shift up", 4, 4, {{VK_UP, kShift}}, 4, 0},
      {"ctrl home", 4, 4, {{VK_HOME, kCtrl}}, 0, 0},
      {"ctrl shift end", 1, 1, {{VK_END, kCtrl | kShift}}, 1, 5},
      {"word left", 5, 5, {{VK_LEFT, kCtrl}}, 0, 0},
      {"word right", 0, 0, {{VK_RIGHT, kCtrl}}, 5, 5},
      {"shift right after shift left", 3, 3, {{VK_LEFT, kShift}, {VK_RIGHT, kShift}}, 3, 3},
  };
  for (const Case& c : cases) {
    f->SetText(u"12345");
    // Select from anchor to caret with Shift moves from the start.
    Key(VK_HOME);
    for (uint32_t i = 0; i < c.anchor; ++i) Key(VK_RIGHT);
    if (c.caret < c.anchor)
      for (uint32_t i = c.caret; i < c.anchor; ++i) Key(VK_LEFT, kShift);
    else
      for (uint32_t i = c.anchor; i < c.caret; ++i) Key(VK_RIGHT, kShift);
    for (auto [key, modifiers] : c.keys) EXPECT_TRUE(Key(key, modifiers)) << c.what;
    EXPECT_EQ(c.endAnchor, f->GetAnchor().Offset()) << c.what;
    EXPECT_EQ(c.endCaret, f->GetCaret().Offset()) << c.what;
  }
}

// Moves and deletes by character never split a surrogate pair or a letter from its mark;
// word moves stop at the starts of words.
TEST_F(EditValue, CharacterAndWordMovesOverNonAsciiText) {
  EditValuePane* f = Field();
  f->RequestFocus();
  struct Case {
    const char* what;
    WideString text;
    std::vector<uint32_t> rights, wordRights, backspaceLengths;
    WideString first;  // the first character, whole
  } cases[] = {
      {"ascii", u"12 dB", {1, 2, 3, 4, 5}, {3, 5}, {4, 3, 2, 1, 0}, u"1"},
      {"combining marks",
       u"e\u0301e\u0301 ab",
       {2, 4, 5, 6, 7},
       {5, 7},
       {6, 5, 4, 2, 0},
       u"e\u0301"},
      {"surrogate pairs",
       u"\U0001F600\U0001F600 x",
       {2, 4, 5, 6},
       {2, 5, 6},
       {5, 4, 2, 0},
       u"\U0001F600"},
  };
  for (const Case& c : cases) {
    f->SetText(c.text);
    Key(VK_HOME);
    std::vector<uint32_t> rights, wordRights, lengths;
    for (size_t i = 0; i < c.rights.size(); ++i) {
      Key(VK_RIGHT);
      rights.push_back(f->GetCaret().Offset());
    }
    Key(VK_HOME);
    for (size_t i = 0; i < c.wordRights.size(); ++i) {
      Key(VK_RIGHT, kCtrl);
      wordRights.push_back(f->GetCaret().Offset());
    }
    for (size_t i = 0; i < c.backspaceLengths.size(); ++i) {
      Key(VK_BACK);
      lengths.push_back(uint32_t(f->GetText().size()));
    }
    EXPECT_EQ(c.rights, rights) << c.what;
    EXPECT_EQ(c.wordRights, wordRights) << c.what;
    EXPECT_EQ(c.backspaceLengths, lengths) << c.what;
    Key('Z', kCtrl);
    EXPECT_EQ(c.first, f->GetText()) << c.what << ": undo brings the last one back whole";
  }
}

// Cut, copy and paste through the clipboard; a block of odd size pastes whole characters.
TEST_F(EditValue, ClipboardKeys) {
  EditValuePane* f = Field();
  f->SetValue(0.75);
  f->RequestFocus();
  Key(VK_END);
  Key(VK_LEFT, kShift);
  Key(VK_LEFT, kShift);
  Key('C', kCtrl);
  EXPECT_EQ(u"75", Pasteboard::GetClipboardText());
  EXPECT_EQ(u"0.75", f->GetText());
  Key('X', kCtrl);
  EXPECT_EQ(u"0.", f->GetText());
  Key('V', kCtrl);
  Key('V', kCtrl);
  EXPECT_EQ(u"0.7575", f->GetText());
  Key('Z', kCtrl);
  EXPECT_EQ(u"0.75", f->GetText());
  Key('X', kCtrl);  // nothing selected: nothing cut, the clipboard kept
  EXPECT_EQ(u"0.75", f->GetText());
  EXPECT_EQ(u"75", Pasteboard::GetClipboardText());

  // Text from another program: three bytes, then the terminator the transfer adds.
  auto board = std::make_shared<Pasteboard::Board>();
  board->AddItem().AddType(
      std::make_shared<Pasteboard::ByteData>(std::vector<uint8_t>{'5', 0, '9'}),
      Pasteboard::UtxtType());
  Pasteboard::PutBoardOnClipboard(board);
  f->SelectAll();
  Key('V', kCtrl);
  EXPECT_EQ(u"59", f->GetText());
  OleSetClipboard(nullptr);
  Key('V', kCtrl);  // no clipboard: nothing
  EXPECT_EQ(u"59", f->GetText());
}

// Tab commits valid text and moves on (the next field's text all selected); Shift+Tab goes
// back; invalid text beeps and stays.
TEST_F(EditValue, TabCommitsAndMovesTheFocus) {
  EditValuePane* a = Field(100, 100);
  EditValuePane* b = Field(100, 150);
  b->SetValue(0.5);
  a->RequestFocus();
  a->SelectAll();
  Type(u"0.2");
  Key(VK_TAB);
  EXPECT_EQ(0.2f, a->GetValue());
  EXPECT_TRUE(b->HasFocus());
  EXPECT_EQ(0u, b->SelectionStart());
  EXPECT_EQ(4u, b->SelectionEnd());
  Type(u"x");
  Key(VK_TAB, kShift);
  EXPECT_TRUE(b->HasFocus()) << "invalid text keeps the focus";
  EXPECT_EQ(TakeMessageBeeps().size(), 1u);
  EXPECT_EQ(1u, b->SelectionEnd());
  Type(u"0.9");
  Key(VK_TAB, kShift);
  EXPECT_EQ(0.9f, b->GetValue());
  EXPECT_TRUE(a->HasFocus());
  EXPECT_EQ(u"0.20", a->GetText());
}

// Losing the focus commits valid text (and tells) or puts the value's text back; hiding a
// focused field commits too.
TEST_F(EditValue, LosingTheFocusOrHidingCommits) {
  EditValuePane* a = Field(100, 100);
  EditValuePane* b = Field(100, 150);
  Recorder r;
  r.Listen(a);
  a->RequestFocus();
  a->SelectAll();
  Type(u"0.6");
  b->RequestFocus();
  EXPECT_EQ(0.6f, a->GetValue());
  EXPECT_EQ((std::vector<std::string>{"begin", "Begin", "value", "Value", "end", "End"}), r.log);

  r.log.clear();
  a->RequestFocus();
  a->SelectAll();
  Type(u"zz");
  b->RequestFocus();
  EXPECT_EQ(u"0.60", a->GetText());
  EXPECT_EQ(0.6f, a->GetValue());
  EXPECT_TRUE(r.log.empty());
  TakeMessageBeeps();

  a->RequestFocus();
  a->SelectAll();
  Type(u"0.1");
  a->SetVisible(false);
  EXPECT_EQ(0.1f, a->GetValue());
  EXPECT_FALSE(a->HasFocus());
  EXPECT_EQ(r.log.size(), 6u);
}

// A first click on an unfocused field selects its text; a second places the caret. A vertical
// drag steps once per move; one that starts sideways selects text.
TEST_F(EditValue, ClicksAndDrags) {
  EditValuePane* f = Field(100, 100);
  f->SetValue(0.5);
  Recorder r;
  r.Listen(f);
  Click(130, 110);
  EXPECT_TRUE(f->HasFocus());
  EXPECT_EQ(0u, f->SelectionStart());
  EXPECT_EQ(4u, f->SelectionEnd());
  Click(101, 110);
  EXPECT_TRUE(f->IsSelectionEmpty());
  EXPECT_EQ(0u, f->GetCaret().Offset());

  r.log.clear();
  r.values.clear();
  Drag(120, 110, {{120, 108}, {121, 103}, {121, 100}});  // three moves up
  EXPECT_FLOAT_EQ(0.65f, float(f->GetValue()));
  EXPECT_EQ((std::vector<std::string>{"begin", "Begin", "step", "Value", "step", "Value", "step",
                                      "Value", "end", "End"}),
            r.log);
  EXPECT_EQ(0u, f->SelectionStart());
  EXPECT_EQ(4u, f->SelectionEnd()) << "the whole text after a step";
  Drag(120, 110, {{120, 115}});  // down
  EXPECT_FLOAT_EQ(0.6f, float(f->GetValue()));

  r.log.clear();
  Drag(101, 110, {{110, 111}, {199, 111}});  // sideways: text
  EXPECT_EQ(0u, f->GetAnchor().Offset());
  EXPECT_EQ(4u, f->GetCaret().Offset());
  EXPECT_TRUE(r.log.empty());
  EXPECT_FLOAT_EQ(0.6f, float(f->GetValue()));
}

// The wheel steps the value by the formatter's step, one gesture from its first step to a
// second without wheel events.
TEST_F(EditValue, WheelSteps) {
  EditValuePane* f = Field();
  f->SetValue(0.5);
  Recorder r;
  r.Listen(f);
  const QD::Point at(110, 120);
  root->Wheel(at, 120, true, Modifiers());
  root->Wheel(at, 120, true, Modifiers());
  root->Wheel(at, -120, true, Modifiers());
  EXPECT_FLOAT_EQ(0.55f, float(f->GetValue()));
  fakeclock::Advance(1500);
  root->Idle();
  EXPECT_EQ((std::vector<std::string>{"begin", "Begin", "step", "Value", "step", "Value", "step",
                                      "Value", "end", "End"}),
            r.log);
  f->SetValue(1.0);
  r.log.clear();
  root->Wheel(at, 120, true, Modifiers());  // at the top: no step told
  EXPECT_EQ((std::vector<std::string>{"begin", "Begin"}), r.log);
}

// A disabled field is inert to the wheel as to clicks: the wheel is not taken, and the field
// keeps showing its value and tells no one.
TEST_F(EditValue, DisabledFieldLetsTheWheelPass) {
  EditValuePane* f = Field();
  f->SetValue(0.5);
  f->SetEnabled(false);
  Recorder r;
  r.Listen(f);
  const QD::Point at(110, 120);
  EXPECT_FALSE(root->Wheel(at, 120, true, Modifiers()));
  EXPECT_EQ(0.5, f->GetValue());
  EXPECT_TRUE(r.log.empty());
  f->SetEnabled(true);
  EXPECT_TRUE(root->Wheel(at, 120, true, Modifiers()));
  EXPECT_FLOAT_EQ(0.55f, float(f->GetValue()));
  fakeclock::Advance(1500);
  root->Idle();
  EXPECT_EQ((std::vector<std::string>{"begin", "Begin", "step", "Value", "end", "End"}), r.log);
}

// The caret shows right after a key and blinks from one interval later.
TEST_F(EditValue, CaretBlinks) {
  SystemSettings s = GetSystemSettings();
  s.caretBlinkTime = 400;
  SetSystemSettings(s);
  EditValuePane* f = Field();
  f->RequestFocus();
  Key(VK_END);
  EXPECT_TRUE(f->IsCaretVisible());
  fakeclock::Advance(300);
  root->Idle();
  EXPECT_TRUE(f->IsCaretVisible());
  fakeclock::Advance(100);
  root->Idle();
  EXPECT_FALSE(f->IsCaretVisible());
  fakeclock::Advance(400);
  root->Idle();
  EXPECT_TRUE(f->IsCaretVisible());
  fakeclock::Advance(400);
  root->Idle();
  EXPECT_FALSE(f->IsCaretVisible());
  Key(VK_LEFT);
  EXPECT_TRUE(f->IsCaretVisible()) << "a key shows it again";
  // With a selection it does not blink.
  f->SelectAll();
  fakeclock::Advance(1000);
  root->Idle();
  EXPECT_TRUE(f->IsCaretVisible());
}

namespace {

struct Ink {
  int cyan = 0, grey = 0, frame = 0;
  std::vector<int> dark;  // dark pixels per column
};

// Draws the field into a bitmap of its size and sorts its pixels.
Ink Render(EditValuePane* f) {
  const QD::Rect& frame = f->GetFrame();
  auto context = CG::BitmapContext::Create(uint32_t(frame.Width()), uint32_t(frame.Height()));
  f->Draw(*context, frame);
  CG::Pixels p = context->LockPixels();
  Ink ink;
  ink.dark.assign(size_t(p.Width()), 0);
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      const uint32_t c = p.Data()[size_t(y) * size_t(p.Width()) + size_t(x)];
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (r < 40 && g > 215 && b > 215) ++ink.cyan;
      if (std::abs(r - 214) < 12 && std::abs(g - 214) < 12 && std::abs(b - 214) < 12) ++ink.grey;
      if (r > 200 && g < 60 && b < 60) ++ink.frame;
      if (r < 100 && g < 100 && b < 100) ++ink.dark[size_t(x)];
    }
  return ink;
}

// The columns right of the text (as `plain` shows it) with a caret-high line of ink.
std::vector<int> CaretColumns(const Ink& plain, const Ink& ink) {
  int textEnd = 0;
  for (size_t x = 0; x < plain.dark.size(); ++x)
    if (plain.dark[x] > 0) textEnd = int(x);
  std::vector<int> columns;
  for (size_t x = size_t(textEnd) + 1; x < ink.dark.size(); ++x)
    if (ink.dark[x] >= 8) columns.push_back(int(x));
  return columns;
}

// Accepts every drag.
struct AnyDrop : DragHandler {
  void GetTypes(std::vector<WideString>&) override {}
  bool CanAccept(DnD::Drop&) override { return true; }
  bool Drop(DnD::Drop&) override { return true; }
};

}  // namespace

// A shared selection colour redraws the field only when a selection shows.
TEST_F(EditValue, ASelectionColourRedrawsOnlyAShownSelection) {
  EditValuePane* f = Field();
  f->SetValue(0.5);
  f->RequestFocus();
  Key(VK_END);
  auto red = std::make_shared<const CG::Color>(CG::Color{0.9f, 0.1f, 0.1f, 1.0f});
  root->invalidations = 0;
  f->SetSelectionColor(red);
  EXPECT_EQ(0, root->invalidations) << "a plain caret";
  f->SelectAll();
  root->invalidations = 0;
  f->SetSelectionColor(red);
  EXPECT_GT(root->invalidations, 0);
  EXPECT_GT(Render(f).frame, 50) << "drawn in the shared colour";
}

// What the field draws: the selection cyan while it has the focus and grey while inactive, the
// caret after the text while editing, and at the drop position while a drag hovers over it.
TEST_F(EditValue, DrawsSelectionCaretAndDropCaret) {
  EditValuePane* f = Field();
  f->SetValue(0.5);
  const Ink plain = Render(f);
  EXPECT_EQ(0, plain.cyan);

  f->RequestFocus();
  f->SelectAll();
  Ink ink = Render(f);
  EXPECT_GT(ink.cyan, 50);
  f->SetSelectionColor(CG::Color{0.9f, 0.1f, 0.1f, 1.0f});
  EXPECT_GT(Render(f).frame, 50) << "the field's own selection colour";
  f->SetActive(false);
  ink = Render(f);
  EXPECT_EQ(0, ink.frame);
  EXPECT_GT(ink.grey, 50);
  f->SetActive(true);

  Key(VK_END);
  ink = Render(f);
  EXPECT_EQ(0, ink.cyan);
  EXPECT_EQ(1u, CaretColumns(plain, ink).size()) << "the caret, one pixel wide";
  fakeclock::Advance(600);
  root->Idle();
  EXPECT_TRUE(CaretColumns(plain, Render(f)).empty()) << "blinked off";

  // A drag over the field's right part, without the focus: the caret at the end of the text.
  Field(100, 200)->RequestFocus();
  EXPECT_TRUE(CaretColumns(plain, Render(f)).empty());
  f->AddDragHandler(std::make_shared<AnyDrop>());
  DnD::Drop drop;
  root->DragEnter(drop, QD::Point(110, 190));
  EXPECT_TRUE(f->IsDropHovering());
  EXPECT_EQ(4u, f->GetDropPosition().Offset());
  EXPECT_EQ(1u, CaretColumns(plain, Render(f)).size()) << "the drop caret";
  root->DragLeave(drop);
  EXPECT_FALSE(f->IsDropHovering());
  EXPECT_TRUE(CaretColumns(plain, Render(f)).empty());
}

// The caret takes the typing style's colour whenever the field has one, so a drop caret over
// an unfocused field shows in it too.
TEST_F(EditValue, CaretTakesTheTypingColour) {
  EditValuePane* f = Field();
  f->SetValue(0.5);
  f->SetFocusedStyle(
      std::make_shared<Text::Style>("Arial", 0, 0, 0, 11.0, CG::Color{0.9f, 0.1f, 0.1f, 1.0f}));
  const Ink plain = Render(f);
  f->AddDragHandler(std::make_shared<AnyDrop>());
  DnD::Drop drop;
  root->DragEnter(drop, QD::Point(110, 190));
  ASSERT_TRUE(f->IsDropHovering());
  EXPECT_FALSE(f->HasFocus());
  EXPECT_GE(Render(f).frame - plain.frame, 8) << "a drop caret in the typing colour";
  root->DragLeave(drop);
}

// A framed field outlines itself on the pixel grid.
TEST_F(EditValue, FramedDrawerOutlinesTheField) {
  FramedEditPaneDrawer drawer(CG::Color{1, 1, 1, 1}, CG::Color{1, 0, 0, 1});
  auto context = CG::BitmapContext::Create(30, 10);
  context->SetLineWidth(1.0f);
  drawer.Draw(*context, CG::Rect(0, 0, 30, 10));
  CG::Pixels p = context->LockPixels();
  auto red = [&](int x, int y) {
    const uint32_t c = p.Data()[size_t(y) * 30 + size_t(x)];
    return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60;
  };
  auto white = [&](int x, int y) {
    return (p.Data()[size_t(y) * 30 + size_t(x)] & 0xFFFFFF) == 0xFFFFFF;
  };
  for (auto [x, y] : {std::pair{0, 0}, {29, 9}, {15, 0}, {0, 5}, {29, 5}, {15, 9}})
    EXPECT_TRUE(red(x, y)) << x << ", " << y;
  for (auto [x, y] : {std::pair{15, 5}, {2, 2}, {27, 7}})
    EXPECT_TRUE(white(x, y)) << x << ", " << y;
  const CG::Rect text = drawer.GetTextRect(CG::Rect(0, 0, 30, 10));
  EXPECT_EQ(CG::Rect(1, 1, 28, 8), text);
}

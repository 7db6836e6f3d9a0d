#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawingTestSupport.h"
#include "core/strings/HelpTag.h"
#include "gui/event/EventUtils.h"
#include "gui/graphics/ContextWin.h"
#include "gui/pane/PluginCompoundPane.h"
#include "win/Clock.h"

namespace {

using Log = std::vector<std::string>;
using Modifiers = ModifierKeys::Modifiers;

std::string At(const QD::Point& p) { return std::to_string(p.h) + "," + std::to_string(p.v); }

// The root of a test tree: executes requests and records what reaches the window.
class Root : public PluginCompoundPane {
 public:
  std::vector<QD::Rect> invalidated;
  std::vector<int> choice;
  std::vector<WideString> shownItems;
  QD::Point popupAt;
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void InvalRect(const QD::Rect& r) override { invalidated.push_back(r); }
  void RedrawRect(const QD::Rect& r) override { invalidated.push_back(r); }
  QD::Point GetGlobalOffset() override { return QD::Point(100, 200); }
  CG::Point RootToWindowScaleFactor() override { return CG::Point(2, 2); }
  std::vector<int> PopupMenu(Menu& menu, const QD::Point& p, const std::vector<int>&) override {
    popupAt = p;
    shownItems.clear();
    for (int i = 0; i < menu.Count(); ++i) shownItems.push_back(menu.GetItemName(i));
    return choice;
  }
};

struct Probe : PluginSubpane {
  Log* log;
  std::string name;
  bool focusable = false;
  bool takesClicks = true;
  bool wantsWheel = false;
  float red = 0, blue = 0;
  Probe(Log* l, std::string n) : log(l), name(std::move(n)) {}
  void Note(const std::string& s) { log->push_back(name + " " + s); }
  bool SelfMouseDown(const QD::Point& p, Modifiers) override {
    Note("down " + At(p));
    return takesClicks;
  }
  bool IsFocusable() override { return focusable; }
  bool AcceptsFocus() override { return focusable; }
  void FocusChanged(bool on) override { Note(on ? "focus" : "unfocus"); }
  bool KeyDown(KeyEvent& e) override {
    if (e.keyCode != KeyCodes::kTab) return false;
    AdvanceFocus(!e.modifiers.Shift());
    return true;
  }
  void SelfMouseEnter(const QD::Point& p) override { Note("enter " + At(p)); }
  void SelfMouseMove(const QD::Point& p) override { Note("move " + At(p)); }
  void SelfMouseExit() override { Note("exit"); }
  void VisibilityWillChange(bool v) override { Note(v ? "will show" : "will hide"); }
  bool WantsWheel(const QD::Point&, bool, Modifiers) override { return wantsWheel; }
  void WheelGestureBegin(Modifiers) override { Note("gesture begin"); }
  void WheelGestureEnd() override { Note("gesture end"); }
  void SelfDrop(DnD::Drop&, const QD::Point& p) override { Note("drop " + At(p)); }
  bool SelfCanAcceptDrag(DnD::Drop&) override { return true; }
  void Draw(CG::Context& c, const QD::Rect&) override {
    c.SetRGBFillColor(red, 0, blue, 1);
    c.FillRect(CG::Rect(0, 0, GetFrame().Width(), GetFrame().Height()));
  }
};

struct Container : PluginCompoundPane {
  Log* log;
  std::string name;
  Container(Log* l, std::string n) : log(l), name(std::move(n)) {}
  void ChildRemoved(Children::iterator at) override {
    log->push_back(name + " removed-at " + static_cast<Probe&>(**at).name);
  }
  void FocusChanged(bool on) override {
    PluginCompoundPane::FocusChanged(on);
    log->push_back(name + (on ? " focus" : " unfocus"));
  }
};

template <class T, class Parent, class... Args>
T* Add(Parent& parent, QD::Rect frame, Args&&... args) {
  std::unique_ptr<PluginSubpane> p = std::make_unique<T>(std::forward<Args>(args)...);
  p->SetFrame(frame);
  return static_cast<T*>(parent.AddChild(p));
}

struct MenuHandler : ContextMenuHandler {
  std::vector<WideString> items;
  std::vector<std::string>* log;
  std::string name;
  bool includeParents = true;
  bool HasItems() override { return !items.empty(); }
  void GetMenu(std::shared_ptr<Menu>& out) override {
    out = std::make_shared<Menu>();
    for (size_t i = 0; i < items.size(); ++i) out->AppendItem(items[i], int(i) + 100);
  }
  bool IncludesParentItems() override { return includeParents; }
  void DoCommand(int index, int sub, int tag) override {
    log->push_back(name + " command " + std::to_string(index) + " " + std::to_string(sub) + " " +
                   std::to_string(tag));
  }
  bool WantsSeparator() override { return true; }
};

KeyEvent Tab(bool shift) {
  return KeyEvent(u"\t", KeyCodes::kTab, Modifiers(shift ? ModifierKeys::kShift : 0), false, 9);
}

class Panes : public ::testing::Test {
 protected:
  Log log;
  Root root;
  void SetUp() override { root.SetFrame(QD::Rect(0, 0, 200, 300)); }
};

}  // namespace

TEST_F(Panes, ContextClickOnAGrandchildRunsTheParentsChoice) {
  auto* parent = Add<Container>(root, QD::Rect(10, 10, 110, 110), &log, "parent");
  auto* child = Add<Probe>(*parent, QD::Rect(20, 20, 40, 40), &log, "child");
  auto handler = std::make_shared<MenuHandler>();
  handler->items = {u"Copy", u"Paste"};
  handler->log = &log;
  handler->name = "parent";
  parent->AddContextMenuHandler(handler);
  (void)child;

  root.choice = {1};
  EXPECT_TRUE(root.MouseDown(QD::Point(35, 35), Modifiers(ModifierKeys::kControl)));
  EXPECT_EQ((std::vector<WideString>{u"Copy", u"Paste"}), root.shownItems);
  EXPECT_EQ(Log{"parent command 1 -1 101"}, log);
  EXPECT_EQ(QD::Point(35, 35), root.popupAt) << "the point arrives in root coordinates";
  EXPECT_TRUE(PluginSubpane::SharedContextMenu()->IsEmpty()) << "emptied after the popup";

  // With items of its own the child's come first, then a separator, then the parent's.
  auto own = std::make_shared<MenuHandler>();
  own->items = {u"Reset"};
  own->log = &log;
  own->name = "child";
  child->AddContextMenuHandler(own);
  log.clear();
  root.choice = {1};  // the separator
  root.MouseDown(QD::Point(35, 35), Modifiers(ModifierKeys::kControl));
  EXPECT_EQ((std::vector<WideString>{u"Reset", u"", u"Copy", u"Paste"}), root.shownItems);
  EXPECT_TRUE(log.empty()) << "the separator selects nothing";
  root.choice = {2};
  root.MouseDown(QD::Point(35, 35), Modifiers(ModifierKeys::kControl));
  EXPECT_EQ(Log{"parent command 0 -1 100"}, log);
  log.clear();
  root.choice = {0};
  root.MouseDown(QD::Point(35, 35), Modifiers(ModifierKeys::kControl));
  EXPECT_EQ(Log{"child command 0 -1 100"}, log);

  // The child's handler has nothing this time: it must not take the parent's indices.
  own->items.clear();
  log.clear();
  root.choice = {0};
  root.MouseDown(QD::Point(35, 35), Modifiers(ModifierKeys::kControl));
  EXPECT_EQ(Log{"parent command 0 -1 100"}, log);

  // Control with Shift is a plain click.
  log.clear();
  root.MouseDown(QD::Point(35, 35), Modifiers(ModifierKeys::kControl | ModifierKeys::kShift));
  EXPECT_EQ(Log{"child down 25,25"}, log) << "in its frame coordinates";
}

TEST_F(Panes, TabAndShiftTabWalkTheFocusOrderAndWrapAtTheRoot) {
  auto* a = Add<Probe>(root, QD::Rect(0, 0, 10, 10), &log, "A");
  auto* group = Add<Container>(root, QD::Rect(0, 20, 10, 60), &log, "G");
  auto* b = Add<Probe>(*group, QD::Rect(0, 0, 10, 10), &log, "B");
  auto* c = Add<Probe>(*group, QD::Rect(0, 20, 10, 30), &log, "C");
  auto* d = Add<Probe>(root, QD::Rect(0, 80, 10, 90), &log, "D");
  for (Probe* p : {a, b, c, d}) p->focusable = true;
  // Focus order was fixed when they were added; they were not focusable then.
  std::unique_ptr<PluginSubpane> keep = root.RemoveChild(a);
  root.AddChild(keep);
  std::unique_ptr<PluginSubpane> gKeep = root.RemoveChild(group);
  for (Probe* p : {b, c}) {
    std::unique_ptr<PluginSubpane> k = group->RemoveChild(p);
    group->AddChild(k);
  }
  root.AddChild(gKeep);
  std::unique_ptr<PluginSubpane> dKeep = root.RemoveChild(d);
  root.AddChild(dKeep);

  auto focused = [&]() -> std::string {
    for (Probe* p : {a, b, c, d})
      if (p->HasFocus() && p->GetParent()->GetFocusedChild() == p) return p->name;
    return "-";
  };
  KeyEvent tab = Tab(false), back = Tab(true);
  root.KeyDown(tab);
  EXPECT_EQ("A", focused());
  std::vector<std::string> walk;
  for (int i = 0; i < 4; ++i) {
    root.KeyDown(tab);
    walk.push_back(focused());
  }
  EXPECT_EQ((std::vector<std::string>{"B", "C", "D", "A"}), walk)
      << "into the group, out, and round";
  walk.clear();
  for (int i = 0; i < 4; ++i) {
    root.KeyDown(back);
    walk.push_back(focused());
  }
  EXPECT_EQ((std::vector<std::string>{"D", "C", "B", "A"}), walk);
  EXPECT_TRUE(group->GetFocusedChild() == nullptr) << "focus left the group";
}

TEST_F(Panes, AWrappedSearchThatFindsNothingLeavesTheFocusCleared) {
  auto* only = Add<Probe>(root, QD::Rect(0, 0, 10, 10), &log, "only");
  only->focusable = true;
  std::unique_ptr<PluginSubpane> k = root.RemoveChild(only);
  root.AddChild(k);
  only->RequestFocus();
  ASSERT_EQ(only, root.GetFocusedChild());
  only->focusable = false;  // can no longer take it
  KeyEvent tab = Tab(false);
  EXPECT_TRUE(root.KeyDown(tab));
  EXPECT_EQ(nullptr, root.GetFocusedChild());
}

TEST_F(Panes, LaterChildrenDrawOnTopAndAreHitFirst) {
  auto* below = Add<Probe>(root, QD::Rect(10, 10, 50, 50), &log, "below");
  auto* above = Add<Probe>(root, QD::Rect(30, 30, 70, 70), &log, "above");
  below->red = 1;
  above->blue = 1;
  auto ctx = CG::BitmapContext::Create(300, 200);
  root.Draw(*ctx, root.GetFrame());
  Shot s = Snap(*ctx);
  EXPECT_EQ(0xFF0000FFu, s.At(40, 40)) << "overlap: the later child";
  EXPECT_EQ(0xFFFF0000u, s.At(15, 15));
  EXPECT_EQ(0xFF0000FFu, s.At(65, 65));
  EXPECT_EQ(0u, s.At(75, 75));
  root.MouseDown(QD::Point(40, 40), Modifiers());
  EXPECT_EQ(Log{"above down 40,40"}, log) << "in its frame coordinates";
  // A disabled or hidden child gets no click.
  log.clear();
  above->SetEnabled(false);
  root.MouseDown(QD::Point(40, 40), Modifiers());
  EXPECT_EQ(Log{"below down 40,40"}, log);
}

TEST_F(Panes, TriStatesFollowTheParent) {
  auto* box = Add<Container>(root, QD::Rect(10, 20, 60, 80), &log, "box");
  auto* a = Add<Probe>(*box, QD::Rect(5, 5, 15, 15), &log, "a");
  auto* off = Add<Probe>(*box, QD::Rect(20, 5, 30, 15), &log, "off");
  off->SetVisible(false);
  box->SetVisible(false);
  EXPECT_EQ(2, a->GetVisibleState());
  EXPECT_EQ(0, off->GetVisibleState());
  log.clear();
  a->SetVisible(true);
  EXPECT_TRUE(log.empty()) << "already on";
  root.invalidated.clear();
  a->SetVisible(false);
  EXPECT_EQ(Log{"a will hide"}, log);
  EXPECT_EQ(0, a->GetVisibleState());
  a->SetVisible(true);
  EXPECT_EQ(2, a->GetVisibleState());
  EXPECT_TRUE(root.invalidated.empty()) << "a hidden container passes nothing up";
  box->SetVisible(true);
  EXPECT_EQ(1, a->GetVisibleState());
  EXPECT_EQ(0, off->GetVisibleState());
  root.invalidated.clear();
  a->SetVisible(false, true);
  ASSERT_EQ(1u, root.invalidated.size());
  EXPECT_EQ(QD::Rect(15, 25, 25, 35), root.invalidated[0]) << "the frame in root coordinates";

  // A new child of a disabled container is enabled 2.
  box->SetEnabled(false);
  auto* late = Add<Probe>(*box, QD::Rect(0, 0, 1, 1), &log, "late");
  EXPECT_EQ(2, late->GetEnabledState());
}

TEST_F(Panes, EveryInheritedStateReachesGrandchildren) {
  struct Row {
    const char* name;
    void (*set)(PluginSubpane&, bool);
    int32_t (PluginSubpane::*read)() const;
  } rows[] = {
      {"visible", [](PluginSubpane& p, bool on) { p.SetVisible(on); },
       &PluginSubpane::GetVisibleState},
      {"active", [](PluginSubpane& p, bool on) { p.SetActive(on); },
       &PluginSubpane::GetActiveState},
      {"enabled", [](PluginSubpane& p, bool on) { p.SetEnabled(on); },
       &PluginSubpane::GetEnabledState},
      {"usable", [](PluginSubpane& p, bool on) { p.SetUsable(on); },
       &PluginSubpane::GetUsableState},
  };
  for (const Row& row : rows) {
    auto* box = Add<Container>(root, QD::Rect(10, 20, 60, 80), &log, "box");
    auto* inner = Add<Container>(*box, QD::Rect(5, 5, 40, 40), &log, "inner");
    auto* leaf = Add<Probe>(*inner, QD::Rect(5, 5, 15, 15), &log, "leaf");
    auto* off = Add<Probe>(*inner, QD::Rect(20, 5, 30, 15), &log, "off");
    auto states = [&] {
      return std::vector<int32_t>{((*box).*row.read)(), ((*inner).*row.read)(),
                                  ((*leaf).*row.read)(), ((*off).*row.read)()};
    };
    row.set(*off, false);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 0}), states()) << row.name;
    row.set(*box, false);
    EXPECT_EQ((std::vector<int32_t>{0, 2, 2, 0}), states()) << row.name << ": box off";
    row.set(*inner, false);
    row.set(*box, true);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 2, 0}), states()) << row.name << ": inner off";
    row.set(*inner, true);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 0}), states()) << row.name << ": all back";
    std::unique_ptr<PluginSubpane> gone = root.RemoveChild(box);
  }
}

TEST_F(Panes, FramesOffsetsAndRequests) {
  auto* box = Add<Container>(root, QD::Rect(10, 20, 60, 80), &log, "box");
  auto* a = Add<Probe>(*box, QD::Rect(5, 6, 15, 16), &log, "a");
  EXPECT_EQ(QD::Point(), box->GetRootOffset());
  EXPECT_EQ(QD::Point(10, 20), a->GetRootOffset());
  root.invalidated.clear();
  a->SetFrame(a->GetFrame());
  EXPECT_TRUE(root.invalidated.empty());
  a->SetFrame(QD::Rect(5, 6, 25, 16));
  EXPECT_EQ((std::vector<QD::Rect>{QD::Rect(15, 26, 25, 36), QD::Rect(15, 26, 35, 36)}),
            root.invalidated);
  // Window coordinates: global offset (v 100, h 200), scale 2.
  EXPECT_EQ(QD::Point(100 + 2 * 15, 200 + 2 * 26), a->LocalToWindowPoint(QD::Point(5, 6)));
  EXPECT_EQ(QD::Point(5, 6), a->WindowToLocal(QD::Point(130, 252)));
  EXPECT_EQ(QD::Rect(130, 252, 170, 272), a->LocalToWindowRect(a->GetFrame()));

  Probe detached(&log, "x");
  EXPECT_EQ(QD::Point(), detached.GetGlobalOffset());
  EXPECT_EQ(CG::Point(1, 1), detached.RootToWindowScaleFactor());
  EXPECT_FALSE(detached.GetFiles({}, nullptr).confirmed);
}

TEST_F(Panes, HelpTagsComeFromTheInnermostTaggedPane) {
  LocalizedStrings::HelpTag gain(u"Gain", u"Gain: the output level");
  LocalizedStrings::HelpTag back(u"Back", u"");
  auto* box = Add<Container>(root, QD::Rect(10, 20, 60, 80), &log, "box");
  auto* a = Add<Probe>(*box, QD::Rect(5, 6, 15, 16), &log, "a");
  Add<Probe>(*box, QD::Rect(5, 30, 15, 40), &log, "plain");
  a->SetHelpTag(&gain);
  box->SetHelpTag(&back);
  struct Case {
    QD::Point at;
    bool expanded;
    PluginSubpane* pane;
    WideString text;
  } cases[] = {
      {QD::Point(17, 28), false, a, u"Gain"},
      {QD::Point(17, 28), true, a, u"Gain: the output level"},
      {QD::Point(17, 52), false, box, u"Back"},  // over a pane without a tag: its container's
      {QD::Point(17, 52), true, box, u"Back"},   // no expanded text: the short one
      {QD::Point(100, 150), false, nullptr, u""},
  };
  for (const Case& c : cases) {
    HelpTagRequest r;
    r.expanded = c.expanded;
    EXPECT_EQ(c.pane, root.FindHelpTagPane(c.at, r)) << At(c.at);
    EXPECT_EQ(c.text, r.text) << At(c.at);
  }
  HelpTagRequest r;
  root.FindHelpTagPane(QD::Point(17, 28), r);
  // The pane's frame in window coordinates: global offset (v 100, h 200), scale 2.
  EXPECT_EQ(QD::Rect(130, 252, 150, 272), r.hotRect);
  EventUtils::BeginMouseTracking();
  EXPECT_EQ(nullptr, root.FindHelpTagPane(QD::Point(17, 28), r)) << "none during a drag";
  EventUtils::EndMouseTracking();
}

TEST_F(Panes, HoverMovesBetweenChildrenInOrder) {
  auto* a = Add<Probe>(root, QD::Rect(0, 0, 10, 10), &log, "A");
  auto* b = Add<Probe>(root, QD::Rect(0, 20, 10, 30), &log, "B");
  root.MouseEnter(QD::Point(5, 5), false);
  root.MouseMove(QD::Point(6, 7), false);
  root.MouseMove(QD::Point(5, 25), false);
  root.MouseExit(false);
  EXPECT_EQ((Log{"A enter 5,5", "A move 7,6", "A exit", "B enter 25,5", "B exit"}), log);
  EXPECT_FALSE(a->IsMouseOver());
  EXPECT_FALSE(b->IsMouseOver());
}

TEST_F(Panes, AClickElsewhereTakesTheFocusUnlessItMovedIt) {
  auto* a = Add<Probe>(root, QD::Rect(0, 0, 10, 10), &log, "A");
  auto* b = Add<Probe>(root, QD::Rect(0, 20, 10, 30), &log, "B");
  root.SetFocusedChild(a);
  log.clear();
  root.MouseDown(QD::Point(5, 25), Modifiers());
  EXPECT_EQ((Log{"B down 25,5", "A unfocus"}), log);
  EXPECT_EQ(nullptr, root.GetFocusedChild());
  (void)b;
}

TEST_F(Panes, WheelGesturesPairBeginAndEnd) {
  win::fakeclock::Install();
  auto* a = Add<Probe>(root, QD::Rect(0, 0, 10, 10), &log, "A");
  auto* b = Add<Probe>(root, QD::Rect(0, 20, 10, 30), &log, "B");
  a->wantsWheel = b->wantsWheel = true;
  root.Wheel(QD::Point(5, 5), 1, true, Modifiers());
  root.Wheel(QD::Point(5, 25), 1, true, Modifiers());
  EXPECT_EQ((Log{"A gesture begin", "A gesture end", "B gesture begin"}), log);
  log.clear();
  win::fakeclock::Advance(1000);
  root.Idle();
  EXPECT_TRUE(log.empty()) << "exactly one second does not end it";
  win::fakeclock::Advance(1);
  root.Idle();
  EXPECT_EQ(Log{"B gesture end"}, log);

  // A pane removed or destroyed during its gesture still ends it.
  log.clear();
  root.Wheel(QD::Point(5, 5), -1, true, Modifiers());
  std::unique_ptr<PluginSubpane> gone = root.RemoveChild(a);
  EXPECT_EQ((Log{"A gesture begin", "A gesture end"}), log);
  log.clear();
  auto* box = Add<Container>(root, QD::Rect(50, 50, 90, 90), &log, "box");
  auto* inner = Add<Probe>(*box, QD::Rect(0, 0, 10, 10), &log, "inner");
  inner->wantsWheel = true;
  root.Wheel(QD::Point(55, 55), 1, true, Modifiers());
  std::unique_ptr<PluginSubpane> boxOwned = root.RemoveChild(box);
  EXPECT_EQ((Log{"inner gesture begin", "inner gesture end"}), log);
  EXPECT_EQ(nullptr, PluginSubpane::WheelGesturePane());
  win::fakeclock::Uninstall();
}

// The root of a tree that goes (an editor closing) within a wheel gesture's second ends the
// gesture, once: the idle ticks after the second end nothing more, and a tree that goes after
// the idle tick ended its gesture ends nothing again.
TEST_F(Panes, AWheelGestureEndsOnceWhenItsTreeGoes) {
  win::fakeclock::Install();
  for (bool idleFirst : {false, true}) {
    SCOPED_TRACE(idleFirst ? "ended on the idle tick, then gone" : "gone within the second");
    log.clear();
    auto tree = std::make_unique<Root>();
    tree->SetFrame(QD::Rect(0, 0, 100, 100));
    auto* box = Add<Container>(*tree, QD::Rect(10, 10, 90, 90), &log, "box");
    auto* knob = Add<Probe>(*box, QD::Rect(0, 0, 20, 20), &log, "knob");
    knob->wantsWheel = true;
    EXPECT_TRUE(tree->Wheel(QD::Point(15, 15), 1, true, Modifiers()));
    if (idleFirst) {
      win::fakeclock::Advance(1001);
      tree->Idle();
    }
    tree.reset();
    EXPECT_EQ(nullptr, PluginSubpane::WheelGesturePane());
    win::fakeclock::Advance(1001);
    root.Idle();
    EXPECT_EQ((Log{"knob gesture begin", "knob gesture end"}), log);
  }
  win::fakeclock::Uninstall();
}

TEST_F(Panes, RemovalHooksAndDrops) {
  auto* box = Add<Container>(root, QD::Rect(0, 0, 100, 100), &log, "box");
  auto* x = Add<Probe>(*box, QD::Rect(0, 0, 10, 10), &log, "x");
  Add<Probe>(*box, QD::Rect(0, 20, 10, 30), &log, "y");
  auto* z = Add<Probe>(*box, QD::Rect(0, 40, 10, 50), &log, "z");
  log.clear();
  std::unique_ptr<PluginSubpane> last = box->RemoveChild(z);
  EXPECT_TRUE(log.empty()) << "removing the last child calls no hook";
  std::unique_ptr<PluginSubpane> first = box->RemoveChild(x);
  EXPECT_EQ(Log{"box removed-at y"}, log);
  EXPECT_EQ(nullptr, box->RemoveChild(x)) << "not a child any more";
  EXPECT_EQ(nullptr, x->GetParent());

  struct AnyDrop : DnD::Drop {
  } drop;
  log.clear();
  root.DragEnter(drop, QD::Point(5, 25));
  EXPECT_FALSE(root.Drop(drop, QD::Point(6, 27))) << "no handler took it";
  EXPECT_EQ("y drop 27,6", log.back());
  EXPECT_EQ(box, root.GetHoverChild()) << "the drop target becomes the hover child";
}

TEST_F(Panes, HighlightIsStrokedJustInside) {
  auto* p = Add<Probe>(root, QD::Rect(0, 0, 10, 40), &log, "p");
  auto ctx = CG::BitmapContext::Create(40, 10);
  p->DrawHighlight(*ctx);
  Shot s = Snap(*ctx);
  // Width 2 at inset 1.5: the line covers 0.5 .. 2.5 from each edge.
  EXPECT_EQ(191u, s.Alpha(1, 5)) << "alpha 0.75";
  EXPECT_EQ(0u, s.Alpha(3, 5));
  EXPECT_EQ(191u, s.Alpha(39, 5));
  EXPECT_EQ(0u, s.Alpha(20, 4));
  auto* tiny = Add<Probe>(root, QD::Rect(0, 0, 2, 2), &log, "tiny");
  auto c2 = CG::BitmapContext::Create(2, 2);
  tiny->DrawHighlight(*c2);
  EXPECT_GT(Snap(*c2).Alpha(0, 0), 100u) << "width 1 at inset 0.5";
}

namespace {
struct Shortcut : Probe {
  using Probe::Probe;
  bool SelfKeyShortcut(KeyEvent&) override {
    Note("shortcut");
    return true;
  }
};
struct Sheet : PluginCompoundPane {
  bool finished = false;
  bool IsSheetFinished() override { return finished; }
};
}  // namespace

TEST_F(Panes, ShortcutsSkipDisabledPanesAndSheetsTakeEveryClick) {
  auto* a = Add<Shortcut>(root, QD::Rect(0, 0, 10, 10), &log, "A");
  auto* b = Add<Shortcut>(root, QD::Rect(0, 20, 10, 30), &log, "B");
  a->SetEnabled(false);
  KeyEvent key(u"k", GetKeyCode('K'), Modifiers(), false, 'K');
  EXPECT_TRUE(root.KeyDown(key));
  EXPECT_EQ(Log{"B shortcut"}, log);
  log.clear();
  a->wantsWheel = true;
  root.MouseEnter(QD::Point(5, 5), false);
  EXPECT_TRUE(root.Wheel(QD::Point(5, 5), 1, true, Modifiers())) << "disabled panes still wheel";
  EXPECT_EQ((Log{"A enter 5,5", "A gesture begin"}), log);
  root.MouseDown(QD::Point(0, 100), Modifiers());  // ends the gesture

  auto* sheet = Add<Sheet>(root, QD::Rect(0, 0, 50, 50));
  root.SetModalSheet(sheet);
  log.clear();
  EXPECT_TRUE(root.MouseDown(QD::Point(5, 25), Modifiers())) << "B lies under the sheet";
  EXPECT_TRUE(log.empty());
  sheet->finished = true;
  root.MouseDown(QD::Point(100, 100), Modifiers());
  EXPECT_EQ(nullptr, root.GetModalSheet());
  EXPECT_EQ(2u, root.ChildCount()) << "the finished sheet is gone";
  root.MouseDown(QD::Point(5, 25), Modifiers());
  EXPECT_EQ(Log{"B down 25,5"}, log);
  (void)b;
}

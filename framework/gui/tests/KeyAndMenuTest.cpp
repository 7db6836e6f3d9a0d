#include <gtest/gtest.h>

#include <stdexcept>

#include "gui/keys/KeyEvent.h"
#include "gui/menumodel/Popup.h"
#include "gui/pane/PluginSubpane.h"
#include "win/Keyboard.h"

using ModifierKeys::Modifiers;

TEST(Keys, CodesTable) {
  struct Case {
    int vk, code;
  } cases[] = {{win::VK_SPACE, 1},
               {win::VK_TAB, 2},
               {win::VK_RETURN, 3},
               {win::VK_ESCAPE, 5},
               {win::VK_LEFT, 11},
               {win::VK_END, 18},
               {win::VK_LCONTROL, 20},
               {win::VK_RMENU, 27},
               {win::VK_F1, 28},
               {win::VK_F1 + 12, 40},
               {win::VK_F1 + 16, 0},
               {'5', 49},
               {win::VK_NUMPAD0 + 5, 49},
               {'A', 54},
               {'Z', 79},
               {win::VK_OEM_1, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.code, GetKeyCode(c.vk)) << c.vk;
}

TEST(Keys, ActionsByModifierCase) {
  struct Case {
    int vk;
    uint32_t modifiers;
    int32_t action;
  } cases[] = {{'C', 0x100, 2},
               {'Z', 0x100, 5},
               {'Z', 0x300, 6},
               {'Z', 0x900, 0},
               {'Z', 0x700, 6},
               {win::VK_RETURN, 0, 9},
               {win::VK_RETURN, 0x200, 0},
               {win::VK_LEFT, 0x200, 21},
               {win::VK_LEFT, 0x300, 25},
               {win::VK_BACK, 0x100, 33},
               {win::VK_DELETE, 0, 32},
               {win::VK_UP, 0x100, 0},
               {'A', 0, 0},
               {'X', 0x100, 1},
               {'V', 0x100, 3},
               {win::VK_HOME, 0x200, 27}};
  auto interpreter = GetKeyActionInterpreter();
  EXPECT_EQ(interpreter, GetKeyActionInterpreter()) << "one shared interpreter";
  for (const Case& c : cases) {
    Modifiers m(c.modifiers);
    KeyEvent e(TranslateVirtualKey(c.vk, m).characters, GetKeyCode(c.vk), m, false, c.vk);
    EXPECT_EQ(c.action, interpreter->GetAction(e)) << c.vk << " " << std::hex << c.modifiers;
  }
}

TEST(Keys, TranslationUsesTheGivenModifiersOnly) {
  win::SetKeyboardLayout(win::KeyboardLayout::US);
  EXPECT_EQ(u"\u0003", TranslateVirtualKey('C', Modifiers(0x100)).characters);
  EXPECT_EQ(u"a", TranslateVirtualKey('A', Modifiers(0)).characters);
  EXPECT_EQ(u"A", TranslateVirtualKey('A', Modifiers(0x200)).characters);
  EXPECT_EQ(u"A", TranslateVirtualKey('A', Modifiers(0x400)).characters)
      << "caps lock from the word";
  EXPECT_EQ(u"%", TranslateVirtualKey('5', Modifiers(0x200)).characters);
  EXPECT_EQ(u"5", TranslateVirtualKey(win::VK_NUMPAD0 + 5, Modifiers(0)).characters);
  EXPECT_EQ(u"\r", TranslateVirtualKey(win::VK_RETURN, Modifiers(0)).characters);
  EXPECT_TRUE(TranslateVirtualKey(win::VK_LEFT, Modifiers(0)).characters.empty());
}

TEST(Keys, DeadKeysLeaveNothingPending) {
  win::SetKeyboardLayout(win::KeyboardLayout::USInternational);
  TranslatedKey dead = TranslateVirtualKey(win::VK_OEM_7, Modifiers(0));
  EXPECT_TRUE(dead.deadKey);
  EXPECT_TRUE(dead.characters.empty());
  EXPECT_EQ(u"e", TranslateVirtualKey('E', Modifiers(0)).characters) << "no accent left over";
  // The layout itself composes when asked directly.
  uint8_t state[256] = {};
  WideChar out[4];
  state[win::VK_OEM_7] = 0x80;
  EXPECT_EQ(-1, win::ToUnicode(win::VK_OEM_7, 0, state, out, 4, 0));
  state[win::VK_OEM_7] = 0;
  state['E'] = 0x80;
  ASSERT_EQ(1, win::ToUnicode('E', 0, state, out, 4, 0));
  EXPECT_EQ(u'\u00E9', out[0]);
  state['E'] = 0;
  state[win::VK_OEM_7] = 0x80;
  EXPECT_EQ(-1, win::ToUnicode(win::VK_OEM_7, 0, state, out, 4, 0));
  state[win::VK_OEM_7] = 0;
  state['K'] = 0x80;
  ASSERT_EQ(2, win::ToUnicode('K', 0, state, out, 4, 0)) << "no composition: accent, then the key";
  EXPECT_EQ(u'\'', out[0]);
  EXPECT_EQ(u'k', out[1]);
  win::SetKeyboardLayout(win::KeyboardLayout::US);
}

TEST(Menus, InsertionClampsAndSeparatorsAreDisabled) {
  Menu m;
  m.AppendItems({u"a", u"b"});
  m.InsertItem(-5, u"first");
  m.InsertItem(m.Count() + 10, u"last", 7);
  EXPECT_EQ(u"first", m.GetItemName(0));
  EXPECT_EQ(u"last", m.GetItemName(3));
  EXPECT_EQ(7, m.GetItem(3)->GetTag());
  m.AppendSeparator();
  MenuItem* sep = m.GetItem(4);
  EXPECT_TRUE(sep->IsSeparator());
  EXPECT_FALSE(sep->IsEnabled());
  EXPECT_EQ(-1, sep->GetTag());
  EXPECT_TRUE(sep->GetName().empty());

  StandardMenuItemLabeller names(0), labels(1);
  EXPECT_EQ(u"a", labels.Label(*m.GetItem(1))) << "no label: the name";
  m.GetItem(1)->SetLabel(u"A!");
  EXPECT_EQ(u"A!", labels.Label(*m.GetItem(1)));
  EXPECT_EQ(u"a", names.Label(*m.GetItem(1)));
}

TEST(Menus, IndexChecksPathsAndSubmenus) {
  Menu m;
  m.AppendItems({u"x", u"y", u"z"});
  auto sub = std::make_shared<Menu>();
  sub->AppendItem(u"inner", 42);
  m.GetItem(1)->SetSubmenu(sub);
  EXPECT_EQ(nullptr, m.GetItemAtPath({2, 0}));
  EXPECT_EQ(nullptr, m.GetItemAtPath({}));
  EXPECT_EQ(42, m.GetItemAtPath({1, 0})->GetTag());
  EXPECT_FALSE(m.HasNoSubmenus());
  struct {
    const char* what;
    std::function<void()> call;
  } bad[] = {{"GetItem", [&] { m.GetItem(3); }},
             {"SetItemEnabled", [&] { m.SetItemEnabled(-1, true); }},
             {"GetItemAtPath",
              [&] {
                m.GetItemAtPath({1, 5});
              }},
             {"Remove", [&] { m.Remove(3); }},
             {"Delete", [&] { m.Delete(-1); }}};
  for (auto& b : bad) {
    try {
      b.call();
      ADD_FAILURE() << b.what << " did not throw";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ("invalid vector<T> subscript", e.what()) << b.what;
    }
  }
  EXPECT_EQ(3, m.Count()) << "unchanged";
  auto removed = m.Remove(0);
  EXPECT_EQ(u"x", removed->GetName());
  m.Delete(0);
  EXPECT_EQ(u"z", m.GetItemName(0));
}

namespace {

struct Owner : PluginSubpane {
  std::vector<int> answer;
  bool throws = false;
  std::vector<int> PopupMenu(Menu&, const QD::Point&, const std::vector<int>&) override {
    if (throws) throw std::runtime_error("window");
    return answer;
  }
};

struct Listener : PopupListener {
  std::vector<std::string> heard;
  void PopupOpening(Popup*) override { heard.push_back("opening"); }
  void PopupClosed(Popup*, const std::vector<int>& path) override {
    heard.push_back("closed " + std::to_string(path.at(0)));
  }
  void PopupDone(Popup*) override { heard.push_back("done"); }
};

}  // namespace

TEST(Popups, ShowTellsTheListeners) {
  auto menu = std::make_shared<Menu>();
  menu->AppendItems({u"a", u"b"});
  Popup popup(menu);
  Listener l;
  l.Listen(&popup);
  Owner owner;
  owner.answer = {1};
  EXPECT_TRUE(popup.Show(owner, QD::Point()));
  EXPECT_EQ((std::vector<std::string>{"opening", "closed 1", "done"}), l.heard);
  l.heard.clear();
  owner.answer = {};
  EXPECT_TRUE(popup.Show(owner, QD::Point()));
  EXPECT_EQ((std::vector<std::string>{"opening", "done"}), l.heard) << "dismissed";
  l.heard.clear();
  owner.throws = true;
  EXPECT_TRUE(popup.Show(owner, QD::Point()));
  EXPECT_EQ((std::vector<std::string>{"opening", "done"}), l.heard)
      << "a window error is no choice";
  l.heard.clear();
  menu->SetEnabled(false);
  EXPECT_FALSE(popup.Show(owner, QD::Point()));
  EXPECT_TRUE(l.heard.empty());
  l.StopListening(&popup);
}

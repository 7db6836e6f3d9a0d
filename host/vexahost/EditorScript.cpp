#include "EditorScript.h"

#include <cctype>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>
#include <type_traits>

#include "EffectSession.h"
#include "win/Input.h"
#include "win/Keyboard.h"
#include "win/Menus.h"
#include "win/MessageQueue.h"
#include "win/Types.h"

namespace vexahost {
namespace {

constexpr size_t kMaxEvents = 100000;
// A GUI thread that never settles (an editor busy in a loop of its own) gets this long per
// event before the script goes on regardless.
constexpr win::DWORD kSettleMs = 30000;

static_assert(std::is_same_v<int, int32_t>);

int KeyCode(const std::string& name) {
  static const std::map<std::string, int> kNames = {
      {"shift", win::VK_SHIFT},  {"control", win::VK_CONTROL}, {"alt", win::VK_MENU},
      {"tab", win::VK_TAB},      {"return", win::VK_RETURN},   {"escape", win::VK_ESCAPE},
      {"space", win::VK_SPACE},  {"left", win::VK_LEFT},       {"right", win::VK_RIGHT},
      {"up", win::VK_UP},        {"down", win::VK_DOWN},       {"backspace", win::VK_BACK},
      {"delete", win::VK_DELETE}};
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  auto it = kNames.find(name);
  return it == kNames.end() ? 0 : it->second;
}

}  // namespace

const char kEditorScriptHelp[] =
    "The events script (--events FILE) holds one event a line; '#' starts a comment. "
    "Coordinates are the window's own pixels at the --dpi given (at 192, twice the 96 DPI "
    "figures), from the editor's top left corner.\n"
    "  move X Y                  the mouse to (X, Y)\n"
    "  down [left|right]         press a button (left when none is named)\n"
    "  up [left|right]           release it\n"
    "  click X Y [left|right]    move, press, release\n"
    "  drag X1 Y1 X2 Y2 [STEPS]  move, press, STEPS moves (1 to 1000, default 10), release\n"
    "  wheel DELTA [h]           the wheel at the mouse (120 is one notch; h: horizontal)\n"
    "  key NAME [down|up]        a key (both when neither is named): a letter, a digit, shift, "
    "control, alt, tab, return, escape, space, backspace, delete, left, right, up, down\n"
    "  wait MS                   let the editor run MS milliseconds (0 to 60000)\n"
    "  set ID VALUE              the host changes a parameter (checked as --set is)\n"
    "  menu [I ...] J|dismiss    how the user answers the next popup menu: open the submenu at "
    "position I (and so on), then choose the item at position J (from 0), or dismiss it. "
    "Every answer must be taken by a menu the script opens, and name an item that menu has.\n"
    "A bad line, a set the effect refuses, or a menu answer no menu took ends the command with "
    "exit status 1 and a message naming the line.";

std::vector<EditorEvent> ParseEditorScript(const std::string& text) {
  std::vector<EditorEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    const size_t firstOfLine = events.size();
    auto fail = [&](const std::string& why) {
      throw CommandError("events line " + std::to_string(number) + ": " + why);
    };
    auto coord = [&](size_t i) {
      int v = 0;
      if (i >= w.size() || !ParseInt(w[i], -30000, 30000, v)) fail("expected a coordinate");
      return v;
    };
    auto button = [&](size_t i) {
      if (i >= w.size() || w[i] == "left") return 0;
      if (w[i] == "right") return 1;
      fail("unknown button '" + w[i] + "'");
      return 0;
    };
    auto move = [&](int x, int y) {
      EditorEvent e{EditorEvent::Move};
      e.x = x;
      e.y = y;
      events.push_back(e);
    };
    auto press = [&](int b, bool down) {
      EditorEvent e{EditorEvent::Button};
      e.button = b;
      e.down = down;
      events.push_back(e);
    };
    const std::string& verb = w[0];
    if (verb == "move") {
      move(coord(1), coord(2));
    } else if (verb == "down" || verb == "up") {
      press(button(1), verb == "down");
    } else if (verb == "click") {
      const int b = button(3);
      move(coord(1), coord(2));
      press(b, true);
      press(b, false);
    } else if (verb == "drag") {
      const int x1 = coord(1), y1 = coord(2), x2 = coord(3), y2 = coord(4);
      int steps = 10;
      if (w.size() > 5 && !ParseInt(w[5], 1, 1000, steps)) fail("steps must be 1 to 1000");
      move(x1, y1);
      press(0, true);
      for (int i = 1; i <= steps; ++i) move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
      press(0, false);
    } else if (verb == "wheel") {
      EditorEvent e{EditorEvent::Wheel};
      if (w.size() < 2 || !ParseInt(w[1], -32768, 32767, e.delta)) fail("expected a wheel delta");
      if (w.size() > 2) {
        if (w[2] != "h") fail("unknown wheel direction '" + w[2] + "'");
        e.vertical = false;
      }
      events.push_back(e);
    } else if (verb == "key") {
      if (w.size() < 2) fail("expected a key");
      const int vk = KeyCode(w[1]);
      if (!vk) fail("unknown key '" + w[1] + "'");
      EditorEvent e{EditorEvent::Key};
      e.virtualKey = vk;
      const std::string how = w.size() > 2 ? w[2] : "";
      if (!how.empty() && how != "down" && how != "up") fail("expected down or up");
      if (how != "up") {
        e.down = true;
        events.push_back(e);
      }
      if (how != "down") {
        e.down = false;
        events.push_back(e);
      }
    } else if (verb == "wait") {
      EditorEvent e{EditorEvent::Wait};
      if (w.size() < 2 || !ParseInt(w[1], 0, 60000, e.milliseconds))
        fail("wait takes 0 to 60000 ms");
      events.push_back(e);
    } else if (verb == "set") {
      EditorEvent e{EditorEvent::Set};
      if (w.size() < 3 || !ParseIdValue(w[1] + "=" + w[2], e.id, e.value))
        fail("expected set ID VALUE");
      events.push_back(e);
    } else if (verb == "menu") {
      EditorEvent e{EditorEvent::MenuAnswer};
      if (w.size() < 2) fail("expected menu [SUBMENU ...] ITEM or dismiss");
      for (size_t i = 1; i + 1 < w.size(); ++i) {
        int v = 0;
        if (!ParseInt(w[i], 0, 9999, v)) fail("expected a submenu index");
        e.open.push_back(v);
      }
      if (w.back() != "dismiss" && !ParseInt(w.back(), 0, 9999, e.choose))
        fail("expected an item index or dismiss");
      if (e.open.size() > 16) fail("too many submenus");
      events.push_back(e);
    } else {
      fail("unknown event '" + verb + "'");
    }
    for (size_t i = firstOfLine; i < events.size(); ++i) events[i].line = number;
    if (events.size() > kMaxEvents) fail("too many events");
  }
  return events;
}

void PlayEditorEvents(const std::vector<EditorEvent>& events, const EventTarget& target,
                      std::atomic<bool>& done) {
  using namespace std::chrono_literals;
  for (const EditorEvent& e : events) {
    switch (e.kind) {
      case EditorEvent::Move:
        win::InjectMouseMove(target.windowX + e.x, target.windowY + e.y);
        break;
      case EditorEvent::Button: win::InjectMouseButton(e.button, e.down); break;
      case EditorEvent::Wheel: win::InjectMouseWheel(e.delta, e.vertical); break;
      case EditorEvent::Key: win::InjectKey(e.virtualKey, e.down); break;
      case EditorEvent::Wait:
        std::this_thread::sleep_for(std::chrono::milliseconds(e.milliseconds));
        break;
      case EditorEvent::MenuAnswer: win::QueuePopupMenuScript({e.open, e.choose}); break;
      case EditorEvent::Set:
        win::PostMessageW(target.hostWindow, target.setMessage, reinterpret_cast<win::WPARAM>(&e),
                          0);
        break;
    }
    // What the editor does with an event (a drag putting the cursor back where it was
    // pressed, a press moving the focus) must be done before the next one comes: injected
    // input is routed, and the cursor read, when it is injected.
    win::WaitForThreadInputIdle(target.guiThread, kSettleMs);
    std::this_thread::sleep_for(5ms);
  }
  done = true;
}

}  // namespace vexahost

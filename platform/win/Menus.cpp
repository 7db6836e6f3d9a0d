#include "win/Menus.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

struct HMENU__ {
  struct Item {
    WideString text;
    win::UINT flags = 0;
    win::UINT_PTR id = 0;
    HMENU__* submenu = nullptr;
  };
  std::vector<Item> items;
};

namespace win {
namespace {

struct MenuState {
  std::mutex mutex;
  std::set<HMENU> live;
  std::deque<PopupMenuScript> scripts;
  std::vector<PopupMenuTrace> traces;
  bool refuseCreation = false;
};

MenuState& State() {
  static MenuState* state = new MenuState;  // outlives every static destructor that may use it
  return *state;
}

using Lock = std::unique_lock<std::mutex>;

bool LiveLocked(HMENU m) { return m && State().live.count(m) != 0; }

void DestroyLocked(HMENU m) {
  if (!LiveLocked(m)) return;
  State().live.erase(m);
  for (auto& item : m->items)
    if (item.submenu) DestroyLocked(item.submenu);
  delete m;
}

std::vector<ShownMenuItem> Snapshot(HMENU m) {
  Lock lock(State().mutex);
  std::vector<ShownMenuItem> out;
  if (!LiveLocked(m)) return out;
  for (auto& item : m->items)
    out.push_back(
        {item.text, item.flags, item.submenu ? reinterpret_cast<UINT_PTR>(item.submenu) : item.id});
  return out;
}

}  // namespace

int GetSystemMetrics(int index) {
  if (index == SM_MENUDROPALIGNMENT) return GetSystemSettings().menuDropAlignment ? 1 : 0;
  return 0;
}

HMENU CreatePopupMenu() {
  Lock lock(State().mutex);
  if (State().refuseCreation) return nullptr;
  HMENU m = new HMENU__;
  State().live.insert(m);
  return m;
}

BOOL DestroyMenu(HMENU menu) {
  Lock lock(State().mutex);
  if (!LiveLocked(menu)) return 0;
  DestroyLocked(menu);
  return 1;
}

BOOL IsMenu(HMENU menu) {
  Lock lock(State().mutex);
  return LiveLocked(menu) ? 1 : 0;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, const WideChar* text) {
  Lock lock(State().mutex);
  if (!LiveLocked(menu)) return 0;
  HMENU__::Item item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) {
    auto* sub = reinterpret_cast<HMENU>(id);
    if (!LiveLocked(sub) || sub == menu) return 0;
    item.submenu = sub;
  } else {
    item.id = id;
  }
  if (text && !(flags & MF_SEPARATOR)) item.text = text;
  menu->items.push_back(std::move(item));
  return 1;
}

namespace {
// The position of an item named by position or by command (searching submenus too);
// the menu that holds it comes back in `holder`.
bool FindLocked(HMENU menu, UINT item, UINT flags, HMENU& holder, size_t& pos) {
  if (!LiveLocked(menu)) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return false;
    holder = menu;
    pos = item;
    return true;
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    auto& it = menu->items[i];
    if (!it.submenu && it.id == item) {
      holder = menu;
      pos = i;
      return true;
    }
    if (it.submenu && FindLocked(it.submenu, item, flags, holder, pos)) return true;
  }
  return false;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Lock lock(State().mutex);
  HMENU holder;
  size_t pos;
  if (!FindLocked(menu, position, flags, holder, pos)) return 0;
  HMENU sub = holder->items[pos].submenu;
  holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(pos));
  if (sub) DestroyLocked(sub);
  return 1;
}

int GetMenuItemCount(HMENU menu) {
  Lock lock(State().mutex);
  return LiveLocked(menu) ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Lock lock(State().mutex);
  HMENU holder;
  size_t pos;
  if (!FindLocked(menu, item, flags, holder, pos)) return static_cast<UINT>(-1);
  return holder->items[pos].flags;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Lock lock(State().mutex);
  if (!LiveLocked(menu) || position < 0 || static_cast<size_t>(position) >= menu->items.size())
    return static_cast<UINT>(-1);
  auto& it = menu->items[static_cast<size_t>(position)];
  return it.submenu ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  Lock lock(State().mutex);
  if (!LiveLocked(menu) || position < 0 || static_cast<size_t>(position) >= menu->items.size())
    return nullptr;
  return menu->items[static_cast<size_t>(position)].submenu;
}

WideString GetMenuText(HMENU menu, int position) {
  Lock lock(State().mutex);
  if (!LiveLocked(menu) || position < 0 || static_cast<size_t>(position) >= menu->items.size())
    return {};
  return menu->items[static_cast<size_t>(position)].text;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params) {
  (void)params;
  if (!IsMenu(menu) || !IsWindow(owner)) return 0;
  PopupMenuScript script;
  PopupMenuTrace trace;
  {
    Lock lock(State().mutex);
    if (!State().scripts.empty()) {
      script = State().scripts.front();
      State().scripts.pop_front();
      trace.scripted = true;
    }
  }
  trace.x = x;
  trace.y = y;
  trace.flags = flags;
  trace.owner = owner;
  auto init = [&](HMENU m, int position) {
    if (!(flags & TPM_NONOTIFY))
      SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m), MAKELPARAM(position, 0));
    trace.menus.push_back(Snapshot(m));
  };

  init(menu, 0);
  HMENU current = menu;
  bool dismissed = false;
  for (int step : script.open) {
    HMENU sub = nullptr;
    {
      Lock lock(State().mutex);
      if (LiveLocked(current) && step >= 0 && static_cast<size_t>(step) < current->items.size()) {
        auto& it = current->items[static_cast<size_t>(step)];
        if (it.submenu && !(it.flags & (MF_GRAYED | MF_DISABLED))) sub = it.submenu;
      }
    }
    if (!sub) {
      dismissed = true;
      break;
    }
    init(sub, step);
    current = sub;
  }
  UINT_PTR chosen = 0;
  if (!dismissed && script.choose >= 0) {
    Lock lock(State().mutex);
    if (LiveLocked(current) && static_cast<size_t>(script.choose) < current->items.size()) {
      auto& it = current->items[static_cast<size_t>(script.choose)];
      if (!it.submenu && !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) chosen = it.id;
    }
  }
  trace.result = chosen;
  {
    Lock lock(State().mutex);
    State().traces.push_back(trace);
  }
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen) PostMessageW(owner, WM_COMMAND, chosen, 0);
  return chosen ? 1 : 0;
}

void QueuePopupMenuScript(const PopupMenuScript& script) {
  Lock lock(State().mutex);
  State().scripts.push_back(script);
}

void ClearPopupMenuScripts() {
  Lock lock(State().mutex);
  State().scripts.clear();
  State().traces.clear();
}

std::vector<PopupMenuTrace> TakePopupMenuTraces() {
  Lock lock(State().mutex);
  return std::exchange(State().traces, {});
}

int LiveMenuCount() {
  Lock lock(State().mutex);
  return static_cast<int>(State().live.size());
}

void SetMenuCreationRefused(bool refused) {
  Lock lock(State().mutex);
  State().refuseCreation = refused;
}

}  // namespace win

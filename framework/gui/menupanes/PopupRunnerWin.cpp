#include "gui/menupanes/PopupRunnerWin.h"

#include <stdexcept>

using namespace win;

PopupRunnerWin::PopupRunnerWin(Menu& menu) : fMenu(&menu) {}

PopupRunnerWin::~PopupRunnerWin() { DestroyMenus(); }

std::vector<int> PopupRunnerWin::Run(HWND owner, POINT screenPoint,
                                     const std::vector<int>& checkedPath) {
  if (!fMenu->IsEnabled()) return {};
  std::vector<int> result;
  std::shared_ptr<MenuFiller> filler = fMenu->GetFiller();
  bool tracking = false;
  fCheckedPath = checkedPath;
  fNextCommandId = 1;
  // No top menu, no popup: the failure ("NULL error") goes to the caller.
  fTopMenu = CreatePopup(fMenu, nullptr, 0);
  try {
    if (filler) {
      filler->TrackingBegins();
      tracking = true;
    }
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NOANIMATION;
    if (GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0) flags |= TPM_RIGHTALIGN;
    auto command = static_cast<unsigned>(
        TrackPopupMenuEx(fTopMenu, flags, screenPoint.x, screenPoint.y, owner, nullptr));
    tracking = false;
    if (filler) filler->TrackingEnded();
    if (command != 0) result = GetChosenPath(command);
  } catch (...) {
    if (tracking) {
      try {
        filler->TrackingEnded();
      } catch (...) {
      }
    }
    result.clear();
  }
  DestroyMenus();
  return result;
}

void PopupRunnerWin::OnInitMenuPopup(HMENU menu) { FillMenu(menu); }

HMENU PopupRunnerWin::CreatePopup(Menu* menu, const Record* parent, int index) {
  HMENU handle = CreatePopupMenu();
  if (!handle) throw std::runtime_error("NULL error");
  fSubmenus[handle] = Record{menu, parent, index};
  return handle;
}

std::vector<int> PopupRunnerWin::PathOf(const Record* record) const {
  std::vector<int> path;
  for (const Record* r = record; r && r->parent; r = r->parent) path.insert(path.begin(), r->index);
  return path;
}

void PopupRunnerWin::FillMenu(HMENU hmenu) {
  auto found = fSubmenus.find(hmenu);
  if (found == fSubmenus.end()) return;  // not one of this run's menus
  const Record* record = &found->second;
  Menu* menu = record->menu;
  const std::vector<int> path = PathOf(record);

  const std::shared_ptr<MenuFiller>& filler = fMenu->GetFiller();
  if (filler && (menu->IsEmpty() || filler->RefillEachTime())) filler->Fill(*menu, path);

  int checkedIndex = -1;
  if (fCheckedPath.size() == path.size() + 1 &&
      std::equal(path.begin(), path.end(), fCheckedPath.begin()))
    checkedIndex = fCheckedPath.back();

  for (int i = GetMenuItemCount(hmenu) - 1; i >= 0; --i)
    DeleteMenu(hmenu, static_cast<UINT>(i), MF_BYPOSITION);

  for (int i = 0; i < menu->Count(); ++i) {
    MenuItem* item = menu->GetItem(i);
    UINT flags;
    UINT_PTR id;
    if (item->HasSubmenu()) {
      flags = MF_POPUP;
      id = reinterpret_cast<UINT_PTR>(CreatePopup(item->GetSubmenu().get(), record, i));
    } else {
      flags = item->IsSeparator() ? MF_SEPARATOR : MF_STRING;
      id = fNextCommandId++;
      fCommands[static_cast<unsigned>(id)] = {hmenu, i};
    }
    if (!item->IsEnabled()) flags |= MF_DISABLED | MF_GRAYED;
    if (item->IsChecked() || i == checkedIndex) flags |= MF_CHECKED;
    WideString name = menu->GetItemName(i);
    AppendMenuW(hmenu, flags, id, name.c_str());
  }
}

std::vector<int> PopupRunnerWin::GetChosenPath(unsigned command) const {
  auto it = fCommands.find(command);
  if (it == fCommands.end()) return {};
  std::vector<int> path;
  auto record = fSubmenus.find(it->second.first);
  if (record != fSubmenus.end()) path = PathOf(&record->second);
  path.push_back(it->second.second);
  return path;
}

void PopupRunnerWin::DestroyMenus() {
  // Submenus go with their parents; destroying one already gone does nothing.
  for (auto& [handle, record] : fSubmenus) DestroyMenu(handle);
  fSubmenus.clear();
  fCommands.clear();
  fTopMenu = nullptr;
  fCheckedPath.clear();
}

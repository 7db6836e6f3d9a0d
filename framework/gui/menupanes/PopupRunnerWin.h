#pragma once
// Shows a Menu tree as a native popup menu. Each native menu is filled only when the system
// is about to open it (WM_INITMENUPOPUP reaches OnInitMenuPopup through the window that
// owns the menu), so a menu filler can build submenus lazily; the command the system
// answers is turned back into the index path of the chosen item, top menu first.
#include <map>
#include <vector>

#include "gui/menumodel/Menu.h"
#include "win/Menus.h"

class PopupRunnerWin {
 public:
  explicit PopupRunnerWin(Menu& menu);
  virtual ~PopupRunnerWin();
  PopupRunnerWin(const PopupRunnerWin&) = delete;
  PopupRunnerWin& operator=(const PopupRunnerWin&) = delete;

  // Empty when the menu is disabled, dismissed, or anything failed; the item of
  // `checkedPath` shows a check mark.
  std::vector<int> Run(win::HWND owner, win::POINT screenPoint,
                       const std::vector<int>& checkedPath);
  void OnInitMenuPopup(win::HMENU menu);

  struct Record {
    Menu* menu;
    const Record* parent;  // null for the top menu
    int index;             // the item of the parent that opens it
  };
  // Throws std::runtime_error "NULL error" when the system has no menu to give.
  win::HMENU CreatePopup(Menu* menu, const Record* parent, int index);
  void FillMenu(win::HMENU menu);
  std::vector<int> GetChosenPath(unsigned command) const;
  void DestroyMenus();

 private:
  std::vector<int> PathOf(const Record* record) const;

  Menu* fMenu;
  std::map<win::HMENU, Record> fSubmenus;  // node-based: records keep their addresses
  std::map<unsigned, std::pair<win::HMENU, int>> fCommands;
  win::HMENU fTopMenu = nullptr;
  unsigned fNextCommandId = 1;
  std::vector<int> fCheckedPath;
};

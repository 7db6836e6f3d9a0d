#pragma once
// Shows a menu for a pane and reports the chosen item as an index path from the top menu
// down, to the popup's listeners.
#include <memory>
#include <vector>

#include "core/notify/EZProvider.h"
#include "gui/geometry/QDPoint.h"
#include "gui/menumodel/Menu.h"
#include "gui/pane/PaneSupport.h"

class Popup;
class PluginSubpane;

class PopupListener : public virtual EZDependent {
 public:
  virtual void PopupOpening(Popup*) {}
  // Only with a non-empty path.
  virtual void PopupClosed(Popup*, const std::vector<int>& path) { (void)path; }
  virtual void PopupDone(Popup*) {}
};

class Popup : public EZProvider {
 public:
  explicit Popup(std::shared_ptr<Menu> menu) : fMenu(std::move(menu)) {}

  // False, with nothing sent, for a missing or disabled menu. Otherwise the listeners hear
  // opening, closed (when something was chosen) and done; nothing thrown by the window or
  // a listener escapes.
  bool Show(PluginSubpane& owner, const QD::Point& where, const std::vector<int>& selection);
  bool Show(PluginSubpane& owner, const QD::Point& where) { return Show(owner, where, {}); }

  const std::shared_ptr<Menu>& GetMenu() const { return fMenu; }

 private:
  std::shared_ptr<Menu> fMenu;
};

// The handler every pane starts with: no items of its own, the ancestors' items shown.
class DfltContextMenuHandler : public ContextMenuHandler {
 public:
  bool HasItems() override { return false; }
  void GetMenu(std::shared_ptr<Menu>& out) override { out = std::make_shared<Menu>(0); }
  bool IncludesParentItems() override { return true; }
  void DoCommand(int, int, int) override {}
  bool WantsSeparator() override { return true; }
};

std::shared_ptr<ContextMenuHandler> GetDefaultContextMenuHandler();

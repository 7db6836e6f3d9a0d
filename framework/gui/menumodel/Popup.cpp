#include "gui/menumodel/Popup.h"

#include "gui/pane/PluginSubpane.h"

bool Popup::Show(PluginSubpane& owner, const QD::Point& where, const std::vector<int>& selection) {
  if (!fMenu || !fMenu->IsEnabled()) return false;
  BroadcastMessage(&PopupListener::PopupOpening, this);
  std::vector<int> chosen;
  try {
    chosen = owner.PopupMenu(*fMenu, where, selection);
  } catch (...) {
    chosen.clear();
  }
  if (!chosen.empty()) {
    try {
      BroadcastMessage(&PopupListener::PopupClosed, this, chosen);
    } catch (...) {
    }
  }
  BroadcastMessage(&PopupListener::PopupDone, this);
  return true;
}

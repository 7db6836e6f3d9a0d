#pragma once
// Small types of the pane tree: the deletion base every pane carries, mouse actions, the
// help-tag request, context-menu handlers and the operation objects of upward requests.
#include <memory>

#include "gui/geometry/QDRect.h"
#include "win/WideString.h"

class Menu;
class PluginSubpane;

// Owners delete panes through this one base, whatever their concrete class.
class InvariableBase {
 public:
  virtual ~InvariableBase() = default;
};

template <class T>
class Invariable : public virtual InvariableBase {};

// Mouse actions: a product class derives from one or several kinds.
struct OnMouseAction {
  virtual ~OnMouseAction() = default;
  virtual void Perform() = 0;
};
struct OnEnterAction : virtual OnMouseAction {};
struct OnMoveAction : virtual OnMouseAction {};
struct OnExitAction : virtual OnMouseAction {};
struct OnDragEnterAction : virtual OnMouseAction {};
struct OnDragAction : virtual OnMouseAction {};
struct OnDragExitAction : virtual OnMouseAction {};

struct HelpTagRequest {
  bool expanded = false;  // ask for the expanded text
  WideString text;
  QD::Rect hotRect;  // window coordinates
};

class ContextMenuHandler {
 public:
  virtual ~ContextMenuHandler() = default;
  virtual bool HasItems() = 0;
  virtual void GetMenu(std::shared_ptr<Menu>& out) = 0;
  // The ancestors' context menus follow this pane's.
  virtual bool IncludesParentItems() = 0;
  virtual void DoCommand(int itemIndex, int subIndex, int tag) = 0;
  // A separator between this pane's entries and the parent's.
  virtual bool WantsSeparator() = 0;
};

// A window service requested by a pane and carried up the tree: each container moves the
// coordinates it carries into its parent's, and the root executes it.
class PaneOperation {
 public:
  virtual void Execute(PluginSubpane& root) = 0;
  virtual void Translate(const PluginSubpane& pane) = 0;

 protected:
  ~PaneOperation() = default;
};

#pragma once
// The node of every editor's pane tree: a rectangle inside its parent (16-bit, y down, in
// the parent's local coordinates) that draws itself, takes mouse, wheel and key events,
// keeps keyboard focus, accepts drops, shows a context menu and a help tag, and asks the
// window for services through requests that travel up the parent chain.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/util/Noncopyable.h"
#include "gui/dialogs/NavServices.h"
#include "gui/dnd/DragAndDrop.h"
#include "gui/event/ModifierKeys.h"
#include "gui/geometry/QDRect.h"
#include "gui/graphics/Context.h"
#include "gui/graphics/Path.h"
#include "gui/keys/KeyEvent.h"
#include "gui/menumodel/Popup.h"
#include "gui/pane/PaneSupport.h"

namespace LocalizedStrings {
class HelpTag;
}

class PluginCompoundPane;

class PluginSubpane : private Noncopyable<void>,
                      public PopupListener,
                      public Invariable<PluginSubpane> {
 public:
  using Modifiers = ModifierKeys::Modifiers;

  PluginSubpane();
  ~PluginSubpane() override;

  // 0 .. 78, in slot order.
  virtual void SetFrame(const QD::Rect& frame);
  virtual void Idle();
  virtual void SetVisible(bool visible) { SetVisible(visible, false); }
  virtual void SetActive(bool active);
  virtual void SetEnabled(bool enabled);
  virtual void SetUsable(bool usable);
  virtual bool AcceptsMouse(bool buttonDown) { return !buttonDown || fHasButtonDragActions; }
  virtual bool Contains(const QD::Point& p) { return fFrame.Contains(p); }
  virtual bool MouseDown(const QD::Point& p, Modifiers modifiers);
  virtual bool MouseUp(const QD::Point&, Modifiers) { return false; }
  virtual bool GetHelpTag(const QD::Point& p, HelpTagRequest& request);
  virtual bool Wheel(const QD::Point& p, int delta, bool vertical, Modifiers modifiers);
  virtual void ReservedHook() {}
  virtual bool IsFocusable() { return false; }
  virtual bool AcceptsFocus() { return false; }
  virtual void AdvanceFocus(bool forward);
  virtual void TakeFocus(bool fromFirst) { SelfTakeFocus(fromFirst); }
  virtual bool KeyDown(KeyEvent&) { return false; }
  virtual bool KeyShortcut(KeyEvent& event) { return SelfKeyShortcut(event); }
  virtual void InvalRect(const QD::Rect& r);
  virtual void RedrawRect(const QD::Rect& r);
  virtual void Poll();
  virtual QD::Point GetRootOffset();
  virtual QD::Point GetGlobalOffset();
  virtual std::vector<int> PopupMenu(Menu& menu, const QD::Point& p,
                                     const std::vector<int>& selection);
  virtual void PopupCustomMenu(std::unique_ptr<PluginSubpane>& pane, const QD::Point& p,
                               const CG::Point& offset);
  virtual NavServices::GetFileReply GetFiles(const NavServices::DialogOptions& options,
                                             std::shared_ptr<NavServices::FileFilter> filter);
  virtual NavServices::PutFileReply PutFile(const NavServices::DialogOptions& options);
  virtual CG::Point RootToWindowScaleFactor();
  virtual void PassUpConst(PaneOperation& op);
  virtual void PassUp(PaneOperation& op);
  virtual bool SelfKeyShortcut(KeyEvent&) { return false; }
  virtual void ParentVisibleChanged();
  virtual void ParentActiveChanged();
  virtual void ParentEnabledChanged();
  virtual void ParentUsableChanged();
  virtual void VisibilityWillChange(bool) {}
  virtual void ActiveChanged() {}
  virtual void EnabledChanged() {}
  virtual void UsableChanged() {}
  virtual void DrawHighlight(CG::Context& context);
  virtual void FrameWillChange(const QD::Rect&) {}
  virtual void FrameChanged(const QD::Rect&) {}
  virtual void FocusChanged(bool) {}
  virtual void ParentWillChange(PluginCompoundPane*) {}
  virtual bool WantsWheel(const QD::Point&, bool, Modifiers) { return false; }
  virtual void WheelGestureBegin(Modifiers) {}
  virtual void WheelStep(const QD::Point&, int, bool, Modifiers) {}
  virtual void WheelGestureEnd() {}
  virtual bool ClaimsPoint(const QD::Point&) { return false; }
  virtual PluginSubpane* FindHelpTagPane(const QD::Point& p, HelpTagRequest& request) {
    return GetHelpTag(p, request) ? this : nullptr;
  }
  virtual void MouseEnter(const QD::Point& p, bool buttonDown);
  virtual void MouseMove(const QD::Point& p, bool buttonDown);
  virtual void MouseExit(bool buttonDown);
  virtual void DragTypesHaveChanged();
  virtual void CollectDragTypes(std::set<WideString>& types);
  virtual void DragEnter(DnD::Drop& drop, const QD::Point& p);
  virtual void DragMove(DnD::Drop& drop, const QD::Point& p);
  virtual void DragLeave(DnD::Drop& drop);
  virtual bool Drop(DnD::Drop& drop, const QD::Point& p);
  virtual bool CanAcceptDrag(DnD::Drop& drop);
  virtual bool InitiateDrag(DnD::Drag& drag);
  virtual void Draw(CG::Context&, const QD::Rect&) {}
  virtual void SelfIdle() {}
  virtual void SelfCollectDragTypes(std::set<WideString>&) {}
  virtual void SelfMouseEnter(const QD::Point&) {}
  virtual void SelfPointerEnter(const QD::Point& p, bool buttonDown) {
    if (!buttonDown) SelfMouseEnter(p);
  }
  virtual void SelfMouseMove(const QD::Point&) {}
  virtual void SelfPointerMove(const QD::Point& p, bool buttonDown) {
    if (!buttonDown) SelfMouseMove(p);
  }
  virtual void SelfMouseExit() {}
  virtual void SelfPointerExit(bool buttonDown) {
    if (!buttonDown) SelfMouseExit();
  }
  virtual bool SelfCanAcceptDrag(DnD::Drop&) { return false; }
  virtual void SelfDragEnter(DnD::Drop&, const QD::Point&) {}
  virtual void SelfDragMove(DnD::Drop&, const QD::Point&) {}
  virtual void SelfDragLeave(DnD::Drop&) {}
  virtual void SelfDrop(DnD::Drop&, const QD::Point&) {}
  virtual bool SelfMouseDown(const QD::Point&, Modifiers) { return false; }
  virtual void SelfTakeFocus(bool) {}
  virtual void SelfAdvanceFocus(bool) {}

  // PopupListener: the chosen entry of this pane's context menu.
  void PopupClosed(Popup* popup, const std::vector<int>& path) override;

  void Invalidate() { InvalRect(fFrame); }
  void Redraw() { RedrawRect(fFrame); }
  const QD::Rect& GetFrame() const { return fFrame; }
  bool IsVisible() const { return fVisible == 1; }
  bool IsActive() const { return fActive == 1; }
  bool IsEnabled() const { return fEnabled == 1; }
  bool IsUsable() const { return fUsable == 1; }
  bool IsEnabledAndUsable() const { return fEnabled == 1 && fUsable == 1; }
  int32_t GetVisibleState() const { return fVisible; }
  int32_t GetActiveState() const { return fActive; }
  int32_t GetEnabledState() const { return fEnabled; }
  int32_t GetUsableState() const { return fUsable; }
  void SetVisible(bool visible, bool redrawNow);
  bool IsHighlighted() const { return fHighlighted; }
  void SetHighlighted(bool on);
  bool IsMouseOver() const { return fMouseInside || fDropTargetInside; }
  bool IsInitiatingDrag() const { return fInitiatingDrag; }
  bool HasHoverActions() const { return fHasHoverActions; }
  bool HasButtonDragActions() const { return fHasButtonDragActions; }
  void SetHelpTag(const LocalizedStrings::HelpTag* tag) { fHelpTag = tag; }
  PluginCompoundPane* GetParent() const { return fParent; }
  void SetParent(PluginCompoundPane* parent);
  void RequestFocus();
  void LoseFocus();
  bool HasFocus() const;
  // Whether the drag in progress hovers over this pane: every pane from the root down to it
  // is its parent's drop target (the root always is). Built with the edit-value widgets.
  bool IsDragTarget() const;
  void AddAction(std::shared_ptr<OnMouseAction> action);
  void AddDragHandler(std::shared_ptr<DragHandler> handler);
  void AddContextMenuHandler(std::shared_ptr<ContextMenuHandler> handler);
  void SetClipPath(const CG::Path& path) { fClipPath = path; }
  bool GetHostBackground() const { return fHostBackground; }
  void SetHostBackground(bool on) { fHostBackground = on; }

  QD::Point WindowToLocal(const QD::Point& p);
  QD::Point LocalToWindowPoint(const QD::Point& p);
  QD::Rect LocalToWindowRect(const QD::Rect& r);
  void DrawWithClip(CG::Context& context, const QD::Rect& area);

  bool HasContextMenu();
  bool BuildContextMenu();
  void ShowContextMenu(const QD::Point& p);
  void DispatchContextMenuChoice(int index, int subIndex, int tag);

  // The shared context menu and popup, and the wheel gesture's owner.
  static const std::shared_ptr<Menu>& SharedContextMenu();
  static Popup& SharedContextPopup();
  static PluginSubpane* WheelGesturePane();
  // Ends the wheel gesture when its pane is `pane` or lies below it (the pane is leaving the
  // tree or going away), so its begin always has its end.
  static void EndWheelGestureWithin(PluginSubpane* pane);

 protected:
  // A container clears its pointer without SetParent (the tri-states stay as they were).
  friend class PluginCompoundPane;
  void ClearParentPointer() { fParent = nullptr; }

 private:
  template <class Kind>
  void PerformActions();
  int32_t SwitchedValue() const;
  void InheritState(int32_t& value, int32_t parentValue, bool visible);

  PluginCompoundPane* fParent = nullptr;
  CG::Path fClipPath;
  QD::Rect fFrame;
  const LocalizedStrings::HelpTag* fHelpTag = nullptr;
  std::vector<std::shared_ptr<OnMouseAction>> fActions;
  bool fHasHoverActions = false;
  bool fHasButtonDragActions = false;
  std::vector<std::shared_ptr<DragHandler>> fDragHandlers;
  std::vector<std::shared_ptr<ContextMenuHandler>> fMenuHandlers;
  std::vector<int32_t> fMenuItemCounts;
  int32_t fMenuItemTotal = 0;
  int32_t fVisible = 1, fActive = 1, fEnabled = 1, fUsable = 1;
  bool fHighlighted = false, fMouseInside = false, fDropTargetInside = false,
       fInitiatingDrag = false;
  bool fHostBackground = false;
};

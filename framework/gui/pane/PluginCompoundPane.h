#pragma once
// The container of the pane tree: owns its children, draws them in list order (first at
// the bottom), hands events to them in reverse order (last on top first), steers keyboard
// focus, hover and drops, and carries its children's upward requests to its own parent.
#include <memory>
#include <vector>

#include "gui/pane/PluginSubpane.h"

class PluginCompoundPane : public PluginSubpane, public Invariable<PluginCompoundPane> {
 public:
  using Children = std::vector<std::unique_ptr<PluginSubpane>>;

  PluginCompoundPane();
  ~PluginCompoundPane() override;

  void Idle() override;
  void SetVisible(bool visible) override;
  void SetActive(bool active) override;
  void SetEnabled(bool enabled) override;
  void SetUsable(bool usable) override;
  bool AcceptsMouse(bool) override { return true; }
  bool MouseDown(const QD::Point& p, Modifiers modifiers) override;
  bool MouseUp(const QD::Point& p, Modifiers modifiers) override;
  bool Wheel(const QD::Point& p, int delta, bool vertical, Modifiers modifiers) override;
  bool IsFocusable() override { return true; }
  bool AcceptsFocus() override;
  void TakeFocus(bool fromFirst) override;
  bool KeyDown(KeyEvent& event) override;
  bool KeyShortcut(KeyEvent& event) override;
  void PassUpConst(PaneOperation& op) override;
  void PassUp(PaneOperation& op) override;
  void ParentVisibleChanged() override;
  void ParentActiveChanged() override;
  void ParentEnabledChanged() override;
  void ParentUsableChanged() override;
  void FocusChanged(bool hasFocus) override;
  bool ClaimsPoint(const QD::Point& p) override;
  PluginSubpane* FindHelpTagPane(const QD::Point& p, HelpTagRequest& request) override;
  void MouseEnter(const QD::Point& p, bool buttonDown) override;
  void MouseMove(const QD::Point& p, bool buttonDown) override;
  void MouseExit(bool buttonDown) override;
  void CollectDragTypes(std::set<WideString>& types) override;
  void DragEnter(DnD::Drop& drop, const QD::Point& p) override;
  void DragMove(DnD::Drop& drop, const QD::Point& p) override;
  void DragLeave(DnD::Drop& drop) override;
  bool Drop(DnD::Drop& drop, const QD::Point& p) override;
  bool CanAcceptDrag(DnD::Drop& drop) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;

  // 79 .. 89.
  virtual PluginSubpane* AddChild(std::unique_ptr<PluginSubpane>& child);
  virtual std::unique_ptr<PluginSubpane> RemoveChild(PluginSubpane* child);
  virtual void SetFocusedChild(PluginSubpane* child);
  virtual void ClearFocusedChild(PluginSubpane*) { fFocused = nullptr; }
  virtual void DeleteOwned(std::unique_ptr<PluginSubpane>& pane);
  virtual void ChildFrameChanged(PluginSubpane*) {}
  virtual void ChildVisibilityChanged(PluginSubpane*) {}
  virtual void DrawBeforeChildren(CG::Context&, const QD::Rect&) {}
  virtual void DrawAfterChildren(CG::Context&, const QD::Rect&) {}
  virtual void ChildAdded(Children::iterator) {}
  virtual void ChildRemoved(Children::iterator) {}
  // A modal sheet says here that it is done (only asked of the pane shown as the sheet).
  virtual bool IsSheetFinished() { return false; }

  PluginSubpane* GetFocusedChild() const { return fFocused; }
  PluginSubpane* GetHoverChild() const { return fHover; }
  PluginSubpane* GetDropTargetChild() const { return fDropTarget; }
  void DropChildFocus();
  void FocusNeighbour(PluginSubpane* from, bool forward);
  // Shows `sheet` (already a child of this root) as the modal sheet; null clears it.
  void SetModalSheet(PluginCompoundPane* sheet) { fSheet = sheet; }
  PluginCompoundPane* GetModalSheet() const { return fSheet; }
  void CloseSheet();
  Children::iterator ChildrenBegin() { return fChildren->begin(); }
  Children::iterator ChildrenEnd() { return fChildren->end(); }
  size_t ChildCount() const { return fChildren->size(); }

 private:
  using TriStateRead = int32_t (PluginSubpane::*)() const;
  using TriStateNotice = void (PluginSubpane::*)();
  template <class OwnStep>
  void ChangeTriState(TriStateRead read, TriStateNotice tellChild, OwnStep ownStep);

  QD::Point Local(const QD::Point& p) const {
    return QD::Point(static_cast<int16_t>(p.v - GetFrame().top),
                     static_cast<int16_t>(p.h - GetFrame().left));
  }
  bool Takes(PluginSubpane& c) { return c.IsEnabled() && c.IsVisible() && c.AcceptsFocus(); }
  void HoverChildren(const QD::Point& p, bool buttonDown);
  void CloseFinishedSheet();

  std::unique_ptr<Children> fChildren;
  std::unique_ptr<std::vector<PluginSubpane*>> fFocusList;
  PluginSubpane* fFocused = nullptr;
  PluginSubpane* fHover = nullptr;
  PluginSubpane* fDropTarget = nullptr;
  PluginCompoundPane* fSheet = nullptr;
};

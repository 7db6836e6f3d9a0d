#include "gui/pane/PluginSubpane.h"

#include <algorithm>
#include <cmath>

#include "core/util/ErrorHelpers.h"
#include "gui/event/EventUtils.h"
#include "gui/pane/PluginCompoundPane.h"

namespace {

// The wheel gesture: its pane and the time of its last wheel event (GUI thread only).
PluginSubpane* gWheelPane = nullptr;
int64_t gWheelTime = 0;

QD::Point TopLeft(const QD::Rect& r) { return QD::Point(r.top, r.left); }

// ---- upward requests -------------------------------------------------------------------

struct InvalOperation final : PaneOperation {
  QD::Rect rect;
  QD::Point offset;
  bool redraw;
  InvalOperation(const QD::Rect& r, bool redrawNow) : rect(r), redraw(redrawNow) {}
  void Execute(PluginSubpane& root) override {
    if (redraw)
      root.RedrawRect(rect + offset);
    else
      root.InvalRect(rect + offset);
  }
  void Translate(const PluginSubpane& pane) override { offset += TopLeft(pane.GetFrame()); }
};

struct PollOperation final : PaneOperation {
  void Execute(PluginSubpane& root) override { root.Poll(); }
  void Translate(const PluginSubpane&) override {}
};

struct RootOffsetOperation final : PaneOperation {
  QD::Point point;
  void Execute(PluginSubpane&) override {}
  void Translate(const PluginSubpane& pane) override { point += TopLeft(pane.GetFrame()); }
};

struct GlobalRootOffsetOperation final : PaneOperation {
  QD::Point point;
  void Execute(PluginSubpane& root) override { point = root.GetGlobalOffset(); }
  void Translate(const PluginSubpane&) override {}
};

struct PopupOperation final : PaneOperation {
  Menu* menu = nullptr;
  std::unique_ptr<PluginSubpane>* pane = nullptr;
  QD::Point point;
  CG::Point offset;
  const std::vector<int>* selection = nullptr;
  std::vector<int> result;
  void Execute(PluginSubpane& root) override {
    if (menu)
      result = root.PopupMenu(*menu, point, *selection);
    else
      root.PopupCustomMenu(*pane, point, offset);
  }
  void Translate(const PluginSubpane& p) override { point += TopLeft(p.GetFrame()); }
};

struct GetFilesOperation final : PaneOperation {
  const NavServices::DialogOptions* options;
  std::shared_ptr<NavServices::FileFilter> filter;
  NavServices::GetFileReply reply;
  void Execute(PluginSubpane& root) override { reply = root.GetFiles(*options, filter); }
  void Translate(const PluginSubpane&) override {}
};

struct PutFileOperation final : PaneOperation {
  const NavServices::DialogOptions* options;
  NavServices::PutFileReply reply;
  void Execute(PluginSubpane& root) override { reply = root.PutFile(*options); }
  void Translate(const PluginSubpane&) override {}
};

struct RootToWindowScaleFactorOperation final : PaneOperation {
  CG::Point factor{1, 1};
  void Execute(PluginSubpane& root) override { factor = root.RootToWindowScaleFactor(); }
  void Translate(const PluginSubpane&) override {}
};

struct DragTypesOperation final : PaneOperation {
  void Execute(PluginSubpane& root) override { root.DragTypesHaveChanged(); }
  void Translate(const PluginSubpane&) override {}
};

struct DragOperation final : PaneOperation {
  DnD::Drag* drag;
  bool result = false;
  void Execute(PluginSubpane& root) override { result = root.InitiateDrag(*drag); }
  void Translate(const PluginSubpane&) override {}
};

}  // namespace

// ---- shared state -------------------------------------------------------------------------

std::shared_ptr<ContextMenuHandler> GetDefaultContextMenuHandler() {
  static const std::shared_ptr<ContextMenuHandler> handler =
      std::make_shared<DfltContextMenuHandler>();
  return handler;
}

const std::shared_ptr<Menu>& PluginSubpane::SharedContextMenu() {
  static const std::shared_ptr<Menu> menu = std::make_shared<Menu>(0);
  return menu;
}

Popup& PluginSubpane::SharedContextPopup() {
  static Popup popup(SharedContextMenu());
  return popup;
}

PluginSubpane* PluginSubpane::WheelGesturePane() { return gWheelPane; }

void PluginSubpane::EndWheelGestureWithin(PluginSubpane* pane) {
  if (!gWheelPane || !pane) return;
  for (PluginSubpane* p = gWheelPane; p; p = p->GetParent()) {
    if (p != pane) continue;
    PluginSubpane* owner = gWheelPane;
    gWheelPane = nullptr;
    owner->WheelGestureEnd();
    return;
  }
}

// ---- construction ---------------------------------------------------------------------------

PluginSubpane::PluginSubpane() {
  fMenuHandlers.push_back(GetDefaultContextMenuHandler());
  fMenuItemCounts.push_back(0);
}

PluginSubpane::~PluginSubpane() {
  if (gWheelPane == this) gWheelPane = nullptr;
}

void PluginSubpane::SetParent(PluginCompoundPane* parent) {
  ParentWillChange(parent);
  fParent = parent;
  if (!parent) return;
  ParentVisibleChanged();
  ParentActiveChanged();
  ParentEnabledChanged();
  ParentUsableChanged();
}

// ---- frame and tri-states -------------------------------------------------------------------

void PluginSubpane::SetFrame(const QD::Rect& frame) {
  if (frame == fFrame) return;
  const QD::Rect old = fFrame;
  InvalRect(old);
  FrameWillChange(frame);
  fFrame = frame;
  FrameChanged(old);
  if (fParent) fParent->ChildFrameChanged(this);
  InvalRect(fFrame);
}

void PluginSubpane::SetVisible(bool visible, bool redrawNow) {
  if (visible == (fVisible != 0)) return;
  const int32_t value = !visible ? 0 : (!fParent || fParent->fVisible == 1 ? 1 : 2);
  VisibilityWillChange(visible);
  fVisible = value;
  if (fParent) {
    fParent->ChildVisibilityChanged(this);
    const QD::Rect r = fFrame + TopLeft(fParent->GetFrame());
    if (redrawNow)
      fParent->RedrawRect(r);
    else
      fParent->InvalRect(r);
  }
}

void PluginSubpane::SetActive(bool on) {
  if (on == (fActive != 0)) return;
  fActive = !on ? 0 : (!fParent || fParent->fActive == 1 ? 1 : 2);
  ActiveChanged();
  InvalRect(fFrame);
}

void PluginSubpane::SetEnabled(bool on) {
  if (on == (fEnabled != 0)) return;
  fEnabled = !on ? 0 : (!fParent || fParent->fEnabled == 1 ? 1 : 2);
  EnabledChanged();
  InvalRect(fFrame);
}

void PluginSubpane::SetUsable(bool on) {
  if (on == (fUsable != 0)) return;
  fUsable = !on ? 0 : (!fParent || fParent->fUsable == 1 ? 1 : 2);
  UsableChanged();
  InvalRect(fFrame);
}

namespace {
// The value a pane takes after its parent's effective state changed; 0 never changes.
int32_t Inherited(int32_t value, int32_t parentValue) {
  if (parentValue == 1 && value == 2) return 1;
  if (parentValue != 1 && value == 1) return 2;
  return value;
}
}  // namespace

void PluginSubpane::ParentVisibleChanged() {
  if (!fParent) return;
  const int32_t v = Inherited(fVisible, fParent->fVisible);
  if (v == fVisible) return;
  VisibilityWillChange(v == 1);
  fVisible = v;
}

void PluginSubpane::ParentActiveChanged() {
  if (!fParent) return;
  const int32_t v = Inherited(fActive, fParent->fActive);
  if (v == fActive) return;
  fActive = v;
  ActiveChanged();
}

void PluginSubpane::ParentEnabledChanged() {
  if (!fParent) return;
  const int32_t v = Inherited(fEnabled, fParent->fEnabled);
  if (v == fEnabled) return;
  fEnabled = v;
  EnabledChanged();
}

void PluginSubpane::ParentUsableChanged() {
  if (!fParent) return;
  const int32_t v = Inherited(fUsable, fParent->fUsable);
  if (v == fUsable) return;
  fUsable = v;
  UsableChanged();
}

void PluginSubpane::SetHighlighted(bool on) {
  if (on == fHighlighted) return;
  fHighlighted = on;
  RedrawRect(fFrame);
}

// ---- upward requests ------------------------------------------------------------------------

void PluginSubpane::InvalRect(const QD::Rect& r) {
  if (fVisible != 1 || !fParent) return;
  InvalOperation op(r, false);
  fParent->PassUpConst(op);
}

void PluginSubpane::RedrawRect(const QD::Rect& r) {
  if (fVisible != 1 || !fParent) return;
  InvalOperation op(r, true);
  fParent->PassUpConst(op);
}

void PluginSubpane::Poll() {
  if (!fParent) return;
  PollOperation op;
  fParent->PassUp(op);
}

QD::Point PluginSubpane::GetRootOffset() {
  if (!fParent) return QD::Point();
  RootOffsetOperation op;
  fParent->PassUpConst(op);
  return op.point;
}

QD::Point PluginSubpane::GetGlobalOffset() {
  if (!fParent) return QD::Point();
  GlobalRootOffsetOperation op;
  fParent->PassUpConst(op);
  return op.point;
}

std::vector<int> PluginSubpane::PopupMenu(Menu& menu, const QD::Point& p,
                                          const std::vector<int>& selection) {
  if (!fParent) return {};
  PopupOperation op;
  op.menu = &menu;
  op.point = p;
  op.selection = &selection;
  fParent->PassUp(op);
  return std::move(op.result);
}

void PluginSubpane::PopupCustomMenu(std::unique_ptr<PluginSubpane>& pane, const QD::Point& p,
                                    const CG::Point& offset) {
  if (!fParent) return;
  PopupOperation op;
  op.pane = &pane;
  op.point = p;
  op.offset = offset;
  fParent->PassUp(op);
}

NavServices::GetFileReply PluginSubpane::GetFiles(const NavServices::DialogOptions& options,
                                                  std::shared_ptr<NavServices::FileFilter> filter) {
  if (!fParent) return {};
  GetFilesOperation op;
  op.options = &options;
  op.filter = std::move(filter);
  fParent->PassUpConst(op);
  return op.reply;
}

NavServices::PutFileReply PluginSubpane::PutFile(const NavServices::DialogOptions& options) {
  if (!fParent) return {};
  PutFileOperation op;
  op.options = &options;
  fParent->PassUpConst(op);
  return op.reply;
}

CG::Point PluginSubpane::RootToWindowScaleFactor() {
  if (!fParent) return CG::Point(1, 1);
  RootToWindowScaleFactorOperation op;
  fParent->PassUpConst(op);
  return op.factor;
}

void PluginSubpane::PassUpConst(PaneOperation& op) {
  if (fParent) fParent->PassUpConst(op);
}

void PluginSubpane::PassUp(PaneOperation& op) {
  if (fParent) fParent->PassUp(op);
}

void PluginSubpane::DragTypesHaveChanged() {
  if (!fParent) return;
  DragTypesOperation op;
  fParent->PassUp(op);
}

bool PluginSubpane::InitiateDrag(DnD::Drag& drag) {
  fMouseInside = false;
  fInitiatingDrag = true;
  bool result = false;
  try {
    if (fParent) {
      DragOperation op;
      op.drag = &drag;
      fParent->PassUp(op);
      result = op.result;
    }
  } catch (...) {
    fInitiatingDrag = false;
    throw;
  }
  fInitiatingDrag = false;
  return result;
}

// ---- coordinates and drawing ----------------------------------------------------------------

QD::Point PluginSubpane::WindowToLocal(const QD::Point& p) {
  QD::Point q = p - GetGlobalOffset();
  const CG::Point s = RootToWindowScaleFactor();
  q.h = static_cast<int16_t>(static_cast<float>(q.h) / s.x);
  q.v = static_cast<int16_t>(static_cast<float>(q.v) / s.y);
  return q - GetRootOffset();
}

QD::Point PluginSubpane::LocalToWindowPoint(const QD::Point& p) {
  QD::Point q = p + GetRootOffset();
  const CG::Point s = RootToWindowScaleFactor();
  q.h = static_cast<int16_t>(static_cast<float>(q.h) * s.x);
  q.v = static_cast<int16_t>(static_cast<float>(q.v) * s.y);
  return q + GetGlobalOffset();
}

QD::Rect PluginSubpane::LocalToWindowRect(const QD::Rect& r) {
  const QD::Point root = GetRootOffset(), global = GetGlobalOffset();
  const CG::Point s = RootToWindowScaleFactor();
  QD::Rect q = r + root;
  q.left = static_cast<int16_t>(static_cast<float>(q.left) * s.x);
  q.right = static_cast<int16_t>(static_cast<float>(q.right) * s.x);
  q.top = static_cast<int16_t>(static_cast<float>(q.top) * s.y);
  q.bottom = static_cast<int16_t>(static_cast<float>(q.bottom) * s.y);
  return q + global;
}

void PluginSubpane::DrawWithClip(CG::Context& context, const QD::Rect& area) {
  if (!fParent || fVisible != 1) return;
  const QD::Rect a = area.IsEmpty() ? fFrame : area;
  context.ClipToRect(CG::Rect(static_cast<float>(a.left - fFrame.left),
                              static_cast<float>(fFrame.bottom - a.bottom),
                              static_cast<float>(a.Width()), static_cast<float>(a.Height())));
  CG::ContextStateSaver outer(context);
  if (!fClipPath.IsEmpty()) {
    context.SetPath(fClipPath);
    context.ClipToPath();
  }
  {
    CG::ContextStateSaver inner(context);
    Draw(context, a);
  }
  if (fHighlighted) {
    CG::ContextStateSaver inner(context);
    DrawHighlight(context);
  }
}

void PluginSubpane::DrawHighlight(CG::Context& context) {
  const float w = fFrame.Width(), h = fFrame.Height();
  const float t = std::clamp(std::floor(std::min(w, h) * 0.25f), 1.0f, 4.0f);
  context.SetLineWidth(t);
  context.SetRGBStrokeColor(0.8f, 0.87f, 1.0f, 0.75f);
  const float inset = std::floor(t * 0.5f) + 0.5f;
  context.StrokeRect(CG::Rect(inset, inset, w - t, h - t));
}

// ---- mouse, context menu, help, wheel ----------------------------------------------------------

bool PluginSubpane::MouseDown(const QD::Point& p, Modifiers modifiers) {
  if (modifiers.IsControlOnly() && HasContextMenu()) {
    ShowContextMenu(p);
    return true;
  }
  return SelfMouseDown(p, modifiers);
}

bool PluginSubpane::HasContextMenu() {
  for (PluginSubpane* pane = this; pane; pane = pane->fParent) {
    for (auto& h : pane->fMenuHandlers)
      if (h->HasItems()) return true;
    if (!pane->fParent || !pane->fMenuHandlers.back()->IncludesParentItems()) return false;
  }
  return false;
}

bool PluginSubpane::BuildContextMenu() {
  Menu& shared = *SharedContextMenu();
  const int base = shared.Count();
  fMenuItemTotal = 0;
  fMenuItemCounts.resize(fMenuHandlers.size(), 0);
  for (size_t i = 0; i < fMenuHandlers.size(); ++i) {
    ContextMenuHandler& h = *fMenuHandlers[i];
    if (!h.HasItems()) {
      // A handler with nothing this time covers no index of this menu.
      fMenuItemCounts[i] = 0;
      continue;
    }
    std::shared_ptr<Menu> menu;
    h.GetMenu(menu);
    const int count = menu ? menu->Count() : 0;
    fMenuItemCounts[i] = count;
    fMenuItemTotal += count;
    while (menu && !menu->IsEmpty()) {
      std::unique_ptr<MenuItem> item = menu->Remove(0);
      shared.Append(item);
    }
  }
  const bool own = fMenuItemTotal > 0;
  ContextMenuHandler& last = *fMenuHandlers.back();
  if (!fParent || !last.IncludesParentItems()) return own;
  const bool parents = fParent->BuildContextMenu();
  if (own && parents && last.WantsSeparator()) {
    shared.InsertSeparator(base + fMenuItemTotal);
    fMenuItemTotal += 1;
  }
  return own || parents;
}

void PluginSubpane::ShowContextMenu(const QD::Point& p) {
  Menu& shared = *SharedContextMenu();
  if (!BuildContextMenu()) {
    shared.Clear();
    return;
  }
  Popup& popup = SharedContextPopup();
  Listen(&popup);
  try {
    popup.Show(*this, p);
  } catch (...) {
    StopListening(&popup);
    shared.Clear();
    throw;
  }
  StopListening(&popup);
  shared.Clear();
}

void PluginSubpane::PopupClosed(Popup* popup, const std::vector<int>& path) {
  if (popup != &SharedContextPopup() || path.empty()) return;
  const int index = path[0];
  const int subIndex = path.size() >= 2 ? path[1] : -1;
  int tag = -1;
  try {
    if (MenuItem* item = SharedContextMenu()->GetItemAtPath(path)) tag = item->GetTag();
  } catch (const std::out_of_range&) {
    return;  // not an entry of this menu
  }
  DispatchContextMenuChoice(index, subIndex, tag);
}

void PluginSubpane::DispatchContextMenuChoice(int index, int subIndex, int tag) {
  PluginSubpane* pane = this;
  while (pane && index >= pane->fMenuItemTotal) {
    index -= pane->fMenuItemTotal;
    pane = pane->fParent;
  }
  if (!pane || index < 0) return;
  for (size_t i = 0; i < pane->fMenuHandlers.size(); ++i) {
    const int count = i < pane->fMenuItemCounts.size() ? pane->fMenuItemCounts[i] : 0;
    if (index < count) {
      pane->fMenuHandlers[i]->DoCommand(index, subIndex, tag);
      return;
    }
    index -= count;
  }
}

bool PluginSubpane::GetHelpTag(const QD::Point&, HelpTagRequest& request) {
  if (!fHelpTag) return false;
  if (!GetPaneHelpText(&request.text, fHelpTag, request.expanded)) return false;
  request.hotRect = LocalToWindowRect(fFrame);
  return true;
}

bool PluginSubpane::Wheel(const QD::Point& p, int delta, bool vertical, Modifiers modifiers) {
  if (!WantsWheel(p, vertical, modifiers)) return false;
  if (gWheelPane != this) {
    if (PluginSubpane* old = gWheelPane) {
      gWheelPane = nullptr;
      old->WheelGestureEnd();
    }
    gWheelPane = this;
    WheelGestureBegin(modifiers);
  }
  gWheelTime = GetTicks();
  WheelStep(p, delta, vertical, modifiers);
  return true;
}

void PluginSubpane::Idle() {
  if (gWheelPane == this && TicksToNanoseconds(GetTicks() - gWheelTime) > 1e9) {
    gWheelPane = nullptr;
    WheelGestureEnd();
  }
  SelfIdle();
}

// ---- focus ----------------------------------------------------------------------------------

void PluginSubpane::AdvanceFocus(bool forward) {
  SelfAdvanceFocus(forward);
  if (fParent) fParent->FocusNeighbour(this, forward);
}

void PluginSubpane::RequestFocus() {
  if (!fParent) return;
  if (fParent->GetFocusedChild() == this && fParent->HasFocus()) return;
  fParent->SetFocusedChild(this);
}

void PluginSubpane::LoseFocus() {
  FocusChanged(false);
  if (fParent) fParent->ClearFocusedChild(this);
}

bool PluginSubpane::HasFocus() const {
  if (!fParent) return true;
  return fParent->GetFocusedChild() == this && fParent->HasFocus();
}

// ---- actions, hover, drag and drop -------------------------------------------------------------

void PluginSubpane::AddAction(std::shared_ptr<OnMouseAction> action) {
  if (!action) return;
  for (const auto& a : fActions)
    if (a == action) return;
  OnMouseAction* p = action.get();
  const bool drag = dynamic_cast<OnDragEnterAction*>(p) || dynamic_cast<OnDragAction*>(p) ||
                    dynamic_cast<OnDragExitAction*>(p);
  const bool hover = dynamic_cast<OnEnterAction*>(p) || dynamic_cast<OnMoveAction*>(p) ||
                     dynamic_cast<OnExitAction*>(p) || !drag;
  if (drag) fHasButtonDragActions = true;
  if (hover) fHasHoverActions = true;
  fActions.push_back(std::move(action));
}

void PluginSubpane::AddDragHandler(std::shared_ptr<DragHandler> handler) {
  fDragHandlers.push_back(std::move(handler));
  DragTypesHaveChanged();
}

void PluginSubpane::AddContextMenuHandler(std::shared_ptr<ContextMenuHandler> handler) {
  if (!handler) return;
  fMenuHandlers.push_back(std::move(handler));
  fMenuItemCounts.push_back(0);
}

template <class Kind>
void PluginSubpane::PerformActions() {
  const auto actions = fActions;  // an action may add others
  for (const auto& a : actions)
    if (dynamic_cast<Kind*>(a.get())) a->Perform();
}

void PluginSubpane::MouseEnter(const QD::Point& p, bool buttonDown) {
  fMouseInside = true;
  SelfPointerEnter(p, buttonDown);
  if (buttonDown)
    PerformActions<OnDragEnterAction>();
  else
    PerformActions<OnEnterAction>();
}

void PluginSubpane::MouseMove(const QD::Point& p, bool buttonDown) {
  SelfPointerMove(p, buttonDown);
  if (buttonDown)
    PerformActions<OnDragAction>();
  else
    PerformActions<OnMoveAction>();
}

void PluginSubpane::MouseExit(bool buttonDown) {
  fMouseInside = false;
  SelfPointerExit(buttonDown);
  if (buttonDown)
    PerformActions<OnDragExitAction>();
  else
    PerformActions<OnExitAction>();
}

void PluginSubpane::CollectDragTypes(std::set<WideString>& types) {
  for (const auto& h : fDragHandlers) {
    std::vector<WideString> t;
    h->GetTypes(t);
    types.insert(t.begin(), t.end());
  }
  SelfCollectDragTypes(types);
}

void PluginSubpane::DragEnter(DnD::Drop& drop, const QD::Point& p) {
  fDropTargetInside = true;
  SelfDragEnter(drop, p);
  for (const auto& h : fDragHandlers) h->DragEnter(drop);
}

void PluginSubpane::DragMove(DnD::Drop& drop, const QD::Point& p) {
  SelfDragMove(drop, p);
  for (const auto& h : fDragHandlers) h->DragMove(drop);
}

void PluginSubpane::DragLeave(DnD::Drop& drop) {
  fDropTargetInside = false;
  SelfDragLeave(drop);
  for (const auto& h : fDragHandlers) h->DragLeave(drop);
}

bool PluginSubpane::Drop(DnD::Drop& drop, const QD::Point& p) {
  SelfDrop(drop, p);
  fMouseInside = true;
  fDropTargetInside = false;  // the drag is over
  for (const auto& h : fDragHandlers)
    if (h->Drop(drop)) return true;
  return false;
}

bool PluginSubpane::CanAcceptDrag(DnD::Drop& drop) {
  if (SelfCanAcceptDrag(drop)) return true;
  for (const auto& h : fDragHandlers)
    if (h->CanAccept(drop)) return true;
  return false;
}

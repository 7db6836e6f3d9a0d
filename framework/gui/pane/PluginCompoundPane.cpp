#include "gui/pane/PluginCompoundPane.h"

#include <algorithm>

#include "gui/event/EventUtils.h"

PluginCompoundPane::PluginCompoundPane()
    : fChildren(std::make_unique<Children>()),
      fFocusList(std::make_unique<std::vector<PluginSubpane*>>()) {}

PluginCompoundPane::~PluginCompoundPane() {
  for (auto& child : *fChildren) {
    PluginSubpane* c = child.get();
    if (c == fFocused) c->LoseFocus();
    if (c == fHover) fHover = nullptr;
    if (c == fDropTarget) fDropTarget = nullptr;
    EndWheelGestureWithin(c);  // its end-edit still reaches the host
    c->ClearParentPointer();
    child.reset();
  }
}

// ---- children ---------------------------------------------------------------------------

PluginSubpane* PluginCompoundPane::AddChild(std::unique_ptr<PluginSubpane>& child) {
  if (!child) return nullptr;
  PluginSubpane* raw = child.get();
  fChildren->push_back(std::move(child));
  if (raw->IsFocusable()) fFocusList->push_back(raw);
  raw->SetParent(this);
  ChildAdded(fChildren->end() - 1);
  DragTypesHaveChanged();
  return raw;
}

std::unique_ptr<PluginSubpane> PluginCompoundPane::RemoveChild(PluginSubpane* child) {
  auto it = std::find_if(fChildren->begin(), fChildren->end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == fChildren->end()) return nullptr;
  if (child == fFocused) child->LoseFocus();
  if (child == fHover) fHover = nullptr;
  if (child == fDropTarget) fDropTarget = nullptr;
  if (child == fSheet) fSheet = nullptr;
  // A pane that leaves the tree ends its wheel gesture, so the host's edit is closed.
  EndWheelGestureWithin(child);
  std::unique_ptr<PluginSubpane> out = std::move(*it);
  out->ClearParentPointer();
  const auto index = it - fChildren->begin();
  fChildren->erase(it);
  std::erase(*fFocusList, child);
  if (static_cast<size_t>(index) < fChildren->size()) ChildRemoved(fChildren->begin() + index);
  return out;
}

void PluginCompoundPane::DeleteOwned(std::unique_ptr<PluginSubpane>& pane) {
  if (!pane) return;
  EndWheelGestureWithin(pane.get());
  pane.reset();
}

// ---- drawing ----------------------------------------------------------------------------

void PluginCompoundPane::Draw(CG::Context& context, const QD::Rect& area) {
  {
    CG::ContextStateSaver s(context);
    DrawBeforeChildren(context, area);
  }
  const QD::Point origin(GetFrame().top, GetFrame().left);
  const QD::Rect local = area - origin;
  const float h = GetFrame().Height();
  for (auto& child : *fChildren) {
    QD::Rect part;
    if (!local.Intersect(child->GetFrame(), part)) continue;
    CG::ContextStateSaver s(context);
    context.TranslateCTM(child->GetFrame().left, h - child->GetFrame().bottom);
    child->DrawWithClip(context, part);
  }
  CG::ContextStateSaver s(context);
  DrawAfterChildren(context, area);
}

// ---- mouse --------------------------------------------------------------------------------

void PluginCompoundPane::CloseFinishedSheet() {
  if (fSheet && fSheet->IsSheetFinished()) CloseSheet();
}

bool PluginCompoundPane::MouseDown(const QD::Point& p, Modifiers modifiers) {
  if (PluginSubpane* gesture = WheelGesturePane()) EndWheelGestureWithin(gesture);
  const QD::Point lp = Local(p);
  if (fSheet) {
    if (fSheet->Contains(lp)) fSheet->MouseDown(lp, modifiers);
    if (fSheet) fSheet->RequestFocus();
    CloseFinishedSheet();
    return true;
  }
  for (auto it = fChildren->rbegin(); it != fChildren->rend(); ++it) {
    PluginSubpane* c = it->get();
    if (!c->AcceptsMouse(false) || !c->IsVisible() || !c->IsActive() || !c->IsEnabled() ||
        !c->Contains(lp))
      continue;
    PluginSubpane* focused = fFocused;
    if (!c->MouseDown(lp, modifiers)) continue;
    if (fFocused == focused && focused && focused != c) focused->LoseFocus();
    CloseFinishedSheet();
    return true;
  }
  return PluginSubpane::MouseDown(p, modifiers);
}

bool PluginCompoundPane::MouseUp(const QD::Point& p, Modifiers modifiers) {
  const QD::Point lp = Local(p);
  if (fSheet) {
    if (fSheet->Contains(lp)) fSheet->MouseUp(lp, modifiers);
    CloseFinishedSheet();
    return true;
  }
  for (auto it = fChildren->rbegin(); it != fChildren->rend(); ++it) {
    PluginSubpane* c = it->get();
    if (!c->AcceptsMouse(true) || !c->IsVisible() || !c->IsActive() || !c->IsEnabled() ||
        !c->Contains(lp))
      continue;
    PluginSubpane* focused = fFocused;
    if (!c->MouseUp(lp, modifiers)) continue;
    if (fFocused == focused && focused && focused != c) focused->LoseFocus();
    CloseFinishedSheet();
    return true;
  }
  return false;
}

bool PluginCompoundPane::Wheel(const QD::Point& p, int delta, bool vertical, Modifiers modifiers) {
  if (!IsVisible() || !IsActive() || !Contains(p)) return false;
  const QD::Point lp = Local(p);
  for (auto it = fChildren->rbegin(); it != fChildren->rend(); ++it) {
    PluginSubpane* c = it->get();
    if (c->IsVisible() && c->IsActive() && c->Contains(lp) &&
        c->Wheel(lp, delta, vertical, modifiers))
      return true;
  }
  return PluginSubpane::Wheel(lp, delta, vertical, modifiers);
}

bool PluginCompoundPane::ClaimsPoint(const QD::Point& p) {
  if (!IsVisible() || !IsActive() || !Contains(p)) return false;
  const QD::Point lp = Local(p);
  for (auto it = fChildren->rbegin(); it != fChildren->rend(); ++it) {
    PluginSubpane* c = it->get();
    if (c->AcceptsMouse(false) && c->IsVisible() && c->IsActive() && c->Contains(lp) &&
        c->ClaimsPoint(lp))
      return true;
  }
  return false;
}

PluginSubpane* PluginCompoundPane::FindHelpTagPane(const QD::Point& p, HelpTagRequest& request) {
  if (!IsVisible() || !IsActive() || !Contains(p) || EventUtils::IsMouseTracking()) return nullptr;
  const QD::Point lp = Local(p);
  for (auto it = fChildren->rbegin(); it != fChildren->rend(); ++it) {
    PluginSubpane* c = it->get();
    if (!c->AcceptsMouse(false) || !c->IsVisible() || !c->IsActive() || !c->Contains(lp)) continue;
    if (PluginSubpane* found = c->FindHelpTagPane(lp, request)) return found;
  }
  return GetHelpTag(p, request) ? this : nullptr;
}

void PluginCompoundPane::MouseEnter(const QD::Point& p, bool buttonDown) {
  PluginSubpane::MouseEnter(p, buttonDown);
  HoverChildren(p, buttonDown);
}

void PluginCompoundPane::MouseMove(const QD::Point& p, bool buttonDown) {
  PluginSubpane::MouseMove(p, buttonDown);
  HoverChildren(p, buttonDown);
}

void PluginCompoundPane::HoverChildren(const QD::Point& p, bool buttonDown) {
  const QD::Point lp = Local(p);
  PluginSubpane* found = nullptr;
  for (auto it = fChildren->rbegin(); it != fChildren->rend() && !found; ++it) {
    PluginSubpane* c = it->get();
    if (c->AcceptsMouse(buttonDown) && c->IsVisible() && c->Contains(lp)) found = c;
  }
  if (found && found == fHover) {
    found->MouseMove(lp, buttonDown);
    return;
  }
  if (PluginSubpane* old = fHover) {
    fHover = nullptr;
    old->MouseExit(buttonDown);
  }
  if (found) {
    fHover = found;
    found->MouseEnter(lp, buttonDown);
  }
}

void PluginCompoundPane::MouseExit(bool buttonDown) {
  if (PluginSubpane* old = fHover) {
    fHover = nullptr;
    old->MouseExit(buttonDown);
  }
  PluginSubpane::MouseExit(buttonDown);
}

// ---- drag and drop ------------------------------------------------------------------------

void PluginCompoundPane::CollectDragTypes(std::set<WideString>& types) {
  PluginSubpane::CollectDragTypes(types);
  for (auto& c : *fChildren) c->CollectDragTypes(types);
}

void PluginCompoundPane::DragEnter(DnD::Drop& drop, const QD::Point& p) {
  PluginSubpane::DragEnter(drop, p);
  const QD::Point lp = Local(p);
  PluginSubpane* found = nullptr;
  for (auto it = fChildren->rbegin(); it != fChildren->rend() && !found; ++it) {
    PluginSubpane* c = it->get();
    if (c->IsVisible() && c->Contains(lp) && c->CanAcceptDrag(drop)) found = c;
  }
  if (found == fDropTarget) {
    if (found) found->DragMove(drop, lp);
    return;
  }
  if (PluginSubpane* old = fDropTarget) {
    fDropTarget = nullptr;
    old->DragLeave(drop);
  }
  fDropTarget = found;
  if (found) found->DragEnter(drop, lp);
}

void PluginCompoundPane::DragMove(DnD::Drop& drop, const QD::Point& p) {
  PluginSubpane::DragMove(drop, p);
  const QD::Point lp = Local(p);
  PluginSubpane* found = nullptr;
  for (auto it = fChildren->rbegin(); it != fChildren->rend() && !found; ++it) {
    PluginSubpane* c = it->get();
    if (c->IsVisible() && c->Contains(lp) && (c == fDropTarget || c->CanAcceptDrag(drop)))
      found = c;
  }
  if (found == fDropTarget) {
    if (found) found->DragMove(drop, lp);
    return;
  }
  if (PluginSubpane* old = fDropTarget) {
    fDropTarget = nullptr;
    old->DragLeave(drop);
  }
  fDropTarget = found;
  if (found) found->DragEnter(drop, lp);
}

void PluginCompoundPane::DragLeave(DnD::Drop& drop) {
  if (PluginSubpane* old = fDropTarget) {
    fDropTarget = nullptr;
    old->DragLeave(drop);
  }
  PluginSubpane::DragLeave(drop);
}

bool PluginCompoundPane::Drop(DnD::Drop& drop, const QD::Point& p) {
  if (PluginSubpane* target = fDropTarget) {
    const bool taken = target->Drop(drop, Local(p));
    fHover = target;
    fDropTarget = nullptr;
    return taken;
  }
  return PluginSubpane::Drop(drop, p);
}

bool PluginCompoundPane::CanAcceptDrag(DnD::Drop& drop) {
  if (PluginSubpane::CanAcceptDrag(drop)) return true;
  for (auto& c : *fChildren)
    if (c->IsVisible() && c->CanAcceptDrag(drop)) return true;
  return false;
}

// ---- upward requests ------------------------------------------------------------------------

void PluginCompoundPane::PassUpConst(PaneOperation& op) {
  if (!GetParent()) return;
  op.Translate(*this);
  GetParent()->PassUpConst(op);
}

void PluginCompoundPane::PassUp(PaneOperation& op) {
  if (!GetParent()) return;
  op.Translate(*this);
  GetParent()->PassUp(op);
}

// ---- tri-states -------------------------------------------------------------------------------
// The four inherited states change alike: the base class takes its own step, and the children
// hear of it when this pane gained or lost the effective state (1), whichever step it was.

template <class OwnStep>
void PluginCompoundPane::ChangeTriState(TriStateRead read, TriStateNotice tellChild,
                                        OwnStep ownStep) {
  const bool before = (this->*read)() == 1;
  ownStep();
  if (before != ((this->*read)() == 1))
    for (auto& c : *fChildren) (c.get()->*tellChild)();
}

void PluginCompoundPane::SetVisible(bool on) {
  ChangeTriState(&PluginSubpane::GetVisibleState, &PluginSubpane::ParentVisibleChanged,
                 [&] { PluginSubpane::SetVisible(on); });
}

void PluginCompoundPane::SetActive(bool on) {
  ChangeTriState(&PluginSubpane::GetActiveState, &PluginSubpane::ParentActiveChanged,
                 [&] { PluginSubpane::SetActive(on); });
}

void PluginCompoundPane::SetEnabled(bool on) {
  ChangeTriState(&PluginSubpane::GetEnabledState, &PluginSubpane::ParentEnabledChanged,
                 [&] { PluginSubpane::SetEnabled(on); });
}

void PluginCompoundPane::SetUsable(bool on) {
  ChangeTriState(&PluginSubpane::GetUsableState, &PluginSubpane::ParentUsableChanged,
                 [&] { PluginSubpane::SetUsable(on); });
}

void PluginCompoundPane::ParentVisibleChanged() {
  ChangeTriState(&PluginSubpane::GetVisibleState, &PluginSubpane::ParentVisibleChanged,
                 [&] { PluginSubpane::ParentVisibleChanged(); });
}

void PluginCompoundPane::ParentActiveChanged() {
  ChangeTriState(&PluginSubpane::GetActiveState, &PluginSubpane::ParentActiveChanged,
                 [&] { PluginSubpane::ParentActiveChanged(); });
}

void PluginCompoundPane::ParentEnabledChanged() {
  ChangeTriState(&PluginSubpane::GetEnabledState, &PluginSubpane::ParentEnabledChanged,
                 [&] { PluginSubpane::ParentEnabledChanged(); });
}

void PluginCompoundPane::ParentUsableChanged() {
  ChangeTriState(&PluginSubpane::GetUsableState, &PluginSubpane::ParentUsableChanged,
                 [&] { PluginSubpane::ParentUsableChanged(); });
}

void PluginCompoundPane::Idle() {
  if (GetVisibleState() != 1) return;
  PluginSubpane::Idle();
  for (auto& c : *fChildren) c->Idle();
}

// ---- keyboard and focus ------------------------------------------------------------------------

bool PluginCompoundPane::KeyDown(KeyEvent& event) {
  bool taken;
  if (fFocused) {
    taken = fFocused->KeyDown(event);
    if (!taken) return false;
  } else if (KeyShortcut(event)) {
    taken = true;
  } else if (event.keyCode == KeyCodes::kTab && !event.modifiers.Command() &&
             !event.modifiers.Control() && AcceptsFocus()) {
    TakeFocus(!event.modifiers.Shift());
    taken = true;
  } else {
    return false;
  }
  CloseFinishedSheet();
  return taken;
}

bool PluginCompoundPane::KeyShortcut(KeyEvent& event) {
  if (SelfKeyShortcut(event)) return true;
  for (auto& c : *fChildren)
    if (c->IsVisible() && c->IsEnabled() && c->IsActive() && c->KeyShortcut(event)) return true;
  return false;
}

void PluginCompoundPane::SetFocusedChild(PluginSubpane* child) {
  if (PluginSubpane* old = fFocused) old->LoseFocus();
  if (!HasFocus() && GetParent()) {
    FocusChanged(true);
    GetParent()->SetFocusedChild(this);
  }
  if (child) child->FocusChanged(true);
  fFocused = child;
}

void PluginCompoundPane::FocusChanged(bool hasFocus) {
  if (!hasFocus && fFocused) fFocused->LoseFocus();
}

void PluginCompoundPane::DropChildFocus() {
  if (fFocused) fFocused->LoseFocus();
}

bool PluginCompoundPane::AcceptsFocus() {
  for (PluginSubpane* c : *fFocusList)
    if (Takes(*c)) return true;
  return false;
}

void PluginCompoundPane::TakeFocus(bool fromFirst) {
  PluginSubpane* chosen = nullptr;
  if (fromFirst) {
    for (PluginSubpane* c : *fFocusList)
      if (Takes(*c)) {
        chosen = c;
        break;
      }
  } else {
    for (auto it = fFocusList->rbegin(); it != fFocusList->rend(); ++it)
      if (Takes(**it)) {
        chosen = *it;
        break;
      }
  }
  if (!chosen) return;
  chosen->RequestFocus();
  chosen->TakeFocus(fromFirst);
}

void PluginCompoundPane::FocusNeighbour(PluginSubpane* from, bool forward) {
  if (fFocused) fFocused->LoseFocus();
  auto& list = *fFocusList;
  const auto pos = std::find(list.begin(), list.end(), from);
  PluginSubpane* found = nullptr;
  if (pos != list.end()) {
    if (forward) {
      for (auto it = pos + 1; it != list.end() && !found; ++it)
        if (Takes(**it)) found = *it;
    } else {
      for (auto it = pos; it != list.begin() && !found;) {
        --it;
        if (Takes(**it)) found = *it;
      }
    }
  }
  if (!found && GetParent()) {
    AdvanceFocus(forward);
    return;
  }
  if (!found) {
    // At the root the search wraps round, the starting child included.
    if (forward) {
      for (PluginSubpane* c : list)
        if (Takes(*c)) {
          found = c;
          break;
        }
    } else {
      for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Takes(**it)) {
          found = *it;
          break;
        }
    }
  }
  if (!found) return;  // nothing can take it: the focus stays cleared
  found->FocusChanged(true);
  fFocused = found;
  found->TakeFocus(forward);
}

void PluginCompoundPane::CloseSheet() {
  PluginCompoundPane* root = this;
  while (root->GetParent()) root = root->GetParent();
  PluginCompoundPane* sheet = root->fSheet;
  if (!sheet) return;
  std::unique_ptr<PluginSubpane> removed = root->RemoveChild(sheet);
  root->fSheet = nullptr;
  root->DeleteOwned(removed);
  for (auto& c : *root->fChildren) c->SetActive(true);
}

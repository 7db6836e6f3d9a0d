#include "editvalue/BaseEditPane.h"

#include <algorithm>
#include <cmath>

#include "editvalue/ClipboardText.h"
#include "editvalue/EditUtilities.h"
#include "gui/event/EventUtils.h"
#include "gui/graphics/Context.h"

namespace {

constexpr uint32_t kNoPosition = static_cast<uint32_t>(-1);

// Typed characters without the control codes that keys such as Escape or Backspace carry.
WideString Printable(const WideString& characters) {
  WideString out;
  for (WideChar c : characters)
    if (c >= 0x20 && c != 0x7F) out.push_back(c);
  return out;
}

}  // namespace

BaseEditPane::BaseEditPane(std::shared_ptr<EditPaneDrawer> drawer,
                           std::shared_ptr<Text::Style> style, int alignment, bool multiLine)
    : fDrawer(std::move(drawer)),
      fStyle(std::move(style)),
      fText(Text::TextDrawer::CreateWithStyle(fStyle)),
      fMultiLine(multiLine) {
  fText->SetJustification(alignment);
  fText->SetWrap(multiLine);
  RestartBlink();
}

BaseEditPane::~BaseEditPane() = default;

// ---- text and selection ------------------------------------------------------------------------

WideString BaseEditPane::GetText() const { return fText->GetText(); }

void BaseEditPane::SetText(const WideString& text) {
  fText->SetText(text);
  SetSelection(TextPosition{}, TextPosition{});
  Invalidate();
}

uint32_t BaseEditPane::SelectionStart() const {
  return std::min(fAnchor.Offset(), fCaret.Offset());
}
uint32_t BaseEditPane::SelectionEnd() const { return std::max(fAnchor.Offset(), fCaret.Offset()); }

Text::TextPosition BaseEditPane::PositionAt(uint32_t offset) const {
  const uint32_t n = fText->GetLength();
  offset = std::min(offset, n);
  return offset < n || offset == 0 ? TextPosition{offset, false} : TextPosition{offset - 1, true};
}

void BaseEditPane::SetSelection(TextPosition anchor, TextPosition caret) {
  fAnchor = anchor;
  fCaret = caret;
  fSelectionPathDirty = true;
  InvalidateCaret();
  RestartBlink();
}

void BaseEditPane::Collapse(uint32_t offset) {
  const TextPosition p = PositionAt(offset);
  SetSelection(p, p);
}

void BaseEditPane::SelectRange(uint32_t start, uint32_t end) {
  SetSelection(PositionAt(start), PositionAt(end));
  Invalidate();
}

void BaseEditPane::SelectAll() { SelectRange(0, fText->GetLength()); }

void BaseEditPane::RestartBlink() {
  fCaretVisible = true;
  fBlinkTime = GetTicks();
}

void BaseEditPane::InvalidateSelection() {
  fSelectionPathDirty = true;
  InvalidateCaret();
  Invalidate();
}

Text::TextPosition BaseEditPane::HitTest(const QD::Point& p) {
  const QD::Rect& frame = GetFrame();
  const float x = static_cast<float>(p.h - frame.left) - fLayoutFrame.MinX();
  const float y = static_cast<float>(frame.bottom - p.v) - fLayoutFrame.MinY();
  return fText->PositionFromPoint(CG::Point(x, y));
}

// ---- edits -------------------------------------------------------------------------------------

void BaseEditPane::Insert(const WideString& characters) {
  if (!IsSelectionEmpty()) DeleteSelection();
  const uint32_t start = SelectionStart();
  const auto n = static_cast<uint32_t>(characters.size());
  fInsertStart = start;
  fInsertEnd = start + n;
  fDeleteOffset = -1;
  fDeleted.clear();
  fText->ReplaceRange(characters, start, start);
  Collapse(start + n);
  InvalidateSelection();
}

void BaseEditPane::DeleteSelection() {
  const uint32_t start = SelectionStart(), end = SelectionEnd();
  fInsertStart = fInsertEnd = -1;
  fDeleted = fText->GetText().substr(start, end - start);
  fDeleteOffset = start;
  fText->DeleteRange(start, end);
  Collapse(start);
  InvalidateSelection();
}

void BaseEditPane::DeleteBackward() {
  if (!IsSelectionEmpty()) return DeleteSelection();
  const uint32_t caret = fCaret.Offset();
  if (caret == 0) return;
  // One character: a surrogate pair or a letter with its marks goes whole.
  const uint32_t before = std::min(fText->PreviousPosition(fCaret).Offset(), caret - 1);
  fInsertStart = fInsertEnd = -1;
  fDeleted = fText->GetText().substr(before, caret - before);
  fDeleteOffset = before;
  fText->DeleteRange(before, caret);
  Collapse(before);
  InvalidateSelection();
}

void BaseEditPane::DeleteForward() {
  if (!IsSelectionEmpty()) return DeleteSelection();
  const uint32_t caret = fCaret.Offset(), n = fText->GetLength();
  if (caret >= n) return;
  const uint32_t after = std::clamp(fText->NextPosition(fCaret).Offset(), caret + 1, n);
  fInsertStart = fInsertEnd = -1;
  fDeleted = fText->GetText().substr(caret, after - caret);
  fDeleteOffset = caret;
  fText->DeleteRange(caret, after);
  Collapse(caret);
  InvalidateSelection();
}

void BaseEditPane::Undo() {
  const int64_t insertStart = fInsertStart, insertEnd = fInsertEnd, deleteOffset = fDeleteOffset;
  const WideString deleted = fDeleted;
  if (insertStart >= 0 && insertStart != insertEnd) {
    SelectRange(static_cast<uint32_t>(insertStart), static_cast<uint32_t>(insertEnd));
    DeleteSelection();
  }
  if (deleteOffset >= 0) {
    Collapse(static_cast<uint32_t>(deleteOffset));
    Insert(deleted);
  }
}

void BaseEditPane::Copy() {
  if (IsSelectionEmpty()) return;
  const uint32_t start = SelectionStart();
  Pasteboard::PutTextOnClipboard(fText->GetText().substr(start, SelectionEnd() - start));
}

void BaseEditPane::Paste() {
  const WideString text = Pasteboard::GetClipboardText();
  if (!text.empty()) Insert(text);
}

// ---- keys --------------------------------------------------------------------------------------

// The caret moves of the key table; the Shift forms keep the anchor.
bool BaseEditPane::MoveByAction(int32_t action) {
  const bool extend = (action >= 21 && action <= 30);
  const int32_t move = extend ? action - 10 : action;
  if (move < 11 || move > 20) return false;
  const bool collapsedMove = !extend && !IsSelectionEmpty();
  const TextPosition start = PositionAt(SelectionStart()), end = PositionAt(SelectionEnd());
  const uint32_t n = fText->GetLength();
  TextPosition to;
  switch (move) {
    case 11: to = collapsedMove ? start : fText->PreviousPosition(fCaret); break;
    case 15: to = fText->PreviousWordPosition(collapsedMove ? start : fCaret); break;
    case 12: to = collapsedMove ? end : fText->NextPosition(fCaret); break;
    case 16: to = fText->NextWordPosition(collapsedMove ? end : fCaret); break;
    case 17: to = fMultiLine ? fText->LineStartPosition(fCaret) : PositionAt(0); break;
    case 18: to = fMultiLine ? fText->LineEndPosition(fCaret) : PositionAt(n); break;
    case 13: to = fMultiLine ? fText->PreviousLinePosition(fCaret) : PositionAt(0); break;
    case 14: to = fMultiLine ? fText->NextLinePosition(fCaret) : PositionAt(n); break;
    case 19: to = PositionAt(0); break;
    case 20: to = PositionAt(n); break;
    default: return false;
  }
  const uint32_t previous = fCaret.Offset();
  SetSelection(extend ? fAnchor : to, to);
  ShowCaret(previous);
  Invalidate();
  return true;
}

void BaseEditPane::ShowCaret(uint32_t previousOffset) {
  const uint32_t offset = fCaret.Offset();
  if (fText->IsOffsetVisible(offset)) return;
  if (offset < previousOffset)
    fText->ScrollBackToShow(offset);
  else
    fText->ScrollForwardToShow(offset);
  InvalidateSelection();
}

bool BaseEditPane::KeyDown(KeyEvent& event) {
  const int32_t action = event.action;
  if (KeyAction::IsCut(action)) {
    if (!IsSelectionEmpty()) {
      Copy();
      DeleteSelection();
    }
    return true;
  }
  if (KeyAction::IsCopy(action)) return Copy(), true;
  if (KeyAction::IsPaste(action)) return Paste(), true;
  if (KeyAction::IsSelectAll(action)) return SelectAll(), true;
  if (KeyAction::IsUndo(action)) return Undo(), true;
  if (MoveByAction(action)) return true;
  if (action == 31 || action == 33) return DeleteBackward(), true;
  if (action == 32 || action == 34) return DeleteForward(), true;
  if (KeyAction::IsEnter(action)) return EndEditing(), true;
  if (event.keyCode == KeyCodes::kTab) {
    if (!AcceptsFocus()) return false;
    AdvanceFocus(!event.modifiers.Shift());
    return true;
  }
  if (event.modifiers.Command()) return false;
  const WideString typed = Printable(event.characters);
  if (typed.empty()) return false;
  Insert(typed);
  return true;
}

void BaseEditPane::EndEditing() {
  Collapse(0);
  Invalidate();
  LoseFocus();
}

// ---- focus, activation, layout -----------------------------------------------------------------

void BaseEditPane::FocusChanged(bool focused) {
  if (focused) {
    if (fFocusedStyle) fText->SetStyle(fFocusedStyle);
    RestartBlink();
  } else {
    fText->SetStyle(fStyle);
  }
  InvalidateCaret();
  Invalidate();
}

void BaseEditPane::SelfTakeFocus(bool) { SelectAll(); }

void BaseEditPane::SelfAdvanceFocus(bool) {
  Collapse(0);
  Invalidate();
}

void BaseEditPane::ActiveChanged() {
  if (!IsSelectionEmpty()) Invalidate();
}

void BaseEditPane::FrameChanged(const QD::Rect&) {
  const QD::Rect& frame = GetFrame();
  const CG::Rect own(0.0f, 0.0f, static_cast<float>(frame.Width()),
                     static_cast<float>(frame.Height()));
  const CG::Rect text = fDrawer ? fDrawer->GetTextRect(own) : own;
  fLayoutFrame = CG::InsetRect(text, fMargins[0], fMargins[1], fMargins[2], fMargins[3]);
  fText->SetWidth(std::fabs(fLayoutFrame.width));
  fText->SetHeight(std::fabs(fLayoutFrame.height));
  InvalidateSelection();
}

void BaseEditPane::SetFocusedDrawer(std::shared_ptr<EditPaneDrawer> drawer) {
  fFocusedDrawer = std::move(drawer);
  Invalidate();
}

void BaseEditPane::SetFocusedStyle(std::shared_ptr<Text::Style> style) {
  fFocusedStyle = std::move(style);
  if (HasFocus() && fFocusedStyle) fText->SetStyle(fFocusedStyle);
  InvalidateSelection();
}

void BaseEditPane::SetSelectionColor(std::shared_ptr<const CG::Color> color) {
  fSelectionColor = std::move(color);
  if (!(fAnchor == fCaret)) Invalidate();
}

void BaseEditPane::SetMargins(float left, float top, float right, float bottom) {
  fMargins[0] = left;
  fMargins[1] = top;
  fMargins[2] = right;
  fMargins[3] = bottom;
  FrameChanged(GetFrame());
}

void BaseEditPane::ConfigureText(const Text::TextDrawer::Settings& settings) {
  fText->ApplySettings(settings);
  InvalidateSelection();
}

// ---- caret blink and drops ---------------------------------------------------------------------

void BaseEditPane::SelfIdle() {
  if (!HasFocus() || !IsActive() || !IsSelectionEmpty() || fDropHover) return;
  const int64_t now = GetTicks();
  if (TicksToNanoseconds(now - fBlinkTime) < GetCaretBlinkInterval()) return;
  fCaretVisible = !fCaretVisible;
  fBlinkTime = now;
  Redraw();
}

void BaseEditPane::SelfDragEnter(DnD::Drop&, const QD::Point& p) {
  fDropHover = true;
  fDropPosition = HitTest(p);
  InvalidateCaret();
  Redraw();
}

void BaseEditPane::SelfDragMove(DnD::Drop&, const QD::Point& p) {
  fDropPosition = HitTest(p);
  InvalidateCaret();
  Redraw();
}

void BaseEditPane::SelfDragLeave(DnD::Drop&) {
  fDropHover = false;
  InvalidateCaret();
  Redraw();
}

void BaseEditPane::SelfDrop(DnD::Drop&, const QD::Point&) {
  fDropHover = false;
  InvalidateCaret();
  Redraw();
}

// ---- drawing -----------------------------------------------------------------------------------

void BaseEditPane::Draw(CG::Context& context, const QD::Rect&) {
  const QD::Rect& frame = GetFrame();
  const bool focused = HasFocus();
  EditPaneDrawer* drawer = focused && fFocusedDrawer ? fFocusedDrawer.get() : fDrawer.get();
  if (drawer)
    drawer->Draw(context, CG::Rect(0.0f, 0.0f, static_cast<float>(frame.Width()),
                                   static_cast<float>(frame.Height())));

  CG::ContextStateSaver saver(context);
  context.ClipToRect(fLayoutFrame);
  context.TranslateCTM(fLayoutFrame.MinX(), fLayoutFrame.MinY());

  if (!IsSelectionEmpty()) {
    if (fSelectionPathDirty) {
      fSelectionPath =
          fText->GetRangePath(PositionAt(SelectionStart()), PositionAt(SelectionEnd()));
      fSelectionPathDirty = false;
    }
    const CG::Color c = IsActive() && focused
                            ? (fSelectionColor ? *fSelectionColor : MakeCyanColor())
                            : MakeColor(0.8f, 0.8f, 0.8f, 0.8f);
    context.SetRGBFillColor(c.red, c.green, c.blue, c.alpha);
    context.BeginPath();
    context.AddPath(fSelectionPath);
    context.FillPath();
  }

  fText->Draw(context);

  if (!IsActive()) return;
  TextPosition at{kNoPosition, false};
  if (fDropHover && IsDragTarget() && fDropPosition.Offset() != SelectionStart())
    at = fDropPosition;
  else if (focused && IsSelectionEmpty() && fCaretVisible)
    at = fCaret;
  if (at.index == kNoPosition) return;
  if (fCaretPathDirty) {
    const float width = std::fabs(fLayoutFrame.width);
    auto snap = [width](float x) {
      if (x < 0.5f) return 0.5f;
      const float r = std::nearbyint(x) + 0.5f;
      return r > width ? std::floor(width) - 0.5f : r;
    };
    const Text::TextDrawer::CaretShape shape = fText->GetCaretShape(at);
    CG::Path path;
    for (int part = 0; part < 2; ++part) {
      const CG::Point a = shape.points[2 * part], b = shape.points[2 * part + 1];
      if (part == 1 && a == shape.points[0] && b == shape.points[1]) break;
      const float x = snap(a.x);
      const float top = std::max(a.y, b.y), bottom = std::min(a.y, b.y);
      path.MoveToPoint(x, std::floor(top));
      path.AddLineToPoint(x, std::ceil(bottom));
    }
    fCaretPath = path;
    fCaretPathDirty = false;
  }
  // The typing colour whenever one is set, also for a drop caret over an unfocused pane.
  const CG::Color c = (fFocusedStyle ? fFocusedStyle : fStyle)->GetColor();
  context.SetLineWidth(1.0f);
  context.SetRGBStrokeColor(c.red, c.green, c.blue, c.alpha);
  context.BeginPath();
  context.AddPath(fCaretPath);
  context.StrokePath();
}

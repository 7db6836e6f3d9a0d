#pragma once
// A pane of editable text: selection, caret moves by character, word and line, one-level
// undo (a second undo redoes), clipboard cut, copy and paste, a blinking caret, and a caret
// that shows where a drag would drop. Positions are (index, trailing) pairs of UTF-16 units,
// compared and cut at their offsets.
#include <memory>

#include "editvalue/EditPaneDrawer.h"
#include "gui/graphics/Path.h"
#include "gui/pane/PluginSubpane.h"
#include "gui/text/TextDrawer.h"

class BaseEditPane : public PluginSubpane {
 public:
  using TextPosition = Text::TextPosition;

  // `alignment` as the text drawer takes it (0 left, 1 right, others centred).
  BaseEditPane(std::shared_ptr<EditPaneDrawer> drawer, std::shared_ptr<Text::Style> style,
               int alignment, bool multiLine);
  ~BaseEditPane() override;

  bool IsFocusable() override { return true; }
  bool AcceptsFocus() override { return CanEdit(); }
  bool KeyDown(KeyEvent& event) override;
  void ActiveChanged() override;
  void FrameChanged(const QD::Rect& oldFrame) override;
  void FocusChanged(bool focused) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;
  void SelfIdle() override;
  void SelfDragEnter(DnD::Drop& drop, const QD::Point& p) override;
  void SelfDragMove(DnD::Drop& drop, const QD::Point& p) override;
  void SelfDragLeave(DnD::Drop& drop) override;
  void SelfDrop(DnD::Drop& drop, const QD::Point& p) override;
  // Keyboard navigation brings the focus in (all selected) or takes it away (collapsed).
  void SelfTakeFocus(bool fromFirst) override;
  void SelfAdvanceFocus(bool forward) override;

  // Collapses to the start and gives up the focus.
  virtual void EndEditing();
  virtual void SelectAll();
  virtual bool CanEdit() { return IsVisible() && IsActive(); }

  void SetFocusedDrawer(std::shared_ptr<EditPaneDrawer> drawer);
  void SetFocusedStyle(std::shared_ptr<Text::Style> style);
  // The selection's fill while the pane is active and focused (a default colour when none is
  // set); shared, so that several fields follow one colour. Redraws only a visible selection.
  void SetSelectionColor(std::shared_ptr<const CG::Color> color);
  void SetSelectionColor(const CG::Color& color) {
    SetSelectionColor(std::make_shared<const CG::Color>(color));
  }
  void SetMargins(float left, float top, float right, float bottom);
  // Text-layout settings passed on to the text drawer.
  void ConfigureText(const Text::TextDrawer::Settings& settings);

  WideString GetText() const;
  // Replaces the text; the selection collapses to the start.
  void SetText(const WideString& text);

  TextPosition GetAnchor() const { return fAnchor; }
  TextPosition GetCaret() const { return fCaret; }
  uint32_t SelectionStart() const;
  uint32_t SelectionEnd() const;
  bool IsSelectionEmpty() const { return SelectionStart() == SelectionEnd(); }
  bool IsCaretVisible() const { return fCaretVisible; }
  const CG::Rect& GetLayoutFrame() const { return fLayoutFrame; }
  bool IsDropHovering() const { return fDropHover; }
  TextPosition GetDropPosition() const { return fDropPosition; }

 protected:
  // The position under a point in the parent's coordinates (as events carry them).
  TextPosition HitTest(const QD::Point& p);
  void SetSelection(TextPosition anchor, TextPosition caret);
  void Collapse(uint32_t offset);
  void SelectRange(uint32_t start, uint32_t end);
  TextPosition PositionAt(uint32_t offset) const;

  // The edits, each recording what one undo takes back.
  void Insert(const WideString& characters);
  void DeleteSelection();
  void DeleteBackward();
  void DeleteForward();
  void Undo();
  void Copy();
  void Paste();

 private:
  void RestartBlink();
  bool MoveByAction(int32_t action);
  void ShowCaret(uint32_t previousOffset);
  void InvalidateSelection();
  void InvalidateCaret() { fCaretPathDirty = true; }

  std::shared_ptr<EditPaneDrawer> fDrawer, fFocusedDrawer;
  std::shared_ptr<Text::Style> fStyle, fFocusedStyle;
  std::unique_ptr<Text::TextDrawer> fText;
  float fMargins[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom
  CG::Rect fLayoutFrame;
  std::shared_ptr<const CG::Color> fSelectionColor;
  CG::Path fSelectionPath, fCaretPath;
  bool fSelectionPathDirty = true, fCaretPathDirty = true;
  TextPosition fAnchor, fCaret;
  TextPosition fDropPosition{static_cast<uint32_t>(-1), false};
  bool fDropHover = false;
  int64_t fBlinkTime = 0;
  bool fCaretVisible = true;
  bool fMultiLine;
  // One undo step: the last insertion [start, end), or the last deletion's offset and text.
  int64_t fInsertStart = -1, fInsertEnd = -1, fDeleteOffset = -1;
  WideString fDeleted;
};

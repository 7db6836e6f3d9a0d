#pragma once
// The text drawer on the platform's text layouts. Setters only record values and set
// flags; the font lookup, the format, the layout and the visible lines are rebuilt lazily,
// each stage only when its flag is set, by the next query or draw.
#include <string>
#include <vector>

#include "gfx/TextLayout.h"
#include "gui/text/TextDrawer.h"

class TextDrawerWin : public Text::TextDrawer {
 public:
  using TextPosition = Text::TextPosition;

  TextDrawerWin();
  ~TextDrawerWin() override;

  bool IsEmpty() const override { return fText.empty(); }
  uint32_t GetLength() const override { return static_cast<uint32_t>(fText.size()); }
  WideString GetText() const override { return fText; }
  void SetText(const WideString& text) override;
  void Configure(const Settings& s) override { ApplySettings(s); }
  void ApplySettings(const Settings& s) override;
  void SetWidth(float width) override;
  void SetHeight(float height) override;
  void SetStyle(std::shared_ptr<Text::Style> style) override;
  void SetAuxFlag(bool flag) override { fAuxFlag = flag; }
  void SetWrap(bool wrap) override;
  void Reserved12() override {}
  void SetJustification(int justification) override;
  void SetVerticalAlignment(int alignment) override;
  void SetMetricsMode(int mode) override;
  void SetVerticalOffset(float offset) override { fExtraVerticalOffset = offset; }
  void SetTruncation(int mode) override;
  std::shared_ptr<Text::Style> GetStyle() const override { return fStyle; }
  CG::Rect GetRangeBounds(uint32_t start, uint32_t count) override;
  CG::Rect GetTextMetricsRect() override;
  CG::Rect GetRangeBounds2(uint32_t start, uint32_t count) override {
    return GetRangeBounds(start, count);
  }
  CG::Rect GetTextBounds() override { return GetRangeBounds(0, GetLength()); }
  void DrawRange(CG::Context& context, uint32_t start, uint32_t end) override;
  void Draw(CG::Context& context) override;
  void ReplaceRange(const WideString& text, uint32_t start, uint32_t end) override;
  void DeleteRange(uint32_t start, uint32_t end) override;
  bool IsValidPosition(TextPosition p) override;
  TextPosition NextPosition(TextPosition p) override;
  TextPosition PreviousPosition(TextPosition p) override;
  TextPosition NextWordPosition(TextPosition p) override;
  TextPosition PreviousWordPosition(TextPosition p) override;
  TextPosition NextLinePosition(TextPosition p) override;
  TextPosition PreviousLinePosition(TextPosition p) override;
  TextPosition LineStartPosition(TextPosition p) override;
  TextPosition LineEndPosition(TextPosition p) override;
  TextPosition EndPosition() override;
  bool IsAtLineEnd(TextPosition p) override;
  bool IsAtLineStart(TextPosition p) override;
  bool IsOffsetVisible(uint32_t offset) override;
  void ScrollBackToShow(uint32_t offset) override;
  void ScrollForwardToShow(uint32_t offset) override;
  TextPosition PositionFromPoint(const CG::Point& p) override;
  CG::Point PointFromPosition(TextPosition p) override;
  CG::Path GetRangePath(TextPosition start, TextPosition end) override;
  CG::Rect GetRangeRect(TextPosition start, TextPosition end) override;
  CaretShape GetCaretShape(TextPosition p) override;
  float GetCapHeight() override { return Ensure(), fCapHeight; }
  float GetXHeight() override { return Ensure(), fXHeight; }
  float GetAscent() override { return Ensure(), fAscent; }
  float GetDescent() override { return Ensure(), fDescent; }
  float GetLineTop() override;
  float GetLineBottom() override;
  float GetBaseline() override { return Ensure(), fBaseline; }

  virtual bool IsAtEnd(TextPosition p);
  virtual bool IsAtStart(TextPosition p);
  virtual void GetLineOfOffset(uint32_t offset, uint32_t* line, uint32_t* column);

  struct LineRecord {
    uint32_t first = 0;
    uint32_t last = 0;  // first - 1 for an empty line
    float baseline = 0;
    float below = 0;
    float height = 0;
    float width = 0;
    float top = 0;
  };
  // Inspection.
  const std::vector<LineRecord>& Lines() { return Ensure(), fLines; }
  float HorizontalScale() { return Ensure(), fScale; }
  uint32_t FirstVisibleLine() { return Ensure(), fFirstVisible; }
  uint32_t VisibleLineCount() { return Ensure(), fVisibleCount; }
  const std::vector<uint32_t>& WordStarts();
  const std::vector<std::pair<uint32_t, uint32_t>>& AlternateFaceRanges() {
    return Ensure(), fAltRanges;
  }
  float ScrollOffset() { return Ensure(), fScrollX; }

  // The Unicode scripts given the alternate face, by the ids the analysis reports.
  static const char* ScriptForId(int id);
  // The alternate face's size for a style size: 2 smaller above 8, 1 smaller at 8.
  static float AlternateFaceSize(float size) {
    return size > 8 ? size - 2 : (size == 8 ? size - 1 : size);
  }

 private:
  void Ensure();
  void MarkTextChanged();
  void UpdateHorizontalOffset();
  void UpdateVisibleLines();
  void UpdateVerticalPosition();
  void AnalyzeWordBreaks();
  bool Trimming() const { return fTrimGranularity != 0; }
  float LayoutTop() const { return fBoxHeight + fVerticalOffset + fExtraVerticalOffset; }
  float LayoutLeft() const { return fAlignOffset + fScrollX; }
  float CaretX(uint32_t offset);
  CG::Rect BoxToRect(const gfx::HitTestMetrics& m) const;
  uint32_t LineIndexOf(uint32_t index);
  TextPosition FromHit(const gfx::HitTestMetrics& m, bool trailing) const;

  std::shared_ptr<Text::Style> fStyle;
  std::unique_ptr<gfx::TextLayout> fLayout;
  gfx::TextFormat fFormat;
  std::vector<uint32_t> fWordStarts;
  std::vector<std::pair<uint32_t, uint32_t>> fAltRanges;
  int fTrimGranularity = 1;  // 0 none, 1 character; delimiter '/', count 1
  WideString fText;
  std::vector<LineRecord> fLines;
  std::vector<bool> fCaretStops;
  uint32_t fVisibleCount = 1;
  uint32_t fFirstVisible = 0;
  float fScrollX = 0, fWidthLimit = 0, fHeightLimit = 0, fAlignOffset = 0, fVerticalOffset = 0;
  float fTextHeight = 0, fScale = 1.0f, fBaseline = 0;
  float fAscent = 0, fDescent = 0, fCapHeight = 0, fXHeight = 0;
  float fBoxWidth = 0, fBoxHeight = 0;
  int fJustification = 2, fVerticalAlignment = 1, fMetricsMode = 0, fTruncation = 0;
  float fExtraVerticalOffset = 0;
  // Requested face values and the matched face's design metrics.
  int fRequestedWeight = 400, fRequestedStretch = 5;
  gfx::FontStyle fRequestedStyle = gfx::FontStyle::Normal;
  gfx::FontMetrics fDesign;
  bool fWrap = false, fAuxFlag = false;
  bool fLayoutDirty = true, fFontDirty = true, fFormatDirty = true, fVisibleDirty = true;
  bool fVerticalDirty = true, fWordsDirty = true, fScriptsDirty = true;
};

#pragma once
// The text box engine behind every label, read-out, menu item and value field: one UTF-16
// string laid out in a box (width x height, y-up, origin at the bottom-left), drawn into a
// context, with caret, word and line navigation, hit tests and scrolling. Offsets are
// UTF-16 units (0..length); a position is a character index and a trailing flag.
#include <cstdint>
#include <memory>
#include <optional>

#include "gui/graphics/Context.h"
#include "gui/graphics/Path.h"
#include "gui/text/TextStyle.h"
#include "win/WideString.h"

namespace Text {

struct TextPosition {
  uint32_t index = 0;
  bool trailing = false;

  uint32_t Offset() const { return trailing ? index + 1 : index; }
  bool operator==(const TextPosition&) const = default;
  // Index in the low half, the flag in the next byte.
  uint64_t Pack() const { return uint64_t(index) | (uint64_t(trailing ? 1 : 0) << 32); }
  static TextPosition Unpack(uint64_t v) {
    return TextPosition{static_cast<uint32_t>(v), ((v >> 32) & 0xFF) != 0};
  }
};

class TextDrawer {
 public:
  struct Settings {
    std::optional<std::shared_ptr<Style>> style;
    std::optional<int> justification;
    std::optional<int> verticalAlignment;
    std::optional<int> metricsMode;
    std::optional<int> truncationMode;
    std::optional<float> verticalOffset;
  };

  static std::unique_ptr<TextDrawer> Create(const Settings& settings);
  static std::unique_ptr<TextDrawer> CreateWithStyle(std::shared_ptr<Style> style);

  virtual ~TextDrawer() = default;
  virtual bool IsEmpty() const = 0;
  virtual uint32_t GetLength() const = 0;
  virtual WideString GetText() const = 0;
  virtual void SetText(const WideString& text) = 0;
  virtual void Configure(const Settings& settings) = 0;
  virtual void ApplySettings(const Settings& settings) = 0;
  virtual void SetWidth(float width) = 0;
  virtual void SetHeight(float height) = 0;
  virtual void SetStyle(std::shared_ptr<Style> style) = 0;
  virtual void SetAuxFlag(bool flag) = 0;
  virtual void SetWrap(bool wrap) = 0;
  virtual void Reserved12() = 0;
  // 0 or 4 left, 1 or 5 right, others centred.
  virtual void SetJustification(int justification) = 0;
  // 0 top, 1 centre, 2 bottom.
  virtual void SetVerticalAlignment(int alignment) = 0;
  // Line box of single-line text: 0 ascent + descent, 1 cap height + descent, 2 cap height,
  // 3 ascent.
  virtual void SetMetricsMode(int mode) = 0;
  virtual void SetVerticalOffset(float offset) = 0;
  // 1: no trimming; others: single-line text stops at the last whole character that fits.
  virtual void SetTruncation(int mode) = 0;
  virtual std::shared_ptr<Style> GetStyle() const = 0;
  virtual CG::Rect GetRangeBounds(uint32_t start, uint32_t count) = 0;
  virtual CG::Rect GetTextMetricsRect() = 0;
  virtual CG::Rect GetRangeBounds2(uint32_t start, uint32_t count) = 0;
  virtual CG::Rect GetTextBounds() = 0;
  virtual void DrawRange(CG::Context& context, uint32_t start, uint32_t end) = 0;
  virtual void Draw(CG::Context& context) = 0;
  virtual void ReplaceRange(const WideString& text, uint32_t start, uint32_t end) = 0;
  virtual void DeleteRange(uint32_t start, uint32_t end) = 0;
  virtual bool IsValidPosition(TextPosition p) = 0;
  virtual TextPosition NextPosition(TextPosition p) = 0;
  virtual TextPosition PreviousPosition(TextPosition p) = 0;
  virtual TextPosition NextWordPosition(TextPosition p) = 0;
  virtual TextPosition PreviousWordPosition(TextPosition p) = 0;
  virtual TextPosition NextLinePosition(TextPosition p) = 0;
  virtual TextPosition PreviousLinePosition(TextPosition p) = 0;
  virtual TextPosition LineStartPosition(TextPosition p) = 0;
  virtual TextPosition LineEndPosition(TextPosition p) = 0;
  virtual TextPosition EndPosition() = 0;
  virtual bool IsAtLineEnd(TextPosition p) = 0;
  virtual bool IsAtLineStart(TextPosition p) = 0;
  virtual bool IsOffsetVisible(uint32_t offset) = 0;
  virtual void ScrollBackToShow(uint32_t offset) = 0;
  virtual void ScrollForwardToShow(uint32_t offset) = 0;
  virtual TextPosition PositionFromPoint(const CG::Point& p) = 0;
  virtual CG::Point PointFromPosition(TextPosition p) = 0;
  virtual CG::Path GetRangePath(TextPosition start, TextPosition end) = 0;
  virtual CG::Rect GetRangeRect(TextPosition start, TextPosition end) = 0;
  struct CaretShape {
    CG::Point points[4];
  };
  virtual CaretShape GetCaretShape(TextPosition p) = 0;
  virtual float GetCapHeight() = 0;
  virtual float GetXHeight() = 0;
  virtual float GetAscent() = 0;
  virtual float GetDescent() = 0;
  virtual float GetLineTop() = 0;
  virtual float GetLineBottom() = 0;
  virtual float GetBaseline() = 0;
};

}  // namespace Text

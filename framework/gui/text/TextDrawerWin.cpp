#include "gui/text/TextDrawerWin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/graphics/ContextWin.h"

namespace {

constexpr float kUnlimited = 100000.0f;

int WeightFor(int code) {
  switch (code) {
    case -1: return 300;
    case 1: return 500;
    case 2: return 700;
    case 3: return 900;
    default: return 400;
  }
}

int StretchFor(int code) {
  switch (code) {
    case -1: return 3;
    case 1: return 7;
    default: return 5;
  }
}

gfx::FontStyle SlantFor(int code) {
  return code == 1 ? gfx::FontStyle::Italic : gfx::FontStyle::Normal;
}

// The horizontal scale that simulates a stretch the family has no face for.
float GetStretchScale(int stretch) {
  static const float kScales[] = {1.0f, 0.7f, 0.75f, 0.8f, 0.85f, 1.0f, 1.15f, 1.2f, 1.25f, 1.3f};
  return stretch >= 1 && stretch <= 9 ? kScales[stretch] : 1.0f;
}

}  // namespace

namespace Text {

std::unique_ptr<TextDrawer> TextDrawer::Create(const Settings& settings) {
  auto d = std::make_unique<TextDrawerWin>();
  d->Configure(settings);
  return d;
}

std::unique_ptr<TextDrawer> TextDrawer::CreateWithStyle(std::shared_ptr<Style> style) {
  auto d = std::make_unique<TextDrawerWin>();
  d->SetStyle(std::move(style));
  return d;
}

}  // namespace Text

const char* TextDrawerWin::ScriptForId(int id) {
  // The alternate face is a Japanese one: Han, Hiragana and Katakana.
  switch (id) {
    case 26: return "Hani";
    case 30: return "Hira";
    case 33: return "Kana";
    default: return nullptr;
  }
}

TextDrawerWin::TextDrawerWin() : fStyle(std::make_shared<Text::Style>()) {}
TextDrawerWin::~TextDrawerWin() = default;

// ---- setters --------------------------------------------------------------------------

void TextDrawerWin::MarkTextChanged() { fLayoutDirty = fWordsDirty = fScriptsDirty = true; }

void TextDrawerWin::SetText(const WideString& text) {
  fText = text;
  MarkTextChanged();
  fScrollX = 0;
}

void TextDrawerWin::ApplySettings(const Settings& s) {
  if (s.style) SetStyle(*s.style);
  if (s.justification) SetJustification(*s.justification);
  if (s.verticalAlignment) SetVerticalAlignment(*s.verticalAlignment);
  if (s.truncationMode) SetTruncation(*s.truncationMode);
  if (s.metricsMode) SetMetricsMode(*s.metricsMode);
  if (s.verticalOffset) SetVerticalOffset(*s.verticalOffset);
}

void TextDrawerWin::SetWidth(float width) {
  fBoxWidth = width;
  fLayoutDirty = true;
  fWidthLimit = (fWrap || Trimming()) ? width : kUnlimited;
  UpdateHorizontalOffset();
}

void TextDrawerWin::SetHeight(float height) {
  fBoxHeight = height;
  if (fWrap) {
    fHeightLimit = kUnlimited;
    fVisibleDirty = true;
  } else {
    fHeightLimit = height;
  }
  fVerticalDirty = true;
}

void TextDrawerWin::SetStyle(std::shared_ptr<Text::Style> style) {
  fStyle = style ? std::move(style) : std::make_shared<Text::Style>();
  fFontDirty = true;
}

void TextDrawerWin::SetWrap(bool wrap) {
  fWrap = wrap;
  fFormatDirty = fLayoutDirty = true;
  fWidthLimit = (fWrap || Trimming()) ? fBoxWidth : kUnlimited;
  UpdateHorizontalOffset();
}

void TextDrawerWin::SetJustification(int justification) {
  fJustification = justification;
  fFormatDirty = true;
  UpdateHorizontalOffset();
}

void TextDrawerWin::SetVerticalAlignment(int alignment) {
  fVerticalAlignment = alignment;
  fFormatDirty = fVerticalDirty = true;
}

void TextDrawerWin::SetMetricsMode(int mode) {
  fMetricsMode = mode;
  fLayoutDirty = true;
}

void TextDrawerWin::SetTruncation(int mode) {
  fTruncation = mode;
  if (!fWrap) {
    fTrimGranularity = mode == 1 ? 0 : 1;
    fFormatDirty = true;
  }
  fWidthLimit = (fWrap || Trimming()) ? fBoxWidth : kUnlimited;
  fLayoutDirty = true;
  UpdateHorizontalOffset();
}

void TextDrawerWin::UpdateHorizontalOffset() {
  if (fWrap || Trimming() || fJustification == 0)
    fAlignOffset = 0;
  else if (fJustification == 1)
    fAlignOffset = fBoxWidth - fWidthLimit;
  else if (fJustification == 2)
    fAlignOffset = (fBoxWidth - fWidthLimit) / 2;
}

// ---- the four stages ------------------------------------------------------------------

void TextDrawerWin::Ensure() {
  if (fFontDirty) {
    fRequestedWeight = WeightFor(fStyle->GetWeight());
    fRequestedStretch = StretchFor(fStyle->GetStretch());
    fRequestedStyle = SlantFor(fStyle->GetSlant());
    gfx::FontFace face = gfx::MatchFont(fStyle->GetFontName(), fRequestedWeight, fRequestedStretch,
                                        fRequestedStyle, &fDesign);
    fScale =
        (fRequestedStretch != 5 && face.stretch == 5) ? GetStretchScale(fRequestedStretch) : 1.0f;
    fWidthLimit = (fWrap || Trimming()) ? fBoxWidth : kUnlimited;
    UpdateHorizontalOffset();
    // A missing face lays out in the fallback, so that metrics and glyphs agree.
    fFormat.family = gfx::HasFontFamily(fStyle->GetFontName()) ? fStyle->GetFontName() : "Arial";
    fFormat.weight = face.weight;
    fFormat.stretch = face.stretch;
    fFormat.style = face.style;
    fFormat.size = static_cast<float>(fStyle->GetSize());
    fFontDirty = false;
    fFormatDirty = fLayoutDirty = true;
  }
  if (fFormatDirty) {
    fFormat.wrap = fWrap;
    fFormat.textAlignment =
        (fJustification == 0 || fJustification == 4)   ? gfx::TextAlignment::Leading
        : (fJustification == 1 || fJustification == 5) ? gfx::TextAlignment::Trailing
                                                       : gfx::TextAlignment::Center;
    fFormat.paragraphAlignment = fVerticalAlignment == 0   ? gfx::ParagraphAlignment::Near
                                 : fVerticalAlignment == 2 ? gfx::ParagraphAlignment::Far
                                                           : gfx::ParagraphAlignment::Center;
    fFormat.trimCharacters = Trimming();
    fFormatDirty = false;
    fLayoutDirty = true;
  }
  if (fLayoutDirty) {
    const auto n = static_cast<uint32_t>(fText.size());
    fLayout = std::make_unique<gfx::TextLayout>(fText, fFormat, fWidthLimit / fScale, fHeightLimit);
    const float size = static_cast<float>(fStyle->GetSize());
    fLayout->SetFontWeight(fRequestedWeight, 0, n);
    fLayout->SetFontStretch(fRequestedStretch, 0, n);
    fLayout->SetFontStyle(fRequestedStyle, 0, n);
    fLayout->SetFontSize(size, 0, n);
    fAscent = fDesign.ascent * size;
    fDescent = fDesign.descent * size;
    fCapHeight = fDesign.capHeight * size;
    fXHeight = fDesign.xHeight * size;
    const float top = GetLineTop(), bottom = GetLineBottom();
    if (!fWrap) fLayout->SetUniformLineSpacing(top + bottom, top);
    if (fScriptsDirty) {
      fAltRanges.clear();
      for (const gfx::ScriptRun& run : gfx::AnalyzeScripts(fText))
        for (int id : {26, 30, 33})
          if (run.script == ScriptForId(id)) fAltRanges.push_back({run.start, run.length});
      fScriptsDirty = false;
    }
    const float altSize = AlternateFaceSize(size);
    for (const auto& [start, length] : fAltRanges) {
      fLayout->SetFontFamily("Mieryo UI", start, length);
      fLayout->SetFontWeight(fRequestedWeight, start, length);
      fLayout->SetFontStretch(5, start, length);
      fLayout->SetFontStyle(fRequestedStyle, start, length);
      fLayout->SetFontSize(altSize, start, length);
    }
    fCaretStops = gfx::CaretStops(fText);
    fLines.clear();
    uint32_t first = 0;
    float sumTop = 0;
    for (const gfx::LineMetrics& m : fLayout->GetLineMetrics()) {
      LineRecord r;
      r.first = first;
      r.last = first + m.length - 1;
      r.baseline = m.baseline;
      r.height = m.height;
      r.below = m.height - m.baseline;
      r.top = sumTop;
      if (m.length > 0)
        r.width = fLayout->HitTestTextPosition(r.last, true, nullptr).x -
                  fLayout->HitTestTextPosition(r.first, false, nullptr).x;
      fLines.push_back(r);
      first += m.length;
      sumTop += m.height;
    }
    fTextHeight = fWrap ? fLayout->GetMetrics().height : top + bottom;
    fLayoutDirty = false;
    fVisibleDirty = fVerticalDirty = true;
  }
  if (fVisibleDirty) {
    if (fText.empty() || fWrap || fLines.empty() || fLines[0].width <= fBoxWidth) fScrollX = 0;
    UpdateVisibleLines();
    fVisibleDirty = false;
  }
  if (fVerticalDirty) {
    fVerticalDirty = false;  // before the caret query below, which comes back here
    UpdateVerticalPosition();
  }
}

void TextDrawerWin::UpdateVisibleLines() {
  if (fText.empty()) {
    fVisibleCount = 0;
    fFirstVisible = 0;
  } else if (!fWrap) {
    fVisibleCount = 1;
    fFirstVisible = 0;
  } else {
    fFirstVisible =
        std::min<uint32_t>(fFirstVisible, fLines.empty() ? 0 : uint32_t(fLines.size() - 1));
    fVisibleCount = 0;
    float sum = 0;
    for (size_t i = fFirstVisible; i < fLines.size(); ++i) {
      sum += fLines[i].baseline + fLines[i].below;
      if (sum > fBoxHeight) break;
      ++fVisibleCount;
    }
  }
}

void TextDrawerWin::UpdateVerticalPosition() {
  const float k = fVerticalAlignment == 0 ? 0.0f : (fVerticalAlignment == 2 ? 1.0f : 0.5f);
  if (fText.empty() || !fWrap) {
    fVerticalOffset = 0;
  } else {
    fVerticalOffset = k * (fHeightLimit - fBoxHeight) +
                      (fFirstVisible < fLines.size() ? fLines[fFirstVisible].top : 0);
  }
  // The first baseline falls on the middle of a pixel row.
  const float t = fBoxHeight - GetLineTop() + fVerticalOffset;
  fVerticalOffset += 0.5f - (t - std::trunc(t));
  if (fWrap && !fText.empty() && fFirstVisible < fLines.size()) {
    const LineRecord& line = fLines[fFirstVisible];
    gfx::PointF p = fLayout->HitTestTextPosition(line.first, false, nullptr);
    fBaseline = (LayoutTop() - p.y) - line.baseline;
  } else {
    const float top = GetLineTop(), bottom = GetLineBottom();
    fBaseline = (fBoxHeight - (bottom + top)) * (1 - k) + bottom;
  }
  fBaseline = std::floor(fBaseline) + 0.5f;
}

float TextDrawerWin::GetLineTop() {
  return (fMetricsMode == 1 || fMetricsMode == 2) ? fCapHeight : fAscent;
}

float TextDrawerWin::GetLineBottom() {
  return (fMetricsMode == 0 || fMetricsMode == 1) ? fDescent : 0.0f;
}

// ---- geometry -------------------------------------------------------------------------

Text::TextPosition TextDrawerWin::FromHit(const gfx::HitTestMetrics& m, bool trailing) const {
  const auto n = static_cast<uint32_t>(fText.size());
  if (n == 0) return TextPosition{0, false};
  // A trailing hit stands after its whole cluster, so its offset is the cluster's end.
  if (trailing) return TextPosition{std::min(m.textPosition + std::max(m.length, 1u), n) - 1, true};
  if (m.textPosition >= n) return TextPosition{n - 1, true};
  return TextPosition{m.textPosition, false};
}

CG::Point TextDrawerWin::PointFromPosition(TextPosition p) {
  Ensure();
  gfx::PointF h = fLayout->HitTestTextPosition(p.index, p.trailing, nullptr);
  return CG::Point(h.x * fScale + LayoutLeft(), LayoutTop() - h.y);
}

Text::TextPosition TextDrawerWin::PositionFromPoint(const CG::Point& p) {
  Ensure();
  bool trailing = false, inside = false;
  gfx::HitTestMetrics m =
      fLayout->HitTestPoint((p.x - LayoutLeft()) / fScale, LayoutTop() - p.y, &trailing, &inside);
  return FromHit(m, trailing);
}

CG::Rect TextDrawerWin::BoxToRect(const gfx::HitTestMetrics& m) const {
  const float top = LayoutTop();
  return CG::Rect(m.left * fScale + LayoutLeft(), top - (m.top + m.height), m.width * fScale,
                  m.height);
}

CG::Path TextDrawerWin::GetRangePath(TextPosition start, TextPosition end) {
  Ensure();
  CG::Path path;
  const uint32_t s = start.Offset(), e = end.Offset();
  if (e <= s) return path;
  for (const gfx::HitTestMetrics& m : fLayout->HitTestTextRange(s, e - s))
    path.AddRect(BoxToRect(m));
  return path;
}

CG::Rect TextDrawerWin::GetRangeRect(TextPosition start, TextPosition end) {
  Ensure();
  if (fText.empty()) return CG::Rect();
  const uint32_t s = start.Offset(), e = end.Offset();
  if (e < s) return CG::Rect();
  auto boxes = fLayout->HitTestTextRange(s, e - s + 1);
  if (boxes.empty()) return CG::Rect();
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const auto& m : boxes) {
    CG::Rect r = BoxToRect(m);
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.width);
    y1 = std::max(y1, r.y + r.height);
  }
  return CG::Rect(x0, y0, x1 - x0, y1 - y0);
}

CG::Rect TextDrawerWin::GetRangeBounds(uint32_t start, uint32_t count) {
  return GetRangeRect(TextPosition{start, false}, TextPosition{start + count, false});
}

CG::Rect TextDrawerWin::GetTextMetricsRect() {
  if (!fLayout) return CG::Rect();
  gfx::TextMetrics m = fLayout->GetMetrics();
  return CG::Rect(m.left, fBoxHeight - (m.top + m.height), m.width, m.height);
}

Text::TextDrawer::CaretShape TextDrawerWin::GetCaretShape(TextPosition p) {
  Ensure();
  gfx::HitTestMetrics m;
  gfx::PointF h = fLayout->HitTestTextPosition(p.index, p.trailing, &m);
  const float x = h.x * fScale + LayoutLeft();
  const float top = LayoutTop() - h.y;
  const float bottom = top - m.height;
  return CaretShape{
      {CG::Point(x, bottom), CG::Point(x, top), CG::Point(x, bottom), CG::Point(x, top)}};
}

// ---- drawing --------------------------------------------------------------------------

void TextDrawerWin::Draw(CG::Context& context) {
  Ensure();
  if (fLines.empty()) return;
  auto* win = dynamic_cast<CG::ContextWin*>(&context);
  if (!win) return;
  CG::ContextStateSaver saver(context);
  context.ScaleCTM(fScale, 1);
  win->DrawTextLayout(*fLayout, CG::Point(LayoutLeft() / fScale, LayoutTop()), fStyle->GetColor());
}

void TextDrawerWin::DrawRange(CG::Context& context, uint32_t start, uint32_t end) {
  if (start == 0 && end == GetLength()) {
    Draw(context);
    return;
  }
  CG::ContextStateSaver saver(context);
  context.AddPath(GetRangePath(TextPosition{start, false}, TextPosition{end, false}));
  context.ClipToPath();
  Draw(context);
}

// ---- editing --------------------------------------------------------------------------

void TextDrawerWin::ReplaceRange(const WideString& text, uint32_t start, uint32_t end) {
  const auto n = static_cast<uint32_t>(fText.size());
  start = std::min(start, n);
  end = std::clamp(end, start, n);
  fText = fText.substr(0, start) + text + fText.substr(end);
  MarkTextChanged();
  const auto after = static_cast<uint32_t>(start + text.size());
  if (!IsOffsetVisible(after)) ScrollForwardToShow(after);
}

void TextDrawerWin::DeleteRange(uint32_t start, uint32_t end) {
  const auto n = static_cast<uint32_t>(fText.size());
  start = std::min(start, n);
  end = std::clamp(end, start, n);
  fText.erase(start, end - start);
  MarkTextChanged();
  Ensure();
  if (fText.empty() || fWrap || fLines.empty() || fLines[0].width <= fBoxWidth) fScrollX = 0;
  if (!IsOffsetVisible(start)) ScrollBackToShow(start);
}

// ---- positions ------------------------------------------------------------------------

Text::TextPosition TextDrawerWin::EndPosition() {
  const auto n = static_cast<uint32_t>(fText.size());
  return n == 0 ? TextPosition{0, false} : TextPosition{n - 1, true};
}

bool TextDrawerWin::IsValidPosition(TextPosition p) {
  if (fText.empty()) return p == TextPosition{0, false};
  return p.Offset() <= fText.size();
}

Text::TextPosition TextDrawerWin::NextPosition(TextPosition p) {
  Ensure();
  const auto n = static_cast<uint32_t>(fText.size());
  if (n == 0) return TextPosition{0, false};
  // One whole cluster at a time, so a caret never stands inside a surrogate pair or
  // between a letter and its combining mark.
  uint32_t o = std::min(p.Offset(), n) + 1;
  while (o < n && !fCaretStops[o]) ++o;
  if (o >= n) return TextPosition{n - 1, true};
  return TextPosition{o, false};
}

Text::TextPosition TextDrawerWin::PreviousPosition(TextPosition p) {
  Ensure();
  const auto n = static_cast<uint32_t>(fText.size());
  if (n == 0) return TextPosition{0, false};
  uint32_t o = std::min(p.Offset(), n);
  if (o == 0) return TextPosition{0, false};
  --o;
  while (o > 0 && !fCaretStops[o]) --o;
  return TextPosition{o, false};
}

const std::vector<uint32_t>& TextDrawerWin::WordStarts() {
  AnalyzeWordBreaks();
  return fWordStarts;
}

void TextDrawerWin::AnalyzeWordBreaks() {
  if (!fWordsDirty) return;
  fWordsDirty = false;
  fWordStarts.clear();
  auto bp = gfx::AnalyzeLineBreakpoints(fText);
  if (bp.empty()) return;
  bp.back().breakAfter = false;  // the text's end is no break between two characters
  size_t i = 0;
  while (i < bp.size() && bp[i].isWhitespace) ++i;
  if (i < bp.size()) fWordStarts.push_back(static_cast<uint32_t>(i));
  for (++i; i < bp.size(); ++i)
    if (bp[i].breakBefore && !bp[i].breakAfter) fWordStarts.push_back(static_cast<uint32_t>(i));
  std::sort(fWordStarts.begin(), fWordStarts.end());
}

Text::TextPosition TextDrawerWin::NextWordPosition(TextPosition p) {
  AnalyzeWordBreaks();
  const uint32_t o = p.Offset();
  auto it = std::upper_bound(fWordStarts.begin(), fWordStarts.end(), o);
  if (it == fWordStarts.end()) return EndPosition();
  return TextPosition{*it, false};
}

Text::TextPosition TextDrawerWin::PreviousWordPosition(TextPosition p) {
  AnalyzeWordBreaks();
  const uint32_t o = p.Offset();
  if (o == 0) return TextPosition{0, false};
  auto it = std::lower_bound(fWordStarts.begin(), fWordStarts.end(), o);
  if (it != fWordStarts.begin()) return TextPosition{*(it - 1), false};
  return TextPosition{fWordStarts.empty() ? 0u : fWordStarts.front(), false};
}

void TextDrawerWin::GetLineOfOffset(uint32_t offset, uint32_t* line, uint32_t* column) {
  Ensure();
  uint32_t l = 0;
  if (!fText.empty() && offset != 0 && !fLines.empty()) {
    l = static_cast<uint32_t>(fLines.size() - 1);
    if (offset < fText.size())
      for (uint32_t i = 0; i < fLines.size(); ++i)
        if (fLines[i].last + 1 > offset) {  // last >= offset, safe for empty lines
          l = i;
          break;
        }
  }
  if (line) *line = l;
  if (column)
    *column = (fText.empty() || offset == 0 || fLines.empty()) ? 0 : offset - fLines[l].first;
}

uint32_t TextDrawerWin::LineIndexOf(uint32_t index) {
  uint32_t line = 0;
  GetLineOfOffset(index, &line, nullptr);
  return line;
}

Text::TextPosition TextDrawerWin::LineStartPosition(TextPosition p) {
  Ensure();
  if (fLines.empty()) return TextPosition{0, false};
  uint32_t l = LineIndexOf(p.index);
  if (p.trailing && p.index == fLines[l].first && l > 0) --l;
  const uint32_t first = fLines[l].first;
  if (first >= fText.size()) return EndPosition();
  return TextPosition{first, false};
}

Text::TextPosition TextDrawerWin::LineEndPosition(TextPosition p) {
  Ensure();
  if (fText.empty() || fLines.empty()) return TextPosition{0, false};
  return TextPosition{fLines[LineIndexOf(p.index)].last, true};
}

bool TextDrawerWin::IsAtLineEnd(TextPosition p) {
  Ensure();
  if (fText.empty() || fLines.empty()) return false;
  return p.trailing && p.index == fLines[LineIndexOf(p.index)].last;
}

bool TextDrawerWin::IsAtLineStart(TextPosition p) {
  uint32_t line = 0, column = 0;
  GetLineOfOffset(p.index, &line, &column);
  return !p.trailing && column == 0;
}

bool TextDrawerWin::IsAtEnd(TextPosition p) { return p.trailing && p.index + 1 == fText.size(); }
bool TextDrawerWin::IsAtStart(TextPosition p) { return p.index == 0; }

Text::TextPosition TextDrawerWin::NextLinePosition(TextPosition p) {
  Ensure();
  if (fText.empty()) return TextPosition{0, false};
  if (p == EndPosition()) return p;
  const uint32_t l = LineIndexOf(p.index);
  if (fWrap && l + 1 < fLines.size()) {
    if (p.trailing && p.index == fLines[l].last) return TextPosition{fLines[l + 1].last, true};
    CG::Point c = PointFromPosition(p);
    return PositionFromPoint(CG::Point(c.x, c.y - fLines[l].height));
  }
  return EndPosition();
}

Text::TextPosition TextDrawerWin::PreviousLinePosition(TextPosition p) {
  Ensure();
  const uint32_t l = LineIndexOf(p.index);
  if (fWrap && p.Offset() != 0 && l > 0) {
    CG::Point c = PointFromPosition(p);
    return PositionFromPoint(CG::Point(c.x, c.y + fLines[l].height));
  }
  return TextPosition{0, false};
}

// ---- visibility and scrolling ---------------------------------------------------------

float TextDrawerWin::CaretX(uint32_t offset) {
  const auto n = static_cast<uint32_t>(fText.size());
  TextPosition p = offset >= n ? EndPosition() : TextPosition{offset, false};
  return PointFromPosition(p).x;
}

bool TextDrawerWin::IsOffsetVisible(uint32_t offset) {
  Ensure();
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(fText.size()));
  if (fWrap) {
    const uint32_t l = LineIndexOf(offset);
    return l >= fFirstVisible && l < fFirstVisible + fVisibleCount;
  }
  const float x = CaretX(offset);
  return x >= 0 && x <= fBoxWidth;
}

void TextDrawerWin::ScrollBackToShow(uint32_t offset) {
  Ensure();
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(fText.size()));
  if (!fWrap) {
    if (fText.empty()) return;
    const float x = CaretX(offset);
    if (x < 0)
      fScrollX += std::min(fBoxWidth / 2 - x, -PointFromPosition(TextPosition{0, false}).x);
    return;
  }
  if (fVisibleCount < fLines.size()) {
    fFirstVisible = offset < 2 ? 0 : LineIndexOf(offset - 1);
    fVisibleDirty = fVerticalDirty = true;
  }
}

void TextDrawerWin::ScrollForwardToShow(uint32_t offset) {
  Ensure();
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(fText.size()));
  if (!fWrap) {
    const float x = CaretX(offset);
    if (x > fBoxWidth)
      fScrollX -= std::min(x - fBoxWidth / 2, PointFromPosition(EndPosition()).x - fBoxWidth);
    return;
  }
  if (fVisibleCount < fLines.size()) {
    const uint32_t l = LineIndexOf(offset);
    fFirstVisible = l + 1 > fVisibleCount ? l + 1 - fVisibleCount : 0;
    fVisibleDirty = fVerticalDirty = true;
  }
}

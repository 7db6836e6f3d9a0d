#pragma once
// Text formats and layouts on Pango: font matching, layout with wrapping, alignment and
// character trimming (no ellipsis), font metrics, hit tests and line records, and the
// line-break and script analyses. Every text offset here is in UTF-16 units; the mapping to
// Pango's UTF-8 byte indices is kept per text. Sizes are device-independent pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Types.h"
#include "win/WideString.h"

typedef struct _cairo cairo_t;

namespace gfx {

// Weights 100..900, stretches 1 (ultra-condensed) .. 5 (normal) .. 9 (ultra-expanded).
enum class FontStyle { Normal = 0, Oblique = 1, Italic = 2 };

struct FontFace {
  std::string family;  // the family actually found
  int weight = 400;
  int stretch = 5;
  FontStyle style = FontStyle::Normal;
};

// Design metrics as fractions of the em.
struct FontMetrics {
  float ascent = 0, descent = 0, capHeight = 0, xHeight = 0;
};

// Whether an installed family has this name (case-insensitively).
bool HasFontFamily(const std::string& family);
// The face used for a request: the named family, or "Arial" when no family has that name
// (fontconfig maps it to a metric-compatible face). `metrics` receives its design metrics.
FontFace MatchFont(const std::string& family, int weight, int stretch, FontStyle style,
                   FontMetrics* metrics);

enum class TextAlignment { Leading, Trailing, Center };
enum class ParagraphAlignment { Near, Far, Center };

struct TextFormat {
  std::string family = "Arial";
  int weight = 400;
  int stretch = 5;
  FontStyle style = FontStyle::Normal;
  float size = 10.0f;
  bool wrap = false;
  TextAlignment textAlignment = TextAlignment::Leading;
  ParagraphAlignment paragraphAlignment = ParagraphAlignment::Near;
  bool trimCharacters = false;  // single-line text stops at the last character that fits
};

struct LineMetrics {
  uint32_t length = 0;  // UTF-16 units, with the line's trailing white space and break
  float height = 0;
  float baseline = 0;  // from the line's top
};

struct TextMetrics {
  float left = 0, top = 0, width = 0, height = 0;
  uint32_t lineCount = 0;
};

struct HitTestMetrics {
  uint32_t textPosition = 0;  // first UTF-16 unit of the cluster
  uint32_t length = 0;        // the cluster's units
  float left = 0, top = 0, width = 0, height = 0;
};

class TextLayout {
 public:
  TextLayout(WideStringView text, const TextFormat& format, float maxWidth, float maxHeight);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // Overrides over UTF-16 ranges.
  void SetFontFamily(const std::string& family, uint32_t start, uint32_t length);
  void SetFontWeight(int weight, uint32_t start, uint32_t length);
  void SetFontStretch(int stretch, uint32_t start, uint32_t length);
  void SetFontStyle(FontStyle style, uint32_t start, uint32_t length);
  void SetFontSize(float size, uint32_t start, uint32_t length);
  // Every line gets this height, its baseline this far below its top.
  void SetUniformLineSpacing(float lineHeight, float baseline);

  std::vector<LineMetrics> GetLineMetrics();
  TextMetrics GetMetrics();
  // The caret point before (or after, when trailing) the cluster holding `position`, and the
  // cluster's box.
  PointF HitTestTextPosition(uint32_t position, bool trailing, HitTestMetrics* metrics);
  // The cluster under the point (the nearest line and cluster when outside).
  HitTestMetrics HitTestPoint(float x, float y, bool* isTrailingHit, bool* isInside);
  // One box per line piece of the range.
  std::vector<HitTestMetrics> HitTestTextRange(uint32_t start, uint32_t length);

  // Draws with cairo's current source at `origin` (the layout's top-left) in user space.
  void Draw(cairo_t* cr, PointF origin);

  uint32_t Length() const;
  // The layout box the text is set in.
  float MaxWidth() const;
  float MaxHeight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> fImpl;
};

// Line-break conditions around each UTF-16 unit, as a line breaker sees them.
struct LineBreakpoint {
  bool breakBefore = false;  // a line may (or must) break before this unit
  bool breakAfter = false;
  bool isWhitespace = false;
};
std::vector<LineBreakpoint> AnalyzeLineBreakpoints(WideStringView text);

// Runs of one script; `script` is the ISO 15924 code ("Latn", "Hani", "Hira", "Kana"...).
struct ScriptRun {
  uint32_t start = 0;
  uint32_t length = 0;
  std::string script;
};
std::vector<ScriptRun> AnalyzeScripts(WideStringView text);

// Grapheme cluster boundaries: true at every UTF-16 offset (0..length) a caret may take.
std::vector<bool> CaretStops(WideStringView text);

}  // namespace gfx

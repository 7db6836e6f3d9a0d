#include "gfx/TextLayout.h"

#include <cairo.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "win/Utf8.h"

namespace gfx {
namespace {

// UTF-16 text and its UTF-8 form, with the index maps both ways. Unpaired surrogates
// become U+FFFD (the system's one encoder) so that Pango always sees valid UTF-8.
struct TextMap {
  std::string utf8;
  std::vector<uint32_t> byteOf16;   // n16 + 1 entries
  std::vector<uint32_t> u16OfByte;  // bytes + 1 entries; inner bytes map to their sequence
  std::vector<uint32_t> cpOf16;     // n16 + 1 entries
  std::vector<uint32_t> u16OfCp;    // code points + 1 entries

  explicit TextMap(WideStringView t) {
    const size_t n = t.size();
    byteOf16.resize(n + 1);
    cpOf16.resize(n + 1);
    uint32_t cp = 0;
    for (size_t i = 0; i < n;) {
      const win::Utf16CodePoint c = win::DecodeUtf16(t.data(), n, i);
      const auto start = static_cast<uint32_t>(utf8.size());
      win::AppendUtf8(c.value, utf8);
      for (size_t k = 0; k < c.units; ++k) {
        byteOf16[i + k] = start;
        cpOf16[i + k] = cp;
      }
      for (size_t b = start; b < utf8.size(); ++b) u16OfByte.push_back(static_cast<uint32_t>(i));
      u16OfCp.push_back(static_cast<uint32_t>(i));
      ++cp;
      i += c.units;
    }
    byteOf16[n] = static_cast<uint32_t>(utf8.size());
    cpOf16[n] = cp;
    u16OfByte.push_back(static_cast<uint32_t>(n));
    u16OfCp.push_back(static_cast<uint32_t>(n));
  }

  uint32_t Length16() const { return static_cast<uint32_t>(byteOf16.size() - 1); }
  uint32_t Byte(uint32_t u16) const { return byteOf16[std::min<size_t>(u16, byteOf16.size() - 1)]; }
  uint32_t U16(int byte) const {
    if (byte < 0) return 0;
    return u16OfByte[std::min<size_t>(static_cast<size_t>(byte), u16OfByte.size() - 1)];
  }
};

// One font map and context for the process, at 96 DPI, with fixed font options (gray
// antialiasing, no hinting, unhinted metrics) so that output repeats across machines.
PangoFontMap* FontMap() {
  static PangoFontMap* map = [] {
    PangoFontMap* m = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m), 96.0);
    return m;
  }();
  return map;
}

PangoContext* Context() {
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(FontMap());
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(c, o);
    cairo_font_options_destroy(o);
    pango_context_set_round_glyph_positions(c, FALSE);
    pango_context_set_language(c, pango_language_from_string("en-us"));
    pango_context_set_base_dir(c, PANGO_DIRECTION_LTR);
    return c;
  }();
  return context;
}

PangoFontDescription* Describe(const std::string& family, int weight, int stretch, FontStyle style,
                               float size) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
  pango_font_description_set_stretch(d, static_cast<PangoStretch>(std::clamp(stretch, 1, 9) - 1));
  pango_font_description_set_style(d, static_cast<PangoStyle>(style));
  pango_font_description_set_absolute_size(d, std::max(0.0f, size) * PANGO_SCALE);
  return d;
}

constexpr float kScale = PANGO_SCALE;

// Pango widths are ints of 1/1024 pixel.
int PangoWidth(float w) {
  double v = double(w) * PANGO_SCALE;
  return v >= INT_MAX ? INT_MAX : (v <= 0 ? 0 : static_cast<int>(v));
}

PangoLayout* PlainLayout(const TextMap& map) {
  PangoLayout* layout = pango_layout_new(Context());
  pango_layout_set_text(layout, map.utf8.data(), static_cast<int>(map.utf8.size()));
  return layout;
}

}  // namespace

bool HasFontFamily(const std::string& family) {
  PangoFontFamily** families = nullptr;
  int n = 0;
  pango_font_map_list_families(FontMap(), &families, &n);
  bool found = false;
  for (int i = 0; i < n && !found; ++i)
    found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
  g_free(families);
  return found;
}

FontFace MatchFont(const std::string& family, int weight, int stretch, FontStyle style,
                   FontMetrics* metrics) {
  const std::string name = HasFontFamily(family) ? family : "Arial";
  PangoFontDescription* d = Describe(name, weight, stretch, style, 10.0f);
  PangoFont* font = pango_font_map_load_font(FontMap(), Context(), d);
  pango_font_description_free(d);
  FontFace face;
  face.family = name;
  if (!font) return face;
  PangoFontDescription* actual = pango_font_describe(font);
  if (const char* f = pango_font_description_get_family(actual)) face.family = f;
  face.weight = pango_font_description_get_weight(actual);
  face.stretch = static_cast<int>(pango_font_description_get_stretch(actual)) + 1;
  face.style = static_cast<FontStyle>(pango_font_description_get_style(actual));
  pango_font_description_free(actual);
  if (metrics) {
    hb_face_t* hbFace = hb_font_get_face(pango_font_get_hb_font(font));
    const float upem = static_cast<float>(hb_face_get_upem(hbFace));
    hb_font_t* design = hb_font_create(hbFace);  // scaled in design units
    auto get = [&](hb_ot_metrics_tag_t tag) {
      hb_position_t v = 0;
      hb_ot_metrics_get_position_with_fallback(design, tag, &v);
      return static_cast<float>(v) / upem;
    };
    metrics->ascent = get(HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT);
    metrics->descent = get(HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT);
    metrics->capHeight = get(HB_OT_METRICS_TAG_CAP_HEIGHT);
    metrics->xHeight = get(HB_OT_METRICS_TAG_X_HEIGHT);
    hb_font_destroy(design);
  }
  g_object_unref(font);
  return face;
}

struct TextLayout::Impl {
  struct Line {
    PangoLayoutLine* line = nullptr;
    uint32_t start16 = 0, length16 = 0;
    float top = 0, height = 0, baseline = 0, width = 0, xOffset = 0;
    float clipRight = INFINITY;  // trimmed lines draw nothing right of this
  };

  TextMap map;
  TextFormat format;
  float maxWidth, maxHeight;
  PangoAttrList* attrs = pango_attr_list_new();
  bool uniform = false;
  float uniformHeight = 0, uniformBaseline = 0;
  PangoLayout* layout = nullptr;
  bool dirty = true;
  std::vector<Line> lines;
  std::vector<bool> stops;
  float paragraphOffset = 0;

  Impl(WideStringView text, const TextFormat& f, float w, float h)
      : map(text), format(f), maxWidth(w), maxHeight(h) {}
  ~Impl() {
    if (layout) g_object_unref(layout);
    pango_attr_list_unref(attrs);
  }

  void AddAttribute(PangoAttribute* a, uint32_t start, uint32_t length) {
    const uint32_t end =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t(start) + length, map.Length16()));
    a->start_index = map.Byte(std::min(start, map.Length16()));
    a->end_index = map.Byte(end);
    pango_attr_list_change(attrs, a);
    dirty = true;
  }

  void Ensure() {
    if (!dirty) return;
    dirty = false;
    if (layout) g_object_unref(layout);
    layout = PlainLayout(map);
    PangoFontDescription* d =
        Describe(format.family, format.weight, format.stretch, format.style, format.size);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_attributes(layout, attrs);
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    if (format.wrap) {
      pango_layout_set_width(layout, PangoWidth(maxWidth));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
      pango_layout_set_width(layout, -1);
    }

    lines.clear();
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
      Line l;
      l.line = pango_layout_iter_get_line_readonly(it);
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(it, nullptr, &logical);
      l.top = logical.y / kScale;
      l.height = logical.height / kScale;
      l.baseline = (pango_layout_iter_get_baseline(it) - logical.y) / kScale;
      l.width = logical.width / kScale;
      l.start16 = map.U16(l.line->start_index);
      lines.push_back(l);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);

    for (size_t i = 0; i < lines.size(); ++i) {
      uint32_t next = i + 1 < lines.size() ? lines[i + 1].start16 : map.Length16();
      lines[i].length16 = next - lines[i].start16;
      if (uniform) {
        lines[i].top = uniformHeight * static_cast<float>(i);
        lines[i].height = uniformHeight;
        lines[i].baseline = uniformBaseline;
      }
    }
    int n = 0;
    const PangoLogAttr* la = pango_layout_get_log_attrs_readonly(layout, &n);
    stops.assign(map.Length16() + 1, false);
    for (int k = 0; k < n && size_t(k) < map.u16OfCp.size(); ++k)
      if (la[k].is_cursor_position) stops[map.u16OfCp[k]] = true;
    stops.front() = stops.back() = true;

    const float factor = format.textAlignment == TextAlignment::Leading    ? 0.0f
                         : format.textAlignment == TextAlignment::Trailing ? 1.0f
                                                                           : 0.5f;
    for (Line& l : lines) {
      if (!format.wrap && format.trimCharacters && l.width > maxWidth) {
        l.xOffset = 0;
        l.clipRight = 0;
        for (uint32_t p = l.start16; p <= l.start16 + l.length16; ++p)
          if (stops[p]) {
            float x = RawX(l, p, false);
            if (x <= maxWidth) l.clipRight = std::max(l.clipRight, x);
          }
      } else {
        l.xOffset = (maxWidth - l.width) * factor;
      }
    }
    float total = lines.empty() ? 0 : lines.back().top + lines.back().height;
    const float vf = format.paragraphAlignment == ParagraphAlignment::Near  ? 0.0f
                     : format.paragraphAlignment == ParagraphAlignment::Far ? 1.0f
                                                                            : 0.5f;
    paragraphOffset = (maxHeight - total) * vf;
  }

  // x of a caret offset within its line, from the line's left edge.
  float RawX(const Line& l, uint32_t pos16, bool trailing) const {
    int x = 0;
    pango_layout_line_index_to_x(l.line, static_cast<int>(map.Byte(pos16)), trailing ? 1 : 0, &x);
    return x / kScale;
  }

  size_t LineOf(uint32_t pos16) const {
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (pos16 < lines[i + 1].start16) return i;
    return lines.empty() ? 0 : lines.size() - 1;
  }

  // The grapheme cluster [start, end) holding a unit.
  void Cluster(uint32_t pos, uint32_t* start, uint32_t* end) const {
    const uint32_t n = map.Length16();
    if (n == 0) {
      *start = *end = 0;
      return;
    }
    pos = std::min(pos, n - 1);
    uint32_t s = pos;
    while (s > 0 && !stops[s]) --s;
    uint32_t e = pos + 1;
    while (e < n && !stops[e]) ++e;
    *start = s;
    *end = e;
  }

  HitTestMetrics Box(uint32_t pos) const {
    HitTestMetrics m;
    if (lines.empty()) return m;
    uint32_t s, e;
    Cluster(pos, &s, &e);
    const Line& l = lines[LineOf(s)];
    m.textPosition = s;
    m.length = e - s;
    const float a = RawX(l, s, false), b = RawX(l, s, true);
    m.left = l.xOffset + std::min(a, b);
    m.width = std::fabs(b - a);
    m.top = paragraphOffset + l.top;
    m.height = l.height;
    return m;
  }
};

TextLayout::TextLayout(WideStringView text, const TextFormat& format, float maxWidth,
                       float maxHeight)
    : fImpl(std::make_unique<Impl>(text, format, maxWidth, maxHeight)) {}
TextLayout::~TextLayout() = default;

uint32_t TextLayout::Length() const { return fImpl->map.Length16(); }
float TextLayout::MaxWidth() const { return fImpl->maxWidth; }
float TextLayout::MaxHeight() const { return fImpl->maxHeight; }

void TextLayout::SetFontFamily(const std::string& family, uint32_t start, uint32_t length) {
  fImpl->AddAttribute(pango_attr_family_new(family.c_str()), start, length);
}
void TextLayout::SetFontWeight(int weight, uint32_t start, uint32_t length) {
  fImpl->AddAttribute(
      pango_attr_weight_new(static_cast<PangoWeight>(std::clamp(weight, 100, 1000))), start,
      length);
}
void TextLayout::SetFontStretch(int stretch, uint32_t start, uint32_t length) {
  fImpl->AddAttribute(
      pango_attr_stretch_new(static_cast<PangoStretch>(std::clamp(stretch, 1, 9) - 1)), start,
      length);
}
void TextLayout::SetFontStyle(FontStyle style, uint32_t start, uint32_t length) {
  fImpl->AddAttribute(pango_attr_style_new(static_cast<PangoStyle>(style)), start, length);
}
void TextLayout::SetFontSize(float size, uint32_t start, uint32_t length) {
  fImpl->AddAttribute(
      pango_attr_size_new_absolute(static_cast<int>(std::max(0.0f, size) * PANGO_SCALE)), start,
      length);
}

void TextLayout::SetUniformLineSpacing(float lineHeight, float baseline) {
  fImpl->uniform = true;
  fImpl->uniformHeight = lineHeight;
  fImpl->uniformBaseline = baseline;
  fImpl->dirty = true;
}

std::vector<LineMetrics> TextLayout::GetLineMetrics() {
  fImpl->Ensure();
  std::vector<LineMetrics> out;
  for (const auto& l : fImpl->lines) out.push_back(LineMetrics{l.length16, l.height, l.baseline});
  return out;
}

TextMetrics TextLayout::GetMetrics() {
  Impl& d = *fImpl;
  d.Ensure();
  TextMetrics m;
  m.lineCount = static_cast<uint32_t>(d.lines.size());
  if (d.lines.empty()) return m;
  m.left = INFINITY;
  for (const auto& l : d.lines) {
    m.left = std::min(m.left, l.xOffset);
    m.width = std::max(m.width, std::min(l.width, l.clipRight));
  }
  m.top = d.paragraphOffset;
  m.height = d.lines.back().top + d.lines.back().height;
  return m;
}

PointF TextLayout::HitTestTextPosition(uint32_t position, bool trailing, HitTestMetrics* metrics) {
  Impl& d = *fImpl;
  d.Ensure();
  HitTestMetrics m = d.Box(position);
  if (metrics) *metrics = m;
  if (d.map.Length16() == 0) {
    const float x = d.lines.empty() ? 0 : d.lines[0].xOffset;
    return PointF{x, d.paragraphOffset};
  }
  const auto& l = d.lines[d.LineOf(m.textPosition)];
  return PointF{l.xOffset + d.RawX(l, m.textPosition, trailing), m.top};
}

HitTestMetrics TextLayout::HitTestPoint(float x, float y, bool* isTrailingHit, bool* isInside) {
  Impl& d = *fImpl;
  d.Ensure();
  if (isTrailingHit) *isTrailingHit = false;
  if (isInside) *isInside = false;
  if (d.lines.empty() || d.map.Length16() == 0) return d.Box(0);
  const float ly = y - d.paragraphOffset;
  size_t i = 0;
  while (i + 1 < d.lines.size() && ly >= d.lines[i].top + d.lines[i].height) ++i;
  const auto& l = d.lines[i];
  int index = 0, trailing = 0;
  bool inX = pango_layout_line_x_to_index(
      l.line, static_cast<int>(std::lround((x - l.xOffset) * PANGO_SCALE)), &index, &trailing);
  uint32_t pos = d.map.U16(index);
  // A line's end may point at its break; keep to the line's own characters.
  if (l.length16 > 0) pos = std::clamp(pos, l.start16, l.start16 + l.length16 - 1);
  HitTestMetrics m = d.Box(pos);
  if (isTrailingHit) *isTrailingHit = trailing > 0;
  if (isInside) *isInside = inX && ly >= l.top && ly < l.top + l.height && ly >= 0;
  return m;
}

std::vector<HitTestMetrics> TextLayout::HitTestTextRange(uint32_t start, uint32_t length) {
  Impl& d = *fImpl;
  d.Ensure();
  std::vector<HitTestMetrics> out;
  const uint32_t n = d.map.Length16();
  const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(start) + length, n));
  if (start >= end) return out;
  for (const auto& l : d.lines) {
    const uint32_t s = std::max(start, l.start16), e = std::min(end, l.start16 + l.length16);
    if (s >= e) continue;
    const int lineEnd = l.line->start_index + l.line->length;
    const int sb = std::min<int>(static_cast<int>(d.map.Byte(s)), lineEnd);
    const int eb = std::min<int>(static_cast<int>(d.map.Byte(e)), lineEnd);
    int* ranges = nullptr;
    int count = 0;
    if (sb < eb) pango_layout_line_get_x_ranges(l.line, sb, eb, &ranges, &count);
    for (int k = 0; k < count; ++k) {
      HitTestMetrics m;
      m.textPosition = s;
      m.length = e - s;
      float x0 = std::max(0.0f, ranges[2 * k] / kScale),
            x1 = std::min(l.width, ranges[2 * k + 1] / kScale);
      m.left = l.xOffset + x0;
      m.width = std::max(0.0f, x1 - x0);
      m.top = d.paragraphOffset + l.top;
      m.height = l.height;
      out.push_back(m);
    }
    g_free(ranges);
    if (count == 0) {  // only white space or a break on this line: a zero-width box
      HitTestMetrics m;
      m.textPosition = s;
      m.length = e - s;
      m.left = l.xOffset + d.RawX(l, s, false);
      m.top = d.paragraphOffset + l.top;
      m.height = l.height;
      out.push_back(m);
    }
  }
  return out;
}

void TextLayout::Draw(cairo_t* cr, PointF origin) {
  Impl& d = *fImpl;
  d.Ensure();
  for (const auto& l : d.lines) {
    cairo_save(cr);
    if (std::isfinite(l.clipRight)) {
      cairo_rectangle(cr, origin.x + l.xOffset - 1e4, origin.y + d.paragraphOffset + l.top - 1e4,
                      1e4 + l.clipRight, 2e4 + l.height);
      cairo_clip(cr);
    }
    cairo_move_to(cr, origin.x + l.xOffset, origin.y + d.paragraphOffset + l.top + l.baseline);
    pango_cairo_show_layout_line(cr, l.line);
    cairo_restore(cr);
  }
}

std::vector<LineBreakpoint> AnalyzeLineBreakpoints(WideStringView text) {
  TextMap map(text);
  std::vector<LineBreakpoint> out(map.Length16());
  if (out.empty()) return out;
  PangoLayout* layout = PlainLayout(map);
  int n = 0;
  const PangoLogAttr* la = pango_layout_get_log_attrs_readonly(layout, &n);
  for (uint32_t i = 0; i < map.Length16(); ++i) {
    const uint32_t cp = map.cpOf16[i];
    const bool trailUnit = i > 0 && map.cpOf16[i - 1] == cp;
    const bool leadUnit = map.cpOf16[i + 1] == cp;
    if (cp + 1 >= static_cast<uint32_t>(n)) break;
    out[i].breakBefore = !trailUnit && la[cp].is_line_break;
    out[i].breakAfter = !leadUnit && la[cp + 1].is_line_break;
    out[i].isWhitespace = la[cp].is_white;
  }
  g_object_unref(layout);
  return out;
}

std::vector<ScriptRun> AnalyzeScripts(WideStringView text) {
  TextMap map(text);
  std::vector<ScriptRun> out;
  if (map.utf8.empty()) return out;
  PangoScriptIter* it = pango_script_iter_new(map.utf8.data(), static_cast<int>(map.utf8.size()));
  do {
    const char *start = nullptr, *end = nullptr;
    PangoScript script;
    pango_script_iter_get_range(it, &start, &end, &script);
    ScriptRun r;
    r.start = map.U16(static_cast<int>(start - map.utf8.data()));
    r.length = map.U16(static_cast<int>(end - map.utf8.data())) - r.start;
    const uint32_t code = g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(script));
    for (int s = 24; s >= 0; s -= 8) r.script += static_cast<char>((code >> s) & 0xFF);
    out.push_back(r);
  } while (pango_script_iter_next(it));
  pango_script_iter_free(it);
  return out;
}

std::vector<bool> CaretStops(WideStringView text) {
  TextMap map(text);
  std::vector<bool> stops(map.Length16() + 1, false);
  stops.front() = stops.back() = true;
  if (map.utf8.empty()) return stops;
  PangoLayout* layout = PlainLayout(map);
  int n = 0;
  const PangoLogAttr* la = pango_layout_get_log_attrs_readonly(layout, &n);
  for (int k = 0; k < n && size_t(k) < map.u16OfCp.size(); ++k)
    if (la[k].is_cursor_position) stops[map.u16OfCp[k]] = true;
  g_object_unref(layout);
  return stops;
}

}  // namespace gfx

#include "gfx/RenderTarget.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/TextLayout.h"

namespace gfx {
namespace {

cairo_matrix_t ToCairo(const Matrix3x2& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
  return c;
}

cairo_line_cap_t Cap(CapStyle c) {
  switch (c) {
    case CapStyle::Square: return CAIRO_LINE_CAP_SQUARE;
    case CapStyle::Round: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;  // a triangle cap has no cairo form; flat is nearest
  }
}

cairo_line_join_t Join(LineJoin j) {
  switch (j) {
    case LineJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    case LineJoin::Round: return CAIRO_LINE_JOIN_ROUND;
    default: return CAIRO_LINE_JOIN_MITER;
  }
}

// The fixed dash patterns, in stroke widths.
std::vector<double> PresetDashes(DashStyle s) {
  switch (s) {
    case DashStyle::Dash: return {2, 2};
    case DashStyle::Dot: return {0, 2};
    case DashStyle::DashDot: return {2, 2, 0, 2};
    case DashStyle::DashDotDot: return {2, 2, 0, 2, 0, 2};
    default: return {};
  }
}

// Cairo refuses a transform it cannot invert and then fails every later call on the same
// context; a degenerate transform must only make its own primitive draw nothing.
bool Invertible(const Matrix3x2& m) {
  const double det = double(m.m11) * m.m22 - double(m.m12) * m.m21;
  return std::isfinite(det) && det != 0 && std::isfinite(m.dx) && std::isfinite(m.dy);
}

}  // namespace

RenderTarget::RenderTarget(std::shared_ptr<Bitmap> bitmap, float dpi)
    : fBitmap(std::move(bitmap)), fCairo(cairo_create(fBitmap->Surface())), fDpi(dpi) {
  cairo_surface_set_device_scale(fBitmap->Surface(), dpi / 96.0, dpi / 96.0);
}

RenderTarget::~RenderTarget() {
  cairo_destroy(fCairo);
  cairo_surface_set_device_scale(fBitmap->Surface(), 1, 1);
}

std::unique_ptr<RenderTarget> RenderTarget::ForBitmap(std::shared_ptr<Bitmap> bitmap) {
  if (!bitmap) return nullptr;
  return std::unique_ptr<RenderTarget>(new RenderTarget(std::move(bitmap), 96.0f));
}

std::unique_ptr<RenderTarget> RenderTarget::ForWindow(uint32_t w, uint32_t h, float dpi) {
  if (!(dpi > 0)) return nullptr;
  auto bitmap = Bitmap::Create(w, h);
  if (!bitmap) return nullptr;
  return std::unique_ptr<RenderTarget>(new RenderTarget(std::move(bitmap), dpi));
}

SizeF RenderTarget::GetSize() const {
  return SizeF{fBitmap->Width() * 96.0f / fDpi, fBitmap->Height() * 96.0f / fDpi};
}

HRESULT RenderTarget::Resize(uint32_t w, uint32_t h) {
  auto bitmap = Bitmap::Create(w, h);
  if (!bitmap) return E_INVALIDARG;
  if (fLost) return D2DERR_RECREATE_TARGET;
  cairo_destroy(fCairo);
  cairo_surface_set_device_scale(fBitmap->Surface(), 1, 1);
  fBitmap = std::move(bitmap);
  cairo_surface_set_device_scale(fBitmap->Surface(), fDpi / 96.0, fDpi / 96.0);
  fCairo = cairo_create(fBitmap->Surface());
  fClipDepth = 0;
  return S_OK;
}

void RenderTarget::BeginDraw() {
  fDrawing = true;
  cairo_surface_mark_dirty(fBitmap->Surface());
}

HRESULT RenderTarget::EndDraw() {
  fDrawing = false;
  cairo_surface_flush(fBitmap->Surface());
  if (fLost) return D2DERR_RECREATE_TARGET;
  return cairo_status(fCairo) == CAIRO_STATUS_SUCCESS ? S_OK : E_FAIL;
}

bool RenderTarget::Prepare(const SolidColorBrush* brush) {
  cairo_new_path(fCairo);
  if (!Invertible(fTransform)) return false;
  cairo_matrix_t m = ToCairo(fTransform);
  cairo_set_matrix(fCairo, &m);
  cairo_set_operator(fCairo, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_DEFAULT);
  if (brush) {
    const ColorF& c = brush->color;
    cairo_set_source_rgba(fCairo, c.r, c.g, c.b, std::clamp(c.a * brush->opacity, 0.0f, 1.0f));
  }
  return true;
}

void RenderTarget::ApplyStroke(float width, const StrokeStyle* style) {
  cairo_set_line_width(fCairo, width);
  StrokeStyleProperties p;
  std::vector<double> dashes;
  if (style) {
    p = style->Properties();
    if (p.dashStyle == DashStyle::Custom)
      for (float d : style->Dashes()) dashes.push_back(d);
    else
      dashes = PresetDashes(p.dashStyle);
  }
  cairo_set_line_cap(fCairo, Cap(p.startCap));
  cairo_set_line_join(fCairo, Join(p.lineJoin));
  // Here the limit is a ratio to half the width; cairo's is a ratio to the whole width.
  cairo_set_miter_limit(fCairo, std::max(1.0f, p.miterLimit) / 2.0);
  // Dashes and the offset count in stroke widths here, in user units in cairo.
  double sum = 0;
  for (double& d : dashes) {
    d *= width;
    sum += d;
  }
  if (dashes.empty() || !(sum > 0))
    cairo_set_dash(fCairo, nullptr, 0, 0);
  else
    cairo_set_dash(fCairo, dashes.data(), static_cast<int>(dashes.size()), p.dashOffset * width);
}

void RenderTarget::Clear(const ColorF* color) {
  if (!Usable()) return;
  cairo_new_path(fCairo);
  cairo_identity_matrix(fCairo);
  cairo_set_operator(fCairo, CAIRO_OPERATOR_SOURCE);
  if (color)
    cairo_set_source_rgba(fCairo, color->r, color->g, color->b, color->a);
  else
    cairo_set_source_rgba(fCairo, 0, 0, 0, 0);
  cairo_paint(fCairo);
}

void RenderTarget::FillRectangle(const RectF& r, const SolidColorBrush& brush) {
  if (!Usable() || !Prepare(&brush)) return;
  cairo_rectangle(fCairo, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(fCairo);
}

void RenderTarget::DrawRectangle(const RectF& r, const SolidColorBrush& brush, float width,
                                 const StrokeStyle* style) {
  if (!Usable() || !Prepare(&brush)) return;
  ApplyStroke(width, style);
  cairo_rectangle(fCairo, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_stroke(fCairo);
}

void RenderTarget::FillGeometry(const Geometry& g, const SolidColorBrush& brush) {
  if (!Usable() || !Prepare(&brush)) return;
  g.AppendTo(fCairo, Matrix3x2{});
  cairo_set_fill_rule(fCairo, g.GetFillMode() == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                                   : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(fCairo);
}

void RenderTarget::DrawGeometry(const Geometry& g, const SolidColorBrush& brush, float width,
                                const StrokeStyle* style) {
  if (!Usable() || !Prepare(&brush)) return;
  ApplyStroke(width, style);
  g.AppendTo(fCairo, Matrix3x2{});
  cairo_stroke(fCairo);
}

void RenderTarget::DrawBitmap(const Bitmap& bitmap, const RectF& dst, float opacity,
                              const RectF& src) {
  if (!Usable()) return;
  const double dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  const double sw = src.right - src.left, sh = src.bottom - src.top;
  if (dw == 0 || dh == 0 || !(sw > 0) || !(sh > 0)) return;
  if (!std::isfinite(dst.left) || !std::isfinite(dst.top) || !std::isfinite(dw) ||
      !std::isfinite(dh) || !std::isfinite(src.left) || !std::isfinite(src.top))
    return;
  if (!Prepare(nullptr)) return;
  cairo_save(fCairo);
  cairo_rectangle(fCairo, dst.left, dst.top, dw, dh);
  cairo_clip(fCairo);
  cairo_translate(fCairo, dst.left, dst.top);
  cairo_scale(fCairo, dw / sw, dh / sh);
  cairo_translate(fCairo, -src.left, -src.top);
  cairo_surface_flush(bitmap.Surface());
  cairo_set_source_surface(fCairo, bitmap.Surface(), 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(fCairo);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(fCairo, std::clamp(opacity, 0.0f, 1.0f));
  cairo_restore(fCairo);
}

void RenderTarget::DrawTextLayout(TextLayout& layout, PointF origin, const SolidColorBrush& brush,
                                  DrawTextOptions options) {
  if (!Usable() || !Prepare(&brush)) return;
  cairo_save(fCairo);
  if (options == DrawTextOptions::Clip) {
    cairo_rectangle(fCairo, origin.x, origin.y, std::max(0.0f, layout.MaxWidth()),
                    std::max(0.0f, layout.MaxHeight()));
    cairo_clip(fCairo);
  }
  layout.Draw(fCairo, origin);
  cairo_restore(fCairo);
}

void RenderTarget::PushAxisAlignedClip(const RectF& r) {
  cairo_new_path(fCairo);
  PointF c[4] = {fTransform.Apply({r.left, r.top}), fTransform.Apply({r.right, r.top}),
                 fTransform.Apply({r.left, r.bottom}), fTransform.Apply({r.right, r.bottom})};
  float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
  for (PointF p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  cairo_save(fCairo);
  cairo_identity_matrix(fCairo);
  cairo_rectangle(fCairo, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(fCairo);
  ++fClipDepth;
}

void RenderTarget::PopAxisAlignedClip() {
  if (fClipDepth == 0) return;
  cairo_restore(fCairo);
  --fClipDepth;
}

void RenderTarget::PushLayer(const RectF& bounds, const Geometry* mask) {
  const bool drawable = Prepare(nullptr);
  cairo_save(fCairo);
  if (!drawable) {  // nothing shows through a degenerate layer
    cairo_identity_matrix(fCairo);
    cairo_rectangle(fCairo, 0, 0, 0, 0);
    cairo_clip(fCairo);
    ++fClipDepth;
    return;
  }
  cairo_rectangle(fCairo, bounds.left, bounds.top, bounds.right - bounds.left,
                  bounds.bottom - bounds.top);
  cairo_clip(fCairo);
  if (mask) {
    mask->AppendTo(fCairo, Matrix3x2{});
    cairo_set_fill_rule(fCairo, mask->GetFillMode() == FillMode::Winding
                                    ? CAIRO_FILL_RULE_WINDING
                                    : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(fCairo);
  }
  ++fClipDepth;
}

void RenderTarget::PopLayer() { PopAxisAlignedClip(); }

}  // namespace gfx

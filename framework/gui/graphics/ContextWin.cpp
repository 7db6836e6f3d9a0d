#include "gui/graphics/ContextWin.h"

#include <algorithm>
#include <cmath>

#include "core/util/ErrorHelpers.h"
#include "gfx/Bitmap.h"
#include "gfx/TextLayout.h"

namespace CG {

namespace {

int gFactoryCount = 0;  // GUI thread only

gfx::CapStyle CapFor(int cap) {
  // This interface numbers round 1 and square 2; the target's library the other way round.
  switch (cap) {
    case 1: return gfx::CapStyle::Round;
    case 2: return gfx::CapStyle::Square;
    default: return gfx::CapStyle::Flat;
  }
}

gfx::LineJoin JoinFor(int join) {
  switch (join) {
    case 1: return gfx::LineJoin::Round;
    case 2: return gfx::LineJoin::Bevel;
    default: return gfx::LineJoin::Miter;
  }
}

gfx::RectF Normalised(const Rect& r) { return gfx::RectF{r.MinX(), r.MinY(), r.MaxX(), r.MaxY()}; }

gfx::Matrix3x2 ToMatrix(const AffineTransform& t) {
  return gfx::Matrix3x2{t.a, t.b, t.c, t.d, t.tx, t.ty};
}

}  // namespace

void AcquireGraphicsFactories() { ++gFactoryCount; }
void ReleaseGraphicsFactories() {
  if (--gFactoryCount < 0) gFactoryCount = 0;
}
int GraphicsFactoriesCount() { return gFactoryCount; }

// ---- Pixels ---------------------------------------------------------------------------

Pixels::Pixels(BitmapContext* context, uint32_t* data, int32_t width, int32_t height)
    : fContext(context), fData(data), fWidth(width), fHeight(height), fLocked(true) {}

Pixels::Pixels(Pixels&& o) noexcept
    : fContext(o.fContext),
      fData(o.fData),
      fWidth(o.fWidth),
      fHeight(o.fHeight),
      fLocked(o.fLocked) {
  o.fLocked = false;
}

Pixels::~Pixels() {
  if (fLocked && fContext) fContext->UnlockPixels();
}

std::shared_ptr<BitmapContext> BitmapContext::Create(uint32_t width, uint32_t height) {
  return std::make_shared<ContextWin>(width, height);
}

// ---- construction ---------------------------------------------------------------------

ContextWin::ContextWin(std::shared_ptr<gfx::RenderTarget> target) : fTarget(std::move(target)) {
  ThrowIfNull(fTarget.get());
  InitState();
}

ContextWin::ContextWin(uint32_t width, uint32_t height) {
  fOwnBitmap = gfx::Bitmap::Create(width, height);
  ThrowIfOSError(fOwnBitmap ? 0 : gfx::E_INVALIDARG);
  fTarget = gfx::RenderTarget::ForBitmap(fOwnBitmap);
  ThrowIfOSError(fTarget ? 0 : gfx::E_FAIL);
  fTarget->BeginDraw();
  InitState();
  ClearRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
}

ContextWin::~ContextWin() = default;

void ContextWin::InitState() {
  fStates.reserve(48);
  fStates.emplace_back();
  const gfx::ColorF black{0, 0, 0, 1};
  fFillBrush = fStrokeBrush = fTextBrush = gfx::SolidColorBrush{black, 1.0f};
  ResetToTargetSize();
}

void ContextWin::ResetToTargetSize() {
  gfx::SizeF size = fTarget->GetSize();
  fWidth = static_cast<int32_t>(size.width);
  fHeight = static_cast<int32_t>(size.height);
  Top().ctm = AffineTransform();
  TranslateCTM(0, static_cast<float>(fHeight));
  ScaleCTM(1, -1);
}

// ---- state ----------------------------------------------------------------------------

void ContextWin::SaveState() {
  GraphicsState copy = Top();
  copy.clipDepth = static_cast<uint32_t>(fClips.size());
  fStates.push_back(std::move(copy));
}

void ContextWin::RestoreState() {
  ResumeDrawing();
  if (fStates.size() < 2) return;
  uint32_t depth = fStates.back().clipDepth;
  fStates.pop_back();
  fFillBrushDirty = fStrokeBrushDirty = true;
  while (fClips.size() > depth) {
    ClipEntry& e = fClips.back();
    if (e.axisAligned) {
      fTarget->PopAxisAlignedClip();
    } else {
      fTarget->PopLayer();
      fLayerPool.push_back(std::move(e.layer));
    }
    fClips.pop_back();
  }
}

void ContextWin::SetLineWidth(float width) {
  GraphicsState& s = Top();
  if (width == s.lineWidth) return;
  s.lineWidth = width;
  if (s.stroke.dashStyle == gfx::DashStyle::Custom) s.strokeStyleDirty = true;
}

void ContextWin::SetLineCap(int cap) {
  GraphicsState& s = Top();
  s.stroke.startCap = s.stroke.endCap = s.stroke.dashCap = CapFor(cap);
  s.strokeStyleDirty = true;
}

void ContextWin::SetLineJoin(int join) {
  Top().stroke.lineJoin = JoinFor(join);
  Top().strokeStyleDirty = true;
}

void ContextWin::SetMiterLimit(float limit) {
  Top().stroke.miterLimit = limit;
  Top().strokeStyleDirty = true;
}

void ContextWin::SetLineDash(float phase, const float* lengths, int count) {
  GraphicsState& s = Top();
  if (!lengths) {
    s.stroke.dashStyle = gfx::DashStyle::Solid;
    s.dashes.clear();
  } else {
    s.stroke.dashStyle = gfx::DashStyle::Custom;
    s.dashes.assign(lengths, lengths + std::max(count, 0));
  }
  s.stroke.dashOffset = phase;
  s.strokeStyleDirty = true;
}

void ContextWin::SetAlpha(float alpha) {
  Top().alpha = alpha;
  fFillBrushDirty = fStrokeBrushDirty = true;
}

void ContextWin::SetFillColor(float r, float g, float b, float a) {
  Top().fillColor = Color{r, g, b, a};
  fFillBrushDirty = true;
}

void ContextWin::SetStrokeColor(float r, float g, float b, float a) {
  Top().strokeColor = Color{r, g, b, a};
  fStrokeBrushDirty = true;
}

void ContextWin::UpdateFillBrush() {
  if (!fFillBrushDirty) return;
  const Color& c = Top().fillColor;
  fFillBrush = gfx::SolidColorBrush{gfx::ColorF{c.red, c.green, c.blue, c.alpha}, Top().alpha};
  fFillBrushDirty = false;
}

void ContextWin::UpdateStrokeBrush() {
  if (!fStrokeBrushDirty) return;
  const Color& c = Top().strokeColor;
  fStrokeBrush = gfx::SolidColorBrush{gfx::ColorF{c.red, c.green, c.blue, c.alpha}, Top().alpha};
  fStrokeBrushDirty = false;
}

const gfx::StrokeStyle* ContextWin::UpdateStrokeStyle() {
  GraphicsState& s = Top();
  if (s.strokeStyleDirty) {
    // The target counts dashes in stroke widths; this interface in user units.
    gfx::StrokeStyleProperties p = s.stroke;
    p.dashOffset = s.stroke.dashOffset / s.lineWidth;
    std::vector<float> dashes;
    for (float d : s.dashes) dashes.push_back(d / s.lineWidth);
    auto style = gfx::StrokeStyle::Create(p, dashes.empty() ? nullptr : dashes.data(),
                                          static_cast<int>(dashes.size()));
    if (style) {  // on failure the old style stays and the next stroke tries again
      s.strokeStyle = std::move(style);
      s.strokeStyleDirty = false;
    }
  }
  return s.strokeStyle.get();
}

std::shared_ptr<gfx::StrokeStyle> ContextWin::CurrentStrokeStyle() {
  UpdateStrokeStyle();
  return Top().strokeStyle;
}

// ---- painting -------------------------------------------------------------------------

gfx::RectF ContextWin::DeviceBox(const Rect& r) const {
  return Normalised(Top().ctm.ApplyToRect(r));
}

void ContextWin::FillPath() {
  ResumeDrawing();
  if (auto g = fPath.IsEmpty() ? nullptr : fPath.GetGeometry()) {
    UpdateFillBrush();
    fTarget->FillGeometry(*g, fFillBrush);
  }
  fPath.Reset();
}

void ContextWin::StrokePath() {
  ResumeDrawing();
  if (auto g = fPath.IsEmpty() ? nullptr : fPath.GetGeometry()) {
    UpdateStrokeBrush();
    fTarget->DrawGeometry(*g, fStrokeBrush, Top().lineWidth, UpdateStrokeStyle());
  }
  fPath.Reset();
}

void ContextWin::FillAndStrokePath() {
  if (fPath.IsEmpty()) return;
  ResumeDrawing();
  if (auto g = fPath.GetGeometry()) {
    UpdateFillBrush();
    fTarget->FillGeometry(*g, fFillBrush);
    UpdateStrokeBrush();
    fTarget->DrawGeometry(*g, fStrokeBrush, Top().lineWidth, UpdateStrokeStyle());
  }
  fPath.Reset();
}

void ContextWin::DrawRects(const Rect* rects, int count, bool fill, float width) {
  ResumeDrawing();
  const gfx::Matrix3x2 saved = fTarget->GetTransform();
  fTarget->SetTransform(ToMatrix(Top().ctm));
  if (fill)
    UpdateFillBrush();
  else
    UpdateStrokeBrush();
  const gfx::StrokeStyle* style = fill ? nullptr : UpdateStrokeStyle();
  for (int i = 0; rects && i < count; ++i) {
    if (fill)
      fTarget->FillRectangle(Normalised(rects[i]), fFillBrush);
    else
      fTarget->DrawRectangle(Normalised(rects[i]), fStrokeBrush, width, style);
  }
  fTarget->SetTransform(saved);
  fPath.Reset();
}

void ContextWin::FillRects(const Rect* rects, int count) { DrawRects(rects, count, true, 0); }

void ContextWin::StrokeRectWithWidth(const Rect& r, float width) { DrawRects(&r, 1, false, width); }

void ContextWin::ClearRect(const Rect& r) {
  ResumeDrawing();
  fTarget->PushAxisAlignedClip(DeviceBox(r));
  fTarget->Clear(nullptr);
  fTarget->PopAxisAlignedClip();
}

void ContextWin::ClipToRect(const Rect& r) {
  ResumeDrawing();
  fTarget->PushAxisAlignedClip(DeviceBox(r));
  fClips.push_back(ClipEntry{true, nullptr});
}

void ContextWin::ClipToRects(const Rect* rects, int count) {
  for (int i = 0; rects && i < count; ++i) ClipToRect(rects[i]);
}

void ContextWin::ClipToPath() {
  ResumeDrawing();
  std::shared_ptr<Layer> layer;
  if (!fLayerPool.empty()) {
    layer = std::move(fLayerPool.back());
    fLayerPool.pop_back();
  } else {
    layer = std::make_shared<Layer>();
  }
  fClips.push_back(ClipEntry{false, layer});
  auto geometry = fPath.IsEmpty() ? nullptr : fPath.GetGeometry();
  // No geometry: a zero content rectangle, so everything is clipped away.
  gfx::RectF bounds = geometry ? gfx::RectF{0, 0, float(fWidth), float(fHeight)} : gfx::RectF{};
  fTarget->PushLayer(bounds, geometry.get());
  fPath.Reset();
}

void ContextWin::DrawBitmapUpright(const gfx::Bitmap& bitmap, const Rect& userRect, float w,
                                   float h) {
  fTarget->DrawBitmap(bitmap, DeviceBox(userRect), Top().alpha, gfx::RectF{0, 0, w, h});
}

void ContextWin::DrawImage(const Rect& r, const Image& image, bool cache) {
  if (image.IsEmpty()) return;
  ResumeDrawing();
  const auto* win = dynamic_cast<const ImageWin*>(&image);
  if (!win) return;
  std::shared_ptr<const gfx::Bitmap> bitmap;
  float w, h;
  auto it = fBitmapCache.find(win->Identity());
  if (it != fBitmapCache.end()) {
    bitmap = it->second.bitmap;
    w = it->second.width;
    h = it->second.height;
  } else {
    bitmap = win->Source();
    if (!bitmap) return;
    w = static_cast<float>(bitmap->Width());
    h = static_cast<float>(bitmap->Height());
    if (cache) fBitmapCache.emplace(win->Identity(), CachedBitmap{bitmap, w, h});
  }
  DrawBitmapUpright(*bitmap, r, w, h);
}

void ContextWin::DrawPixelBuffer(const Point& at, const PixelBuffer& buffer) {
  if (!buffer.pixels || !(buffer.width >= 1) || !(buffer.height >= 1)) return;
  ResumeDrawing();
  const auto w = static_cast<uint32_t>(buffer.width), h = static_cast<uint32_t>(buffer.height);
  auto bitmap = gfx::Bitmap::Create(w, h);
  if (!bitmap) return;
  // The buffer's alpha is ignored: every pixel counts as opaque.
  uint32_t* out = bitmap->Lock();
  for (size_t i = 0; i < size_t(w) * h; ++i) out[i] = buffer.pixels[i] | 0xFF000000u;
  bitmap->Unlock();
  DrawBitmapUpright(*bitmap, Rect(at.x, at.y, float(w), float(h)), float(w), float(h));
}

void ContextWin::DrawTextLayout(gfx::TextLayout& layout, const Point& point, const Color& color) {
  ResumeDrawing();
  // The state alpha dims text as it dims fills, so disabled labels fade with their panes.
  fTextBrush = gfx::SolidColorBrush{gfx::ColorF{color.red, color.green, color.blue, color.alpha},
                                    Top().alpha};
  const gfx::Matrix3x2 saved = fTarget->GetTransform();
  AffineTransform t = Top().ctm;
  t.Translate(0, point.y);
  t.Scale(1, -1);
  fTarget->SetTransform(ToMatrix(t));
  fTarget->DrawTextLayout(layout, gfx::PointF{point.x, 0}, fTextBrush, gfx::DrawTextOptions::Clip);
  fTarget->SetTransform(saved);
}

// ---- pixels ---------------------------------------------------------------------------

Pixels ContextWin::LockPixels() {
  ThrowIfNull(fOwnBitmap.get());  // window contexts have no pixels of their own
  if (fLockCount == 0) fTarget->EndDraw();
  ++fLockCount;
  return Pixels(this, fOwnBitmap->Lock(), static_cast<int32_t>(fOwnBitmap->Width()),
                static_cast<int32_t>(fOwnBitmap->Height()));
}

void ContextWin::UnlockPixels() {
  if (fLockCount <= 0) return;
  if (--fLockCount == 0) {
    fOwnBitmap->Unlock();
    fSuspended = true;
  }
}

void ContextWin::ResumeDrawing() {
  if (!fSuspended) return;
  fSuspended = false;
  // The target draws straight into the bitmap, so what was written through the pixels is
  // already its content.
  fTarget->BeginDraw();
}

std::shared_ptr<Image> ContextWin::CreateImage() {
  ThrowIfNull(fOwnBitmap.get());
  if (!fSuspended) fTarget->EndDraw();
  auto copy = fOwnBitmap->Copy();
  ThrowIfOSError(copy ? 0 : gfx::E_FAIL);
  fTarget->BeginDraw();
  fSuspended = false;
  return std::make_shared<ImageWin>(std::move(copy));
}

Rect ContextWin::GetPathBoundingBox() { return fPath.GetBoundingBox(); }

}  // namespace CG

#pragma once
// A render target: draws into a bitmap (96 DPI) or into a window's pixels (any DPI). User
// space is device-independent pixels (1/96 inch) mapped through the target's transform, y
// downwards; pixels are premultiplied BGRA. Clips and layers nest; each Push has its Pop.
#include <memory>

#include "gfx/Bitmap.h"
#include "gfx/Geometry.h"
#include "gfx/StrokeStyle.h"
#include "gfx/Types.h"

namespace gfx {

class TextLayout;

class RenderTarget {
 public:
  static std::unique_ptr<RenderTarget> ForBitmap(std::shared_ptr<Bitmap> bitmap);
  // A window's target of the given size in pixels; null for a size of 0.
  static std::unique_ptr<RenderTarget> ForWindow(uint32_t pixelWidth, uint32_t pixelHeight,
                                                 float dpi);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SizeF GetSize() const;  // in DIPs
  float GetDpi() const { return fDpi; }
  // Window targets: new pixel size; the content starts transparent.
  HRESULT Resize(uint32_t pixelWidth, uint32_t pixelHeight);
  const std::shared_ptr<Bitmap>& GetBitmap() const { return fBitmap; }

  void BeginDraw();
  // Finishes drawing; D2DERR_RECREATE_TARGET after the target was lost.
  HRESULT EndDraw();
  bool IsDrawing() const { return fDrawing; }
  // Tests: the device goes away; drawing does nothing and EndDraw reports it.
  void SimulateLoss() { fLost = true; }

  void SetTransform(const Matrix3x2& m) { fTransform = m; }
  Matrix3x2 GetTransform() const { return fTransform; }

  // Sets every pixel inside the clips to the colour (transparent black when null),
  // whatever the transform.
  void Clear(const ColorF* color);
  void FillRectangle(const RectF& r, const SolidColorBrush& brush);
  void DrawRectangle(const RectF& r, const SolidColorBrush& brush, float width,
                     const StrokeStyle* style);
  void FillGeometry(const Geometry& g, const SolidColorBrush& brush);
  void DrawGeometry(const Geometry& g, const SolidColorBrush& brush, float width,
                    const StrokeStyle* style);
  // The source rectangle of the bitmap (pixels) into the destination (user space), with
  // linear filtering.
  void DrawBitmap(const Bitmap& bitmap, const RectF& destination, float opacity,
                  const RectF& source);

  // The layout's top-left at `origin`, in the brush's colour. With Clip nothing is drawn
  // outside the layout box (origin, max width x max height).
  void DrawTextLayout(TextLayout& layout, PointF origin, const SolidColorBrush& brush,
                      DrawTextOptions options = DrawTextOptions::None);

  // The clip rectangle is mapped through the transform and its bounds taken.
  void PushAxisAlignedClip(const RectF& r);
  void PopAxisAlignedClip();
  // Clips to the content bounds and, when given, to the inside of the mask geometry (in
  // the transform's space).
  void PushLayer(const RectF& contentBounds, const Geometry* mask);
  void PopLayer();
  int ClipDepth() const { return fClipDepth; }

 private:
  RenderTarget(std::shared_ptr<Bitmap> bitmap, float dpi);
  // False when the transform cannot be used (not invertible): the primitive draws nothing.
  bool Prepare(const SolidColorBrush* brush);
  void ApplyStroke(float width, const StrokeStyle* style);
  bool Usable() const { return !fLost; }

  std::shared_ptr<Bitmap> fBitmap;
  struct _cairo* fCairo = nullptr;
  float fDpi = 96.0f;
  Matrix3x2 fTransform;
  bool fDrawing = false;
  bool fLost = false;
  int fClipDepth = 0;
};

}  // namespace gfx

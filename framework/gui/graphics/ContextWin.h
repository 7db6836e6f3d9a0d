#pragma once
// The drawing context on a graphics render target: a window's target (owned with the
// window) or a bitmap of its own. The current path is kept in device space, each point
// mapped through the CTM as it is added, so a stroked path's width is in device units while
// rectangles are drawn under the CTM and their stroke width scales with it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "gfx/RenderTarget.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/graphics/Path.h"

namespace CG {

class ContextWin : public BitmapContext {
 public:
  // On a window's render target (the context shares it with its owner).
  explicit ContextWin(std::shared_ptr<gfx::RenderTarget> target);
  // On a width x height bitmap of its own; see BitmapContext::Create.
  ContextWin(uint32_t width, uint32_t height);
  ~ContextWin() override;

  bool IsSameContext(const Context& other) const override { return &other == this; }
  void SaveState() override;
  void RestoreState() override;
  void ScaleCTM(float sx, float sy) override { Top().ctm.Scale(sx, sy); }
  void TranslateCTM(float dx, float dy) override { Top().ctm.Translate(dx, dy); }
  void RotateCTM(float angle) override { Top().ctm.Rotate(angle); }
  void ConcatCTM(const AffineTransform& t) override { Top().ctm.ConcatInPlace(t); }
  AffineTransform GetCTM() const override { return Top().ctm; }
  void SetLineWidth(float width) override;
  void SetLineCap(int cap) override;
  void SetLineJoin(int join) override;
  void SetMiterLimit(float limit) override;
  void SetLineDash(float phase, const float* lengths, int count) override;
  void Reserved14() override {}
  void SetAlpha(float alpha) override;

  void BeginPath() override { fPath.Reset(); }
  void MoveToPoint(float x, float y) override { fPath.MoveToPoint(Top().ctm, x, y); }
  void AddLineToPoint(float x, float y) override { fPath.AddLineToPoint(Top().ctm, x, y); }
  void AddCurveToPoint(float c1x, float c1y, float c2x, float c2y, float x, float y) override {
    fPath.AddCurveToPoint(Top().ctm, c1x, c1y, c2x, c2y, x, y);
  }
  void AddQuadCurveToPoint(float cx, float cy, float x, float y) override {
    fPath.AddQuadCurveToPoint(Top().ctm, cx, cy, x, y);
  }
  void ClosePath() override { fPath.CloseSubpath(); }
  void AddRect(const Rect& r) override { fPath.AddRect(Top().ctm, r); }
  void AddRects(const Rect* rects, int count) override { fPath.AddRects(Top().ctm, rects, count); }
  void AddLines(const Point* points, int count) override {
    fPath.AddLines(Top().ctm, points, count);
  }
  void AddArc(float cx, float cy, float radius, float startAngle, float endAngle,
              int clockwise) override {
    fPath.AddArc(Top().ctm, cx, cy, radius, startAngle, endAngle, clockwise);
  }
  void AddEllipticArc(float cx, float cy, float rx, float ry, float startAngle, float endAngle,
                      int clockwise) override {
    fPath.AddEllipticArc(Top().ctm, cx, cy, rx, ry, startAngle, endAngle, clockwise);
  }
  void Reserved27(float, float, float, float, float) override {}
  void AddCircle(float cx, float cy, float radius, int direction) override {
    fPath.AddCircle(Top().ctm, cx, cy, radius, direction);
  }
  void AddEllipse(float cx, float cy, float rx, float ry, int direction) override {
    fPath.AddEllipse(Top().ctm, cx, cy, rx, ry, direction);
  }
  void AddPath(const Path& path) override { fPath.AddPath(Top().ctm, path); }
  void SetPath(const Path& path) override {
    BeginPath();
    AddPath(path);
  }
  bool IsPathEmpty() const override { return fPath.IsEmpty(); }

  void FillPath() override;
  void StrokePath() override;
  void FillAndStrokePath() override;
  void FillRect(const Rect& r) override { FillRects(&r, 1); }
  void FillRects(const Rect* rects, int count) override;
  void StrokeRect(const Rect& r) override { StrokeRectWithWidth(r, Top().lineWidth); }
  void StrokeRectWithWidth(const Rect& r, float width) override;
  void ClearRect(const Rect& r) override;

  void ClipToPath() override;
  void ClipToRect(const Rect& r) override;
  void ClipToRects(const Rect* rects, int count) override;
  void ResumeDrawing() override;

  void SetGrayFillColor(float gray, float alpha) override { SetFillColor(gray, gray, gray, alpha); }
  void SetGrayStrokeColor(float gray, float alpha) override {
    SetStrokeColor(gray, gray, gray, alpha);
  }
  void SetRGBFillColor(float r, float g, float b, float a) override { SetFillColor(r, g, b, a); }
  void SetFillColor(float r, float g, float b, float a) override;
  void SetRGBStrokeColor(float r, float g, float b, float a) override {
    SetStrokeColor(r, g, b, a);
  }
  void SetStrokeColor(float r, float g, float b, float a) override;
  void Reserved51() override {}
  void Reserved52() override {}

  void DrawImage(const Rect& r, const Image& image, bool cache) override;
  void DrawPixelBuffer(const Point& at, const PixelBuffer& buffer) override;

  using Context::SetStatePoint;
  void SetStatePoint(float x, float y) override { Top().statePoint = Point(x, y); }
  Point GetStatePoint() const override { return Top().statePoint; }
  void Reserved58() override {}
  void SetStateFlag(bool flag) override { Top().stateFlag = flag; }
  void Reserved60() override {}

  Pixels LockPixels() override;
  std::shared_ptr<Image> CreateImage() override;
  void UnlockPixels() override;
  virtual void* GetNativeHandle() { return nullptr; }
  // In device units; all zero for an empty path.
  virtual Rect GetPathBoundingBox();
  virtual void SetFillColor(const Color& c) { SetFillColor(c.red, c.green, c.blue, c.alpha); }
  virtual void SetStrokeColor(const Color& c) { SetStrokeColor(c.red, c.green, c.blue, c.alpha); }

  // Draws a text layout with its top edge at point.y and its left edge at point.x, upright
  // in the y-up space, in the colour dimmed by the state alpha, clipped to the layout's box.
  void DrawTextLayout(gfx::TextLayout& layout, const Point& point, const Color& color);

  // Re-reads the target size and puts back the default y-up transform.
  void ResetToTargetSize();
  gfx::RenderTarget& Target() { return *fTarget; }

  // Inspection for tests.
  std::shared_ptr<gfx::StrokeStyle> CurrentStrokeStyle();
  size_t LayerPoolSize() const { return fLayerPool.size(); }
  size_t ClipStackSize() const { return fClips.size(); }
  size_t CachedBitmapCount() const { return fBitmapCache.size(); }
  size_t StateDepth() const { return fStates.size(); }
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }

 private:
  struct Layer {};  // a layer object of the target, pooled between path clips
  struct ClipEntry {
    bool axisAligned;
    std::shared_ptr<Layer> layer;
  };
  static gfx::StrokeStyleProperties DefaultStroke() {
    gfx::StrokeStyleProperties p;
    p.miterLimit = 1.0f;  // not the library's usual 10
    return p;
  }
  struct GraphicsState {
    uint32_t clipDepth = 0;
    gfx::StrokeStyleProperties stroke = DefaultStroke();
    std::vector<float> dashes;
    std::shared_ptr<gfx::StrokeStyle> strokeStyle;
    bool strokeStyleDirty = true;
    Color strokeColor;
    float lineWidth = 1.0f;
    Color fillColor;
    AffineTransform ctm;
    Point statePoint;
    float alpha = 1.0f;
    bool stateFlag = true;
  };
  struct CachedBitmap {
    std::shared_ptr<const gfx::Bitmap> bitmap;
    float width;
    float height;
  };

  GraphicsState& Top() { return fStates.back(); }
  const GraphicsState& Top() const { return fStates.back(); }
  void InitState();
  void UpdateFillBrush();
  void UpdateStrokeBrush();
  const gfx::StrokeStyle* UpdateStrokeStyle();
  gfx::RectF DeviceBox(const Rect& r) const;
  void DrawRects(const Rect* rects, int count, bool fill, float width);
  void DrawBitmapUpright(const gfx::Bitmap& bitmap, const Rect& userRect, float w, float h);

  std::shared_ptr<gfx::RenderTarget> fTarget;
  std::vector<ClipEntry> fClips;
  std::vector<std::shared_ptr<Layer>> fLayerPool;
  std::vector<GraphicsState> fStates;
  gfx::SolidColorBrush fStrokeBrush;
  gfx::SolidColorBrush fFillBrush;
  gfx::SolidColorBrush fTextBrush;
  bool fStrokeBrushDirty = true;
  bool fFillBrushDirty = true;
  Path fPath;
  std::map<uint64_t, CachedBitmap> fBitmapCache;
  bool fSuspended = false;
  std::shared_ptr<gfx::Bitmap> fOwnBitmap;  // bitmap contexts only
  bool fLocked = false;
  int32_t fLockCount = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
};

// The graphics factories live while anyone holds them; the window bridge does, for its life.
void AcquireGraphicsFactories();
void ReleaseGraphicsFactories();
int GraphicsFactoriesCount();

class WinGraphicsClient {
 public:
  WinGraphicsClient() { AcquireGraphicsFactories(); }
  ~WinGraphicsClient() { ReleaseGraphicsFactories(); }
  WinGraphicsClient(const WinGraphicsClient&) = delete;
  WinGraphicsClient& operator=(const WinGraphicsClient&) = delete;
};

}  // namespace CG

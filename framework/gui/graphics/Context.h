#pragma once
// The drawing interface every pane draws through: a stateful 2-D context with a current
// transform (CTM), a current path, stroke and fill attributes, a clip stack and a stack of
// saved states. User space is y-up with its origin at the bottom-left of the target, one
// unit per device-independent pixel, until the CTM changes it. Angles are in radians.
#include <cstdint>

#include "gui/geometry/CGAffineTransform.h"
#include "gui/graphics/Color.h"

namespace CG {

class Path;
class Image;

// A block of 32-bit BGRA pixels, rows one after another.
struct PixelBuffer {
  float width = 0.0f;
  float height = 0.0f;
  const uint32_t* pixels = nullptr;
};

class Context {
 public:
  virtual ~Context() = default;

  virtual bool IsSameContext(const Context& other) const = 0;
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;  // clips made since the matching save go with it
  virtual void ScaleCTM(float sx, float sy) = 0;
  virtual void TranslateCTM(float dx, float dy) = 0;
  virtual void RotateCTM(float angle) = 0;
  virtual void ConcatCTM(const AffineTransform& t) = 0;  // the CTM first, then t
  virtual AffineTransform GetCTM() const = 0;
  virtual void SetLineWidth(float width) = 0;
  virtual void SetLineCap(int cap) = 0;    // 1 round, 2 square, else flat
  virtual void SetLineJoin(int join) = 0;  // 0 miter, 1 round, 2 bevel, else miter
  virtual void SetMiterLimit(float limit) = 0;
  // Null lengths: solid. Lengths are in user units.
  virtual void SetLineDash(float phase, const float* lengths, int count) = 0;
  virtual void Reserved14() = 0;
  virtual void SetAlpha(float alpha) = 0;

  // Path building. Points are mapped through the CTM as they are added.
  virtual void BeginPath() = 0;
  virtual void MoveToPoint(float x, float y) = 0;
  virtual void AddLineToPoint(float x, float y) = 0;
  virtual void AddCurveToPoint(float c1x, float c1y, float c2x, float c2y, float x, float y) = 0;
  virtual void AddQuadCurveToPoint(float cx, float cy, float x, float y) = 0;
  virtual void ClosePath() = 0;
  virtual void AddRect(const Rect& r) = 0;
  virtual void AddRects(const Rect* rects, int count) = 0;
  virtual void AddLines(const Point* points, int count) = 0;
  virtual void AddArc(float cx, float cy, float radius, float startAngle, float endAngle,
                      int clockwise) = 0;
  virtual void AddEllipticArc(float cx, float cy, float rx, float ry, float startAngle,
                              float endAngle, int clockwise) = 0;
  virtual void Reserved27(float, float, float, float, float) = 0;
  virtual void AddCircle(float cx, float cy, float radius, int direction) = 0;
  virtual void AddEllipse(float cx, float cy, float rx, float ry, int direction) = 0;
  virtual void AddPath(const Path& path) = 0;
  virtual void SetPath(const Path& path) = 0;
  virtual bool IsPathEmpty() const = 0;

  // Painting. Each empties the current path, except FillAndStrokePath on an empty one.
  virtual void FillPath() = 0;
  virtual void StrokePath() = 0;
  virtual void FillAndStrokePath() = 0;
  virtual void FillRect(const Rect& r) = 0;
  virtual void FillRects(const Rect* rects, int count) = 0;
  virtual void StrokeRect(const Rect& r) = 0;
  virtual void StrokeRectWithWidth(const Rect& r, float width) = 0;
  virtual void ClearRect(const Rect& r) = 0;

  virtual void ClipToPath() = 0;
  virtual void ClipToRect(const Rect& r) = 0;
  virtual void ClipToRects(const Rect* rects, int count) = 0;
  virtual void ResumeDrawing() = 0;

  virtual void SetGrayFillColor(float gray, float alpha) = 0;
  virtual void SetGrayStrokeColor(float gray, float alpha) = 0;
  virtual void SetRGBFillColor(float r, float g, float b, float a) = 0;
  virtual void SetFillColor(float r, float g, float b, float a) = 0;
  virtual void SetRGBStrokeColor(float r, float g, float b, float a) = 0;
  virtual void SetStrokeColor(float r, float g, float b, float a) = 0;
  virtual void Reserved51() = 0;
  virtual void Reserved52() = 0;

  virtual void DrawImage(const Rect& r, const Image& image, bool cache) = 0;
  virtual void DrawPixelBuffer(const Point& at, const PixelBuffer& buffer) = 0;

  virtual void SetStatePoint(const Point& p) { SetStatePoint(p.x, p.y); }
  virtual void SetStatePoint(float x, float y) = 0;
  virtual Point GetStatePoint() const = 0;
  virtual void Reserved58() = 0;
  virtual void SetStateFlag(bool flag) = 0;
  virtual void Reserved60() = 0;
};

// Saves the context's state for a scope and restores it once at the end.
class ContextStateSaver {
 public:
  explicit ContextStateSaver(Context& context) : fContext(context), fSaved(true) {
    fContext.SaveState();
  }
  ~ContextStateSaver() { Restore(); }
  ContextStateSaver(const ContextStateSaver&) = delete;
  ContextStateSaver& operator=(const ContextStateSaver&) = delete;

  void Restore() {
    if (!fSaved) return;
    fSaved = false;
    fContext.RestoreState();
  }

 private:
  Context& fContext;
  bool fSaved;
};

}  // namespace CG

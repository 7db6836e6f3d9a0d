#pragma once
// A plotting pane: data sets drawn by their plot styles between two axes, over a background
// and under a foreground, with draggable points. Axis values map to the pane's pixels
// through normalised coordinates (0..1 from minimum to maximum, logarithmic when asked);
// y grows upward.
#include <memory>
#include <vector>

#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Color.h"
#include "gui/graphics/Path.h"
#include "gui/pane/PluginSubpane.h"
#include "qz7/editor/GraphControls.h"

namespace qz7 {

class GraphPane;

struct GraphAxis {
  float min = 0.0f;
  float max = 1.0f;
  bool log = false;
  // 0 at the minimum, 1 at the maximum; outside the range beyond them. A logarithmic axis
  // maps values at or below 0 to minus infinity.
  double Normalize(double v) const;
  double Denormalize(double n) const;
};

class GraphDataFunc {
 public:
  virtual ~GraphDataFunc() = default;
  virtual float Value(float x) const = 0;
};

class IdentityGraphDataFunc final : public GraphDataFunc {
 public:
  float Value(float x) const override { return x; }
};

// Points of a curve; the owner writes the y values (or computes them from a function).
class GraphData {
 public:
  explicit GraphData(int count = 0) : fX(static_cast<size_t>(count)), fY(fX.size()) {}
  // x evenly from a to b, the last exactly b.
  void Compute(float a, float b, int count, const GraphDataFunc& f);
  // x spaced evenly in log10 from a to b (both above 0), the last exactly b.
  void ComputeLogSpaced(float a, float b, int count, const GraphDataFunc& f);
  int Count() const { return static_cast<int>(fX.size()); }
  float* X() { return fX.data(); }
  float* Y() { return fY.data(); }
  const float* X() const { return fX.data(); }
  const float* Y() const { return fY.data(); }

 private:
  void Fill(const GraphDataFunc& f);
  std::vector<float> fX;
  std::vector<float> fY;
};

class GraphPlotStyle {
 public:
  virtual ~GraphPlotStyle() = default;
  virtual void Draw(CG::Context& context, const GraphPane& pane, const GraphData& data) const = 0;
};

// A line through the points; a NaN breaks it. Clipped to the y range when asked.
class LinePlotStyle final : public GraphPlotStyle {
 public:
  LinePlotStyle(CG::Color colour, float width, std::vector<float> dash = {},
                bool clipToYRange = false)
      : fColour(colour), fWidth(width), fDash(std::move(dash)), fClipToY(clipToYRange) {}
  void Draw(CG::Context& context, const GraphPane& pane, const GraphData& data) const override;

 private:
  CG::Color fColour;
  float fWidth;
  std::vector<float> fDash;
  bool fClipToY;
};

// The area below the line, down to the bottom edge, filled with an icon set's first frame
// as a tiled pattern, then the line stroked over it.
class StrokedIconFilledPlotStyle final : public GraphPlotStyle {
 public:
  StrokedIconFilledPlotStyle(std::shared_ptr<CGIconSet> pattern, CG::Color colour, float width)
      : fPattern(std::move(pattern)), fColour(colour), fWidth(width) {}
  void Draw(CG::Context& context, const GraphPane& pane, const GraphData& data) const override;

 private:
  std::shared_ptr<CGIconSet> fPattern;
  CG::Color fColour;
  float fWidth;
};

class GraphBkgd {
 public:
  virtual ~GraphBkgd() = default;
  virtual void Draw(CG::Context& context, const CG::Rect& area) const = 0;
};

class SolidGraphBkgd final : public GraphBkgd {
 public:
  explicit SolidGraphBkgd(CG::Color colour) : fColour(colour) {}
  void Draw(CG::Context& context, const CG::Rect& area) const override;

 private:
  CG::Color fColour;
};

// One frame of an icon set stretched over the pane; nothing without an icon set.
class IconGraphBkgd final : public GraphBkgd {
 public:
  explicit IconGraphBkgd(std::shared_ptr<CGIconSet> icons, int frame = 0)
      : fIcons(std::move(icons)), fFrame(frame) {}
  void Draw(CG::Context& context, const CG::Rect& area) const override;

 private:
  std::shared_ptr<CGIconSet> fIcons;
  int fFrame;
};

class GraphPane final : public PluginSubpane {
 public:
  GraphPane() = default;
  ~GraphPane() override;

  // Owned; the previous one is deleted.
  void SetBackground(std::unique_ptr<GraphBkgd> background) { fBackground = std::move(background); }
  void SetForeground(std::unique_ptr<GraphBkgd> foreground) { fForeground = std::move(foreground); }
  void SetXMin(float v) { fX.min = v; }
  void SetXMax(float v) { fX.max = v; }
  void SetYMin(float v) { fY.min = v; }
  void SetYMax(float v) { fY.max = v; }
  void SetXLogarithmic(bool on) { fX.log = on; }
  const GraphAxis& GetXAxis() const { return fX; }
  const GraphAxis& GetYAxis() const { return fY; }
  // The data set stays the caller's; the style becomes the pane's. Drawn in the order added
  // (points included), visible.
  void AddData(GraphData* data, std::unique_ptr<GraphPlotStyle> style);
  // Takes the point; it is drawn in its place among the data sets.
  GraphControlPoint* AddControlPoint(std::unique_ptr<GraphControlPoint> point);
  void SetDataVisible(const GraphData* data, bool on);
  bool IsDataVisible(const GraphData* data) const;
  // The data changed: the pane is drawn anew.
  void InvalidateData(const GraphData* data);
  void RedrawIfVisible();
  // The plot (data sets and points) is drawn inside this path, in the pane's drawing space.
  void SetPlotClip(const CG::Path& path) { fPlotClip = path; }
  const CG::Path& GetPlotClip() const { return fPlotClip; }

  // Pixels per unit of normalised coordinate.
  float PixelWidth() const { return static_cast<float>(GetFrame().Width()); }
  float PixelHeight() const { return static_cast<float>(GetFrame().Height()); }
  // Axis values to drawing space (origin at the bottom left, y up) and back.
  CG::Point ToPixels(double x, double y) const;
  CG::Point FromPixels(double px, double py) const;
  // A mouse point (the parent's coordinates) in axis values.
  CG::Point AxisValuesOf(const QD::Point& p) const;
  // The visible axes as limits {xmin, xmax, ymin, ymax}.
  void GetVisibleLimits(float& xmin, float& xmax, float& ymin, float& ymax) const;
  GraphControlPoint* HitPoint(const QD::Point& p) const;

  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;
  // Over a point with a help tag, the point's; elsewhere the pane's.
  bool GetHelpTag(const QD::Point& p, HelpTagRequest& request) override;
  void PointChanged() { Invalidate(); }

 private:
  struct Item {
    GraphData* data = nullptr;
    std::unique_ptr<GraphPlotStyle> style;
    std::unique_ptr<GraphControlPoint> point;
    bool visible = true;
  };
  Item* Find(const GraphData* data) const;

  GraphAxis fX;
  GraphAxis fY;
  std::unique_ptr<GraphBkgd> fBackground;
  std::unique_ptr<GraphBkgd> fForeground;
  std::vector<std::unique_ptr<Item>> fItems;
  CG::Path fPlotClip;
};

// A 4 x 4 white square on the point's pixel. `hitMargin` grows the square for presses; a
// horizontal point keeps its y during a drag; `wholeYCorner` puts the square's lower edge on
// a whole pixel instead of half-way.
class SquareGraphControlPoint : public GraphControlPoint {
 public:
  SquareGraphControlPoint(bool horizontal, int hitMargin, bool wholeYCorner = false)
      : fHorizontal(horizontal), fHitMargin(hitMargin), fWholeYCorner(wholeYCorner) {}
  CG::Rect GetDrawRect() const override;
  bool Hit(const CG::Point& pixel) const override;
  void Draw(CG::Context& context) const override;
  void ConstrainMove(float&, float& y) const override {
    if (fHorizontal) y = GetY();
  }

 private:
  bool fHorizontal;
  int fHitMargin;
  bool fWholeYCorner;
};

}  // namespace qz7

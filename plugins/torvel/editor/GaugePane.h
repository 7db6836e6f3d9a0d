#pragma once
// The needle meter: a pane that hands a gauge drawer its angles, frame and context, and the
// needle drawer that turns the kernel's eight needle angles (radians, a ring) into tips and
// draws one needle with its shadow, or while the needle moves fast all eight as a faint
// trail. Drawing space: x right, y up, origin at the pane's bottom-left corner.
#include <memory>

#include "gui/geometry/QDRect.h"
#include "gui/graphics/Color.h"
#include "gui/graphics/Context.h"
#include "gui/pane/PluginSubpane.h"

namespace torvel {

class GaugeDrawer {
 public:
  virtual ~GaugeDrawer() = default;
  // True when the gauge must be drawn again.
  virtual bool SetAngles(const float* values, int count, int newest) = 0;
  virtual void Draw(CG::Context& context, const QD::Rect& frame) = 0;
  virtual void FrameWillChange(const QD::Rect&, const QD::Rect&, PluginSubpane*) {}
  virtual void SetFrame(const QD::Rect&) {}
};

class NeedleGaugeDrawer : public GaugeDrawer {
 public:
  struct Tip {
    float x = 0, y = 0;
    bool operator==(const Tip& o) const { return x == o.x && y == o.y; }
  };
  // Above this spread of the eight angles (radians) the needle is drawn as a trail.
  static constexpr double kTrailSpread = 0.09;
  static constexpr int kMaxImages = 8;

  NeedleGaugeDrawer(double length, double lineWidth, double trailAlpha, int images,
                    CG::Point pivotOffset, double zeroAngle);

  bool SetAngles(const float* values, int count, int newest) override;
  void Draw(CG::Context& context, const QD::Rect& frame) override;
  void FrameWillChange(const QD::Rect& frame, const QD::Rect&, PluginSubpane*) override {
    SetFrame(frame);
  }
  void SetFrame(const QD::Rect& frame) override;
  void SetColor(const CG::Color& color) { fColor = color; }

  const Tip& GetTip(int i) const { return fTips[i]; }
  CG::Point GetPivot() const { return fPivot; }
  float GetSpread() const { return fSpread; }
  bool IsShown() const { return fShown; }

 private:
  void Line(CG::Context& context, float x0, float y0, float x1, float y1, float width,
            const CG::Color& color) const;

  int fImages;
  float fWidth = 0, fHeight = 0;
  CG::Color fColor{0, 0, 0, 1};
  double fZeroAngle;
  CG::Point fPivotOffset;
  CG::Point fPivot{0, 0};
  double fLength;
  double fLineWidth;
  Tip fTips[kMaxImages];
  double fTrailAlphaPerImage;
  float fSpread = 0;
  bool fShown = false;
};

class GaugePane : public PluginSubpane {
 public:
  GaugePane(std::unique_ptr<QD::Rect> frame, std::unique_ptr<GaugeDrawer> drawer);

  // Redraws when the drawer asks for it.
  void SetAngles(const float* values, int count, int newest);
  void FrameWillChange(const QD::Rect& frame) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;
  virtual void DrawGauge(CG::Context& context, const QD::Rect& frame);

  GaugeDrawer& GetDrawer() const { return *fDrawer; }

 private:
  std::unique_ptr<QD::Rect> fFrameCopy;
  std::unique_ptr<GaugeDrawer> fDrawer;
};

// The gauges' zero direction: 145°.
double GaugeZeroAngle();

}  // namespace torvel

#pragma once
// A control whose value runs along a circular arc, and the thumb the user drags along it.
// Angles are in degrees, 0 pointing right and growing clockwise on screen; a negative sweep
// runs the arc the other way. Positions are 0..1 along the arc; the control scale turns
// them into values.
#include <memory>

#include "core/notify/EZProvider.h"
#include "gui/controllers/ScalarProvider.h"
#include "gui/controls/ControlScale.h"
#include "gui/event/MouseDraggingHandler.h"
#include "gui/geometry/CGPoint.h"
#include "gui/graphics/Color.h"
#include "gui/pane/PluginSubpane.h"

namespace qz7 {

class ArcSliderPane;

class ArcSliderListener : public virtual EZDependent {
 public:
  virtual void ValueChanged(ArcSliderPane*, ModifierKeys::Modifiers) {}
  virtual void DragBegan(ArcSliderPane*, ModifierKeys::Modifiers) {}
  virtual void DragEnded(ArcSliderPane*, ModifierKeys::Modifiers) {}
};

struct ArcGeometry {
  float startAngle = 135.0f;
  float sweep = 270.0f;
  float innerRadius = 14.0f;
  float outerRadius = 20.0f;
};

class ArcSliderThumb {
 public:
  explicit ArcSliderThumb(ArcSliderPane& pane) : fPane(pane) {}
  virtual ~ArcSliderThumb() = default;
  ArcSliderThumb(const ArcSliderThumb&) = delete;
  ArcSliderThumb& operator=(const ArcSliderThumb&) = delete;

  // Edges included.
  virtual bool Contains(const QD::Point& p) const;
  // Handled only when the press lies strictly inside the hit rectangle.
  virtual bool MouseDown(const QD::Point& p, ModifierKeys::Modifiers modifiers);
  virtual void Track(const QD::Point& p, const QD::Point& grabOffset,
                     ModifierKeys::Modifiers modifiers);

  virtual QD::Rect GetHitRect() const = 0;
  virtual QD::Rect GetOuterRect() const = 0;
  // Where the thumb stands now, in the pane's frame coordinates.
  virtual QD::Point GetCurrentPoint() const = 0;
  // 0..1 for a point; outside the arc the nearer end.
  virtual double PositionForPoint(const QD::Point& p) const = 0;

  int GetDirection() const { return fDirection; }
  ArcSliderPane& GetPane() const { return fPane; }

  class Handler : public EventUtils::MouseDraggingHandler {
   public:
    Handler(ArcSliderThumb& thumb, const QD::Point& press, const QD::Point& grabOffset,
            ModifierKeys::Modifiers modifiers);
    bool MoveRelative(int32_t dx, int32_t dy, ModifierKeys::Modifiers modifiers) override;
    bool Move(QD::Point screenPoint, ModifierKeys::Modifiers modifiers) override;
    void ModifiersChanged(ModifierKeys::Modifiers modifiers) override;
    bool Moved() const { return fMoved; }
    ModifierKeys::Modifiers GetModifiers() const { return fModifiers; }
    bool IsFine() const { return fFine; }

   private:
    void Anchor(const QD::Point& windowPoint);
    ArcSliderPane& fPane;
    ArcSliderThumb& fThumb;
    QD::Point fGrabOffset;
    ModifierKeys::Modifiers fModifiers;
    double fLastPosition;
    bool fMoved = false;
    bool fFineAllowed;
    bool fFine = false;
  };

 protected:
  ArcSliderPane& fPane;
  int fDirection = 0;
};

// A round thumb of fixed size centred on the arc's middle radius.
class StandardArcSliderThumb : public ArcSliderThumb {
 public:
  StandardArcSliderThumb(ArcSliderPane& pane, int size) : ArcSliderThumb(pane), fSize(size) {}
  QD::Rect GetHitRect() const override;
  QD::Rect GetOuterRect() const override { return GetHitRect(); }
  QD::Point GetCurrentPoint() const override;
  double PositionForPoint(const QD::Point& p) const override;

 private:
  int fSize;
};

class ArcSliderPane : public PluginSubpane, public ScalarProvider {
 public:
  ArcSliderPane(const ArcGeometry& geometry, std::shared_ptr<ControlScale> scale);

  double GetValue() const override { return fValue; }
  void SetValue(double value) override { SetValue(value, Modifiers()); }
  void SetRange(double minimum, double maximum) override;
  void SetDefault(double value) override;
  void EnableDefault(bool enable) override { fHasDefault = enable; }

  // Clamped by the scale; stored, shown and broadcast unless unchanged with no modifiers.
  void SetValue(double value, Modifiers modifiers);
  virtual void SetPosition(double position, Modifiers modifiers);
  virtual void StepBy(int pixels, Modifiers modifiers);
  virtual void SetToDefault(Modifiers modifiers);
  double GetPosition() const { return fScale->ValueToPosition(fValue); }
  double GetDefault() const { return fDefault; }
  bool HasDefault() const { return fHasDefault; }

  // The arc's centre in frame coordinates.
  CG::Point GetCenter() const;
  // The angle of a point relative to the arc's start, snapped onto the arc, as 0..1.
  double PositionOfPoint(const QD::Point& p) const;
  CG::Point PointForPosition(double position) const;
  float GetSweep() const { return fGeometry.sweep; }
  const ArcGeometry& GetGeometry() const { return fGeometry; }
  bool FineAllowed() const { return fFineAllowed; }
  void SetFineAllowed(bool on) { fFineAllowed = on; }
  bool DoubleClickResets() const { return fDoubleClickReset; }
  void SetDoubleClickResets(bool on) { fDoubleClickReset = on; }
  void SetColors(CG::Color track, CG::Color value) {
    fTrackColor = track;
    fValueColor = value;
  }
  ArcSliderThumb& GetThumb() { return *fThumb; }
  virtual void BroadcastDragBegan(Modifiers modifiers);
  virtual void BroadcastDragEnded(Modifiers modifiers);
  const std::shared_ptr<ControlScale>& GetScale() const { return fScale; }

  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

 protected:
  virtual void BroadcastValue(Modifiers modifiers);
  void DrawArc(CG::Context& context, double from, double to, float radius, float width,
               const CG::Color& color);
  void SetThumb(std::unique_ptr<ArcSliderThumb> thumb) { fThumb = std::move(thumb); }

 private:
  ArcGeometry fGeometry;
  std::shared_ptr<ControlScale> fScale;
  std::unique_ptr<ArcSliderThumb> fThumb;
  double fValue = 0.0;
  double fDefault = 0.0;
  bool fHasDefault = false;
  bool fFineAllowed = true;
  bool fDoubleClickReset = true;
  CG::Color fTrackColor{0.22f, 0.24f, 0.27f, 1.0f};
  CG::Color fValueColor{0.95f, 0.62f, 0.18f, 1.0f};
};

}  // namespace qz7

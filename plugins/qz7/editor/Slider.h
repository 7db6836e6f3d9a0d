#pragma once
// A straight slider: horizontal when its frame is wider than high, otherwise vertical with
// its lowest value at the bottom. What it draws is left to its track and its thumb.
#include <memory>

#include "core/notify/EZProvider.h"
#include "gui/controllers/ScalarProvider.h"
#include "gui/controls/ControlScale.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/pane/PluginSubpane.h"

namespace qz7 {

class SliderPane;

class SliderListener : public virtual EZDependent {
 public:
  virtual void ValueChanged(SliderPane*, ModifierKeys::Modifiers) {}
  virtual void DragBegan(SliderPane*, ModifierKeys::Modifiers) {}
  virtual void DragEnded(SliderPane*, ModifierKeys::Modifiers) {}
};

// Drawn first, over the whole slider. The context stands at the slider's bottom-left corner
// with y up; `reach` is how far the value reaches along the travel, in pixels from the start.
class SliderTrack {
 public:
  virtual ~SliderTrack() = default;
  virtual void Draw(CG::Context& context, const SliderPane& slider, float reach) = 0;
};

// The part the user grabs; its size is the width and height of the frame it is made with.
class SliderThumb {
 public:
  explicit SliderThumb(const QD::Rect& frame) : fWidth(frame.Width()), fHeight(frame.Height()) {}
  virtual ~SliderThumb() = default;
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  // `at` is the thumb's rectangle in the context of SliderTrack::Draw.
  virtual void Draw(CG::Context& context, const CG::Rect& at) = 0;

 private:
  int fWidth, fHeight;
};

// A thumb that only gives the travel its size: the track shows the value.
class InvisibleSliderThumb final : public SliderThumb {
 public:
  using SliderThumb::SliderThumb;
  void Draw(CG::Context&, const CG::Rect&) override {}
};

// Frame `emptyFrame` of the icon set along the whole travel, frame `fullFrame` over it up to
// the value, both `size` pixels thick and centred across the slider.
class ThermometerTrack final : public SliderTrack {
 public:
  ThermometerTrack(std::shared_ptr<CGIconSet> icons, int emptyFrame, int fullFrame, int size);
  void Draw(CG::Context& context, const SliderPane& slider, float reach) override;

 private:
  std::shared_ptr<CGIconSet> fIcons;
  int fEmpty, fFull, fSize;
};

class SliderPane : public PluginSubpane, public ScalarProvider {
 public:
  // `snap`: values land on multiples of the step. `trackClickSets`: a press beside the thumb
  // moves the value there and drags on; otherwise it steps once toward the press.
  SliderPane(std::unique_ptr<SliderThumb> thumb, std::unique_ptr<SliderTrack> track,
             std::shared_ptr<ControlScale> scale, bool snap, bool trackClickSets);

  double GetValue() const override { return fValue; }
  void SetValue(double value) override { SetValue(value, Modifiers()); }
  void SetRange(double minimum, double maximum) override;
  void SetDefault(double value) override;
  void EnableDefault(bool enable) override { fHasDefault = enable; }
  double GetDefault() const { return fDefault; }
  bool HasDefault() const { return fHasDefault; }

  // Clamped and snapped; stored, shown and broadcast unless unchanged with no modifiers.
  void SetValue(double value, Modifiers modifiers);
  void SetSteps(double step, double fineStep);
  double GetStep() const { return fStep; }
  double GetFineStep() const { return fFineStep; }
  // The value the scale gives a position, clamped and snapped.
  double ValueAtPosition(double position) const;

  bool IsHorizontal() const { return GetFrame().Width() > GetFrame().Height(); }
  // The travel runs from the thumb's centre at the lowest value to it at the highest.
  int TravelLength() const;
  // 0..1 along the travel for a point in frame coordinates, clamped.
  double PositionOfPoint(const QD::Point& p) const;
  // The thumb's rectangle for the current value, in frame coordinates.
  QD::Rect GetThumbRect() const;

  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

  // What a drag moves: the value here, something else in a subclass.
  virtual void TrackTo(double value, Modifiers modifiers) { SetValue(value, modifiers); }
  virtual double TrackedValue() const { return fValue; }
  // The pixel distance from the travel's start to a value's thumb centre.
  int OffsetOfValue(double value) const;

 protected:
  virtual void BroadcastValue(Modifiers modifiers);
  virtual void BroadcastDragBegan(Modifiers modifiers);
  virtual void BroadcastDragEnded(Modifiers modifiers);
  const std::shared_ptr<ControlScale>& GetScale() const { return fScale; }

 private:
  double Constrain(double value) const;
  void Track(const QD::Point& press, const QD::Point& grabOffset);

  std::unique_ptr<SliderThumb> fThumb;
  std::unique_ptr<SliderTrack> fTrack;
  std::shared_ptr<ControlScale> fScale;
  double fValue;
  double fDefault;
  double fStep;
  double fFineStep;
  bool fHasDefault = false;
  bool fSnap;
  bool fTrackClickSets;
};

}  // namespace qz7

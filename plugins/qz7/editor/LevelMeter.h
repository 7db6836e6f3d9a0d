#pragma once
// A segment level meter: a row of segments (a column when the pane is taller than wide,
// lowest at the bottom) lit from the start up to the level, one band per channel across it.
#include <memory>
#include <vector>

#include "gui/graphics/CGIconSet.h"
#include "gui/pane/PluginSubpane.h"

namespace qz7 {

// Where the segments lie: `segments` of them every `pitch` pixels, each `length` pixels long,
// and `channels` bands across the meter.
class RectangularLevelMeter {
 public:
  RectangularLevelMeter(int segments, int pitch, int length, int channels);
  int GetSegmentCount() const { return fSegments; }
  int GetChannelCount() const { return fChannels; }
  // Segment i of a channel in frame coordinates.
  QD::Rect SegmentRect(const QD::Rect& frame, int channel, int i) const;

 private:
  int fSegments, fPitch, fLength, fChannels;
};

class LevelMeterDrawer {
 public:
  virtual ~LevelMeterDrawer() = default;
  // `r` in the context's coordinates (the meter's bottom-left corner, y up).
  virtual void DrawSegment(CG::Context& context, const CG::Rect& r, bool lit) = 0;
};

// Frame 0 of the lit or the unlit icon set, scaled into the segment.
class IconLevelMeterDrawer final : public LevelMeterDrawer {
 public:
  IconLevelMeterDrawer(std::shared_ptr<CGIconSet> lit, std::shared_ptr<CGIconSet> unlit);
  void DrawSegment(CG::Context& context, const CG::Rect& r, bool lit) override;

 private:
  std::shared_ptr<CGIconSet> fLit, fUnlit;
};

class SegmentLevelMeterDisplay {
 public:
  explicit SegmentLevelMeterDisplay(std::unique_ptr<LevelMeterDrawer> drawer);
  // Segments lit for a level 0..1: the nearest whole count; outside 0..1 or NaN the ends.
  static int LitSegments(double level, int segments);
  void Draw(CG::Context& context, const RectangularLevelMeter& meter, const QD::Rect& frame,
            const std::vector<double>& levels);

 private:
  std::unique_ptr<LevelMeterDrawer> fDrawer;
};

class LevelMeterPane final : public PluginSubpane {
 public:
  LevelMeterPane(std::unique_ptr<RectangularLevelMeter> meter,
                 std::unique_ptr<SegmentLevelMeterDisplay> display);
  // Redraws only when the lit segments change; a channel outside the meter is ignored.
  void SetLevel(int channel, double level);
  double GetLevel(int channel) const;
  const RectangularLevelMeter& GetMeter() const { return *fMeter; }
  void Draw(CG::Context& context, const QD::Rect& area) override;

 private:
  std::unique_ptr<RectangularLevelMeter> fMeter;
  std::unique_ptr<SegmentLevelMeterDisplay> fDisplay;
  std::vector<double> fLevels;
};

}  // namespace qz7

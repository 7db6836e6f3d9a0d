#include "qz7/editor/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qz7 {

RectangularLevelMeter::RectangularLevelMeter(int segments, int pitch, int length, int channels)
    : fSegments(segments), fPitch(pitch), fLength(length), fChannels(channels) {
  if (segments < 0 || pitch < 1 || length < 1 || channels < 1)
    throw std::invalid_argument("level meter geometry");
}

QD::Rect RectangularLevelMeter::SegmentRect(const QD::Rect& frame, int channel, int i) const {
  const bool horizontal = frame.Width() > frame.Height();
  const int across = horizontal ? frame.Height() : frame.Width();
  const int from = across * channel / fChannels, to = across * (channel + 1) / fChannels;
  const int start = i * fPitch;
  if (horizontal)
    return QD::Rect(frame.top + from, frame.left + start, frame.top + to,
                    frame.left + start + fLength);
  return QD::Rect(frame.bottom - start - fLength, frame.left + from, frame.bottom - start,
                  frame.left + to);
}

IconLevelMeterDrawer::IconLevelMeterDrawer(std::shared_ptr<CGIconSet> lit,
                                           std::shared_ptr<CGIconSet> unlit)
    : fLit(std::move(lit)), fUnlit(std::move(unlit)) {
  if (!fLit || !fUnlit) throw std::invalid_argument("level meter icons");
}

void IconLevelMeterDrawer::DrawSegment(CG::Context& context, const CG::Rect& r, bool lit) {
  (lit ? fLit : fUnlit)->DrawFrame(context, 0, r);
}

SegmentLevelMeterDisplay::SegmentLevelMeterDisplay(std::unique_ptr<LevelMeterDrawer> drawer)
    : fDrawer(std::move(drawer)) {
  if (!fDrawer) throw std::invalid_argument("level meter drawer");
}

int SegmentLevelMeterDisplay::LitSegments(double level, int segments) {
  if (!(level > 0.0)) return 0;
  if (level >= 1.0) return segments;
  return static_cast<int>(std::lround(level * segments));
}

void SegmentLevelMeterDisplay::Draw(CG::Context& context, const RectangularLevelMeter& meter,
                                    const QD::Rect& frame, const std::vector<double>& levels) {
  const int segments = meter.GetSegmentCount();
  for (int c = 0; c < meter.GetChannelCount(); ++c) {
    const int lit = LitSegments(c < static_cast<int>(levels.size()) ? levels[c] : 0.0, segments);
    for (int i = 0; i < segments; ++i) {
      const QD::Rect s = meter.SegmentRect(frame, c, i);
      fDrawer->DrawSegment(context,
                           CG::Rect(static_cast<float>(s.left - frame.left),
                                    static_cast<float>(frame.bottom - s.bottom),
                                    static_cast<float>(s.Width()), static_cast<float>(s.Height())),
                           i < lit);
    }
  }
}

LevelMeterPane::LevelMeterPane(std::unique_ptr<RectangularLevelMeter> meter,
                               std::unique_ptr<SegmentLevelMeterDisplay> display)
    : fMeter(std::move(meter)), fDisplay(std::move(display)) {
  if (!fMeter || !fDisplay) throw std::invalid_argument("level meter parts");
  fLevels.assign(static_cast<size_t>(fMeter->GetChannelCount()), 0.0);
}

void LevelMeterPane::SetLevel(int channel, double level) {
  if (channel < 0 || channel >= static_cast<int>(fLevels.size())) return;
  double& stored = fLevels[static_cast<size_t>(channel)];
  const int segments = fMeter->GetSegmentCount();
  const bool changed = SegmentLevelMeterDisplay::LitSegments(level, segments) !=
                       SegmentLevelMeterDisplay::LitSegments(stored, segments);
  stored = level;
  if (changed) Invalidate();
}

double LevelMeterPane::GetLevel(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(fLevels.size())) return 0.0;
  return fLevels[static_cast<size_t>(channel)];
}

void LevelMeterPane::Draw(CG::Context& context, const QD::Rect&) {
  fDisplay->Draw(context, *fMeter, GetFrame(), fLevels);
}

}  // namespace qz7

#include "qz7/parameters/ControlScales.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qz7 {

MultiSlopeControlScale::MultiSlopeControlScale(double minimum, double maximum,
                                               std::vector<Segment> segments)
    : fMin(minimum), fMax(maximum), fSegments(std::move(segments)) {
  if (fSegments.empty()) fSegments.push_back({0.01, 0.1, maximum, 1.0});
  double position = 0.0;
  double value = minimum;
  for (const Segment& s : fSegments) {
    if (!(s.endPosition > position) || !(s.endValue >= value))
      throw std::invalid_argument("control scale segments");
    position = s.endPosition;
    value = s.endValue;
  }
}

void MultiSlopeControlScale::SetRange(double minimum, double maximum) {
  // Only a straight scale follows a new range; breakpoints are fixed values.
  fMin = minimum;
  fMax = maximum;
  if (fSegments.size() == 1) fSegments.front().endValue = maximum;
}

void MultiSlopeControlScale::Clamp(double& value) const {
  if (std::isnan(value))
    value = fMax;
  else
    value = std::clamp(value, fMin, fMax);
}

double MultiSlopeControlScale::SegmentStart(size_t i, double& position) const {
  if (i == 0) {
    position = 0.0;
    return fMin;
  }
  position = fSegments[i - 1].endPosition;
  return fSegments[i - 1].endValue;
}

double MultiSlopeControlScale::PositionToValue(double position) const {
  position = std::isnan(position) ? 1.0 : std::clamp(position, 0.0, 1.0);
  for (size_t i = 0; i < fSegments.size(); ++i) {
    const Segment& s = fSegments[i];
    if (position > s.endPosition && i + 1 < fSegments.size()) continue;
    double p0 = 0.0;
    const double v0 = SegmentStart(i, p0);
    double value = v0 + (position - p0) / (s.endPosition - p0) * (s.endValue - v0);
    Clamp(value);
    return value;
  }
  return fMax;
}

double MultiSlopeControlScale::ValueToPosition(double value) const {
  Clamp(value);
  for (size_t i = 0; i < fSegments.size(); ++i) {
    const Segment& s = fSegments[i];
    if (value > s.endValue && i + 1 < fSegments.size()) continue;
    double p0 = 0.0;
    const double v0 = SegmentStart(i, p0);
    if (s.endValue == v0) return p0;
    return std::clamp(p0 + (value - v0) / (s.endValue - v0) * (s.endPosition - p0), 0.0, 1.0);
  }
  return 1.0;
}

const MultiSlopeControlScale::Segment& MultiSlopeControlScale::SegmentAt(double value) const {
  for (const Segment& s : fSegments)
    if (value < s.endValue) return s;
  return fSegments.back();
}

double MultiSlopeControlScale::StepWith(double value, int count, double Segment::*which) const {
  // Going down from a breakpoint takes the steps of the segment below it.
  const Segment& segment = SegmentAt(count < 0 ? std::nextafter(value, -INFINITY) : value);
  const double step = segment.*which;
  double v = std::round((value + count * step) / step) * step;
  Clamp(v);
  return v;
}

double MultiSlopeControlScale::StepBy(double value, int count) const {
  return StepWith(value, count, &Segment::step);
}

double MultiSlopeControlScale::FineStepBy(double value, int count) const {
  return StepWith(value, count, &Segment::fineStep);
}

DualSlopeControlScale::DualSlopeControlScale(double minimum, double maximum, double kneePosition,
                                             double kneeValue, double step, double fineStep,
                                             double step2, double fineStep2)
    : MultiSlopeControlScale(
          minimum, maximum,
          {{fineStep, step, kneeValue, kneePosition}, {fineStep2, step2, maximum, 1.0}}) {}

void CountingNumberControlScale::SetRange(double minimum, double maximum) {
  fMin = minimum;
  fMax = maximum;
}

void CountingNumberControlScale::Clamp(double& value) const {
  if (std::isnan(value)) {
    value = fMax;
    return;
  }
  value = std::clamp(std::round(value), std::ceil(fMin), std::floor(fMax));
}

double CountingNumberControlScale::PositionToValue(double position) const {
  double value = fMin + std::clamp(position, 0.0, 1.0) * (fMax - fMin);
  Clamp(value);
  return value;
}

double CountingNumberControlScale::ValueToPosition(double value) const {
  if (!(fMax > fMin)) return 0.0;
  Clamp(value);
  return (value - fMin) / (fMax - fMin);
}

std::unique_ptr<ControlScale> CreateControlScale(double minimum, double maximum,
                                                 double kneePosition, double kneeValue, double step,
                                                 double fineStep, double step2, double fineStep2) {
  using Segment = MultiSlopeControlScale::Segment;
  if (kneePosition == 0.0)
    return std::make_unique<MultiSlopeControlScale>(
        minimum, maximum, std::vector<Segment>{{fineStep, step, maximum, 1.0}});
  if (minimum < 0.0 && maximum > 0.0) {
    // Three segments: -knee at 1 - kneePosition and +knee at kneePosition, the middle with the
    // first step pair. A knee position of 0.5 or less leaves no middle and is refused.
    const double upper = std::min(kneeValue, maximum);
    const double lower = std::max(-kneeValue, minimum);
    return std::make_unique<MultiSlopeControlScale>(
        minimum, maximum,
        std::vector<Segment>{{fineStep2, step2, lower, 1.0 - kneePosition},
                             {fineStep, step, upper, kneePosition},
                             {fineStep2, step2, maximum, 1.0}});
  }
  return std::make_unique<DualSlopeControlScale>(minimum, maximum, kneePosition, kneeValue, step,
                                                 fineStep, step2, fineStep2);
}

}  // namespace qz7

#include "gui/controls/ControlScale.h"

#include <algorithm>
#include <cmath>

double ControlScale::SnapStep(double value, int count, double step) const {
  double v = value + count * step;
  v = std::round(v / step) * step;  // std::round takes halves away from zero
  Clamp(v);
  return v;
}

double ControlScale::StepBy(double value, int count) const {
  return SnapStep(value, count, GetStep());
}

double ControlScale::FineStepBy(double value, int count) const {
  return SnapStep(value, count, GetFineStep());
}

LinearControlScale::LinearControlScale(double minimum, double maximum) {
  fSegments.push_back({0.0, 1.0, minimum, maximum});
}

void LinearControlScale::Clamp(double& value) const {
  if (std::isnan(value))
    value = GetMax();
  else if (value < GetMin())
    value = GetMin();
  else if (value > GetMax())
    value = GetMax();
}

double LinearControlScale::PositionToValue(double p) const {
  for (const auto& s : fSegments) {
    if (s[0] <= p && p <= s[1]) {
      if (s[2] == s[3] || s[1] == s[0]) return s[2];
      return s[2] + (p - s[0]) / (s[1] - s[0]) * (s[3] - s[2]);
    }
  }
  return fSegments.front()[2];
}

double LinearControlScale::ValueToPosition(double v) const {
  const double last = fSegments.back()[3];
  for (const auto& s : fSegments) {
    if (s[2] == s[3]) {
      if (v == s[2]) return (s[0] + s[1]) / 2.0;
      continue;
    }
    if ((s[2] <= v && v < s[3]) || (v == s[3] && v == last))
      return s[0] + (v - s[2]) / (s[3] - s[2]) * (s[1] - s[0]);
  }
  return fSegments.front()[0];
}

void LinearControlScale::AddDetent(double x) {
  auto it = std::find_if(fSegments.begin(), fSegments.end(),
                         [x](const Segment& s) { return s[2] <= x && x <= s[3]; });
  if (it == fSegments.end() || (*it)[2] == (*it)[3]) return;
  const double range = GetMax() - GetMin();
  if (range == 0.0) return;
  const double d = (x - GetMin()) / range;
  const Segment s = *it;
  // The zone stays inside the segment it splits, so a detent close to another keeps the
  // positions in order.
  const double f = std::clamp(d - fDetentWidth / 2.0, std::max(0.0, s[0]), s[1]);
  const double g = std::clamp(d + fDetentWidth / 2.0, f, std::min(1.0, s[1]));
  it = fSegments.erase(it);
  fSegments.insert(it, {Segment{s[0], f, s[2], x}, Segment{f, g, x, x}, Segment{g, s[1], x, s[3]}});
}

void LinearControlScale::SetRange(double minimum, double maximum) {
  if (minimum == GetMin() && maximum == GetMax()) return;
  std::vector<double> detents;
  for (const auto& s : fSegments)
    if (s[2] == s[3]) detents.push_back(s[2]);
  fSegments.assign(1, Segment{0.0, 1.0, minimum, maximum});
  for (double x : detents)
    if (minimum <= x && x <= maximum) AddDetent(x);
}

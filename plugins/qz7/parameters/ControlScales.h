#pragma once
// The editor's piecewise-linear control scales: position 0..1 of a control to a value.
#include <memory>
#include <vector>

#include "gui/controls/ControlScale.h"

namespace qz7 {

// Breakpoints joined by straight lines, each segment with its own steps. The first segment
// starts at the minimum at position 0; the last should end at the maximum at position 1.
class MultiSlopeControlScale : public ControlScale {
 public:
  struct Segment {
    double fineStep;
    double step;
    double endValue;
    double endPosition;
  };

  // Without segments: one straight line stepping by 0.1 and 0.01. Positions must rise and
  // values must not fall, or std::invalid_argument is thrown.
  MultiSlopeControlScale(double minimum, double maximum, std::vector<Segment> segments = {});

  void SetRange(double minimum, double maximum) override;
  void Clamp(double& value) const override;
  double GetMin() const override { return fMin; }
  double GetMax() const override { return fMax; }
  double PositionToValue(double position) const override;
  double ValueToPosition(double value) const override;
  // The steps of the first segment.
  double GetStep() const override { return fSegments.front().step; }
  double GetFineStep() const override { return fSegments.front().fineStep; }
  // Steps of the segment that holds the value.
  double StepBy(double value, int count) const override;
  double FineStepBy(double value, int count) const override;
  const Segment& SegmentAt(double value) const;
  const std::vector<Segment>& Segments() const { return fSegments; }

 private:
  double SegmentStart(size_t i, double& position) const;
  double StepWith(double value, int count, double Segment::*which) const;

  double fMin;
  double fMax;
  std::vector<Segment> fSegments;  // never empty
};

// Two segments that meet at the knee.
class DualSlopeControlScale : public MultiSlopeControlScale {
 public:
  DualSlopeControlScale(double minimum, double maximum, double kneePosition, double kneeValue,
                        double step, double fineStep, double step2, double fineStep2);
};

// Whole numbers from minimum to maximum, stepping by one.
class CountingNumberControlScale : public ControlScale {
 public:
  CountingNumberControlScale(double minimum, double maximum) : fMin(minimum), fMax(maximum) {}
  bool IsDiscrete() const override { return true; }
  void SetRange(double minimum, double maximum) override;
  void Clamp(double& value) const override;
  double GetMin() const override { return fMin; }
  double GetMax() const override { return fMax; }
  double PositionToValue(double position) const override;
  double ValueToPosition(double value) const override;
  double GetStep() const override { return 1.0; }
  double GetFineStep() const override { return 1.0; }

 private:
  double fMin;
  double fMax;
};

// Linear with the first step pair when the knee position is 0; otherwise a dual slope through
// the knee, or, when minimum and maximum have opposite signs, three segments: the knee value
// at the knee position, its negation at 1 - knee position (a knee position above 0.5).
std::unique_ptr<ControlScale> CreateControlScale(double minimum, double maximum,
                                                 double kneePosition, double kneeValue, double step,
                                                 double fineStep, double step2, double fineStep2);

}  // namespace qz7

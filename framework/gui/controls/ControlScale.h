#pragma once
// How a control's position (0 fully left .. 1 fully right) maps to a value in the
// parameter's units, and how values step.
#include <array>
#include <vector>

class ControlScale {
 public:
  virtual ~ControlScale() = default;
  virtual bool IsDiscrete() const { return false; }
  virtual void SetRange(double minimum, double maximum) = 0;
  virtual void Clamp(double& value) const = 0;
  virtual double GetMin() const = 0;
  virtual double GetMax() const = 0;
  virtual double PositionToValue(double position) const = 0;
  virtual double ValueToPosition(double value) const = 0;
  virtual double GetStep() const = 0;
  virtual double GetFineStep() const = 0;
  // value + count steps, snapped to the step grid and clamped.
  virtual double StepBy(double value, int count) const;
  virtual double FineStepBy(double value, int count) const;

 private:
  double SnapStep(double value, int count, double step) const;
};

// Piecewise linear: segments {position from, position to, value from, value to} in position
// order. A flat segment (value from == value to) is a detent: every position inside it
// gives its value.
class LinearControlScale : public ControlScale {
 public:
  using Segment = std::array<double, 4>;

  LinearControlScale(double minimum, double maximum);

  void SetRange(double minimum, double maximum) override;
  void Clamp(double& value) const override;
  double GetMin() const override { return fSegments.front()[2]; }
  double GetMax() const override { return fSegments.back()[3]; }
  double PositionToValue(double position) const override;
  double ValueToPosition(double value) const override;
  double GetStep() const override { return fStep; }
  double GetFineStep() const override { return fFineStep; }

  // Turns the straight-scale position of x into a zone of the detent width that holds x.
  void AddDetent(double x);
  const std::vector<Segment>& Segments() const { return fSegments; }

 private:
  std::vector<Segment> fSegments;  // never empty
  double fStep = 0.1;
  double fFineStep = 0.01;
  double fDetentWidth = 0.1;
};

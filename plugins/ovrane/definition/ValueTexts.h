#pragma once
// Values as text. The descriptors give the host its value texts (number and unit apart, or
// joined with no blank: "50.0%", "20.00kHz", "-11.2dB"); the formatters give the editor's
// readouts theirs (a blank before a unit word: "20.00 kHz", "-11.2 dB"; percentages
// without decimals: "50%"). Numbers never depend on the process locale.
#include <string>

#include "core/params/ValueDescriptor.h"
#include "gui/controls/CStyleFormater.h"

namespace ovrane {

// Maps 0..1 onto a quantity that takes the values lo, mid and hi at 0, 0.5 and 1:
// taper(v) = 10^((v - shift) * span) - offset.
struct ThreePointTaper {
  ThreePointTaper(double lo, double mid, double hi);
  // In the precision the texts use: the exponent in double, rounded to float, raised in
  // float, the offset subtracted in double and the result rounded to float.
  float operator()(double v) const;

  double offset;
  double span;
  double shift;
};

// Envelope times in milliseconds: 100 ms at 0, 1000 ms at 0.5, 3000 ms at 1.
ThreePointTaper EnvelopeTimeTaper();
// Master volume as a linear gain: 0 at 0, 1 (0 dB) at 0.5, 7.94 (about +18 dB) at 1.
ThreePointTaper MasterVolumeTaper();

// `value` with `decimals` digits after the point, as printf's "%.Nf" would print it in the
// C locale.
std::string FixedText(double value, int decimals);

// The descriptors' shared text forms: the display text joins number and unit with no blank;
// the single-text form is the whole text with an empty unit.
class NumberAndUnitDescriptor : public ValueDescriptor {
 public:
  WideString MakeDisplayText(float value) const override;
  void GetSingleText(float value, WideString& text, WideString& unit) const override;
};

// |(v - min) / (max - min)| * 100 with one decimal, unit "%".
class ValueToPercentDescriptor : public NumberAndUnitDescriptor {
 public:
  ValueToPercentDescriptor(double minimum, double maximum) : fMin(minimum), fMax(maximum) {}
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;

 private:
  double fMin, fMax;
};

// A signed percentage of full scale: v / max from 0 up, -v / min below, one decimal, "%".
class ValueToNegativePercentDescriptor : public NumberAndUnitDescriptor {
 public:
  ValueToNegativePercentDescriptor(double minimum, double maximum) : fMin(minimum), fMax(maximum) {}
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;

 private:
  double fMin, fMax;
};

// v is log2 of hertz: "%.2f" kHz from 1000 Hz up, whole hertz below.
class FrequencyDescriptor : public NumberAndUnitDescriptor {
 public:
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;
};

// Envelope times: seconds with two decimals from 0.5 (1000 ms) up, whole milliseconds below.
class ADSRDescriptor : public NumberAndUnitDescriptor {
 public:
  ADSRDescriptor();
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;

 private:
  ThreePointTaper fTaper;
};

// Decibels with one decimal, a plus sign above 0.5, "-∞" at 0; unit "dB".
class MasterVolumeDescriptor : public NumberAndUnitDescriptor {
 public:
  MasterVolumeDescriptor();
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;

 private:
  ThreePointTaper fTaper;
};

// (v - min) / (max - min) as a whole percentage ("25%"). An empty range reads 0%.
class PercentFormater : public CStyleFormater {
 public:
  PercentFormater(double minimum, double maximum);
  WideString Format(double value) const override;

 private:
  double fMin, fMax;
};

// A signed whole percentage of full scale ("-50%" for -0.5 of -1..1).
class NegativePercentFormater : public CStyleFormater {
 public:
  NegativePercentFormater(double minimum, double maximum);
  WideString Format(double value) const override;

 private:
  double fMin, fMax;
};

// "1.00 kHz" from 1000 Hz up, "440 Hz" below; the value is log2 of hertz.
class FrequencyFormater : public CStyleFormater {
 public:
  FrequencyFormater();
  WideString Format(double value) const override;
};

// "1.00 s" from 0.5 up, "461 ms" below.
class ADSRFormater : public CStyleFormater {
 public:
  ADSRFormater();
  WideString Format(double value) const override;

 private:
  ThreePointTaper fTaper;
};

// "-∞ dB" at 0, "-11.2 dB", "+9.3 dB" (the plus sign above 0.5).
class MasterVolumeFormater : public CStyleFormater {
 public:
  MasterVolumeFormater();
  WideString Format(double value) const override;

 private:
  ThreePointTaper fTaper;
};

}  // namespace ovrane

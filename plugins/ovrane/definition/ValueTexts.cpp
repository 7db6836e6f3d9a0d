#include "ValueTexts.h"

#include <charconv>
#include <cmath>

#include "core/text/UtfConvert.h"

namespace ovrane {

namespace {

WideString Wide(const std::string& text) { return FromUtf8(text); }

// Rounded to the nearest integer, halves away from zero, then printed as "%d".
std::string WholeText(double value) { return std::to_string(std::lround(value)); }

// The minus sign and the infinity sign.
constexpr const char* kMinusInfinity = "-\u221E";

}  // namespace

ThreePointTaper::ThreePointTaper(double lo, double mid, double hi) {
  offset = (lo * hi - mid * mid) / (2.0 * mid - hi - lo);
  span = std::log10(offset + hi) - std::log10(offset + lo);
  shift = -std::log10(offset + lo) / span;
}

float ThreePointTaper::operator()(double v) const {
  const float exponent = static_cast<float>((v - shift) * span);
  return static_cast<float>(double(powf(10.0f, exponent)) - offset);
}

ThreePointTaper EnvelopeTimeTaper() { return ThreePointTaper(100.0, 1000.0, 3000.0); }
ThreePointTaper MasterVolumeTaper() { return ThreePointTaper(0.0, 1.0, 7.94); }

std::string FixedText(double value, int decimals) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[400];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, r.ptr);
}

// ---- descriptors --------------------------------------------------------------------------

WideString NumberAndUnitDescriptor::MakeDisplayText(float value) const {
  WideString text, unit;
  GetTextAndUnit(value, text, unit);
  return text + unit;
}

void NumberAndUnitDescriptor::GetSingleText(float value, WideString& text, WideString& unit) const {
  text = MakeDisplayText(value);
  unit.clear();
}

void ValueToPercentDescriptor::GetTextAndUnit(float value, WideString& text,
                                              WideString& unit) const {
  text = Wide(FixedText(std::fabs((double(value) - fMin) / (fMax - fMin)) * 100.0, 1));
  unit = u"%";
}

void ValueToNegativePercentDescriptor::GetTextAndUnit(float value, WideString& text,
                                                      WideString& unit) const {
  const double v = value;
  const double r = v >= 0 ? v / fMax : -v / fMin;
  text = Wide(FixedText(r * 100.0, 1));
  unit = u"%";
}

void FrequencyDescriptor::GetTextAndUnit(float value, WideString& text, WideString& unit) const {
  const double f = std::exp2(double(value));
  if (f >= 1000.0) {
    text = Wide(FixedText(f / 1000.0, 2));
    unit = u"kHz";
  } else {
    text = Wide(WholeText(f));
    unit = u"Hz";
  }
}

ADSRDescriptor::ADSRDescriptor() : fTaper(EnvelopeTimeTaper()) {}

void ADSRDescriptor::GetTextAndUnit(float value, WideString& text, WideString& unit) const {
  const float t = fTaper(value);
  // The unit follows the value, not the time: 0.5 is exactly 1000 ms.
  if (value >= 0.5f) {
    text = Wide(FixedText(double(t / 1000.0f), 2));
    unit = u"s";
  } else {
    text = Wide(std::to_string(std::lround(t)));
    unit = u"ms";
  }
}

MasterVolumeDescriptor::MasterVolumeDescriptor() : fTaper(MasterVolumeTaper()) {}

void MasterVolumeDescriptor::GetTextAndUnit(float value, WideString& text, WideString& unit) const {
  unit = u"dB";
  if (value == 0.0f) {
    text = Wide(kMinusInfinity);
    return;
  }
  const float db = 20.0f * std::log10(fTaper(value));
  // The sign follows the value: exactly 0.5 reads 0.0.
  text = Wide((value > 0.5f ? "+" : "") + FixedText(double(db), 1));
}

// ---- formatters ---------------------------------------------------------------------------

PercentFormater::PercentFormater(double minimum, double maximum)
    : CStyleFormater("%.0f%%"), fMin(minimum), fMax(maximum) {}

WideString PercentFormater::Format(double value) const {
  const double span = fMax - fMin;
  // A range without width (no parameter that shows a percentage has one) reads 0%.
  const double p = span != 0.0 ? (value - fMin) / span * 100.0 : 0.0;
  return CStyleFormater::Format(p);
}

NegativePercentFormater::NegativePercentFormater(double minimum, double maximum)
    : CStyleFormater("%.0f%%"), fMin(minimum), fMax(maximum) {}

WideString NegativePercentFormater::Format(double value) const {
  const double p = value >= 0 ? value / fMax * 100.0 : -(value / fMin) * 100.0;
  return CStyleFormater::Format(p);
}

FrequencyFormater::FrequencyFormater() : CStyleFormater("%.0f") {}

WideString FrequencyFormater::Format(double value) const {
  const double f = std::exp2(value);
  if (f >= 1000.0) return Wide(FixedText(f / 1000.0, 2) + " kHz");
  return Wide(WholeText(f) + " Hz");
}

ADSRFormater::ADSRFormater() : CStyleFormater("%.0f"), fTaper(EnvelopeTimeTaper()) {}

WideString ADSRFormater::Format(double value) const {
  const float v = static_cast<float>(value);
  const float t = fTaper(v);
  if (v >= 0.5f) return Wide(FixedText(double(t / 1000.0f), 2) + " s");
  return Wide(std::to_string(std::lround(t)) + " ms");
}

MasterVolumeFormater::MasterVolumeFormater()
    : CStyleFormater("%.0f"), fTaper(MasterVolumeTaper()) {}

WideString MasterVolumeFormater::Format(double value) const {
  if (value == 0.0) return Wide(std::string(kMinusInfinity) + " dB");
  const float db = 20.0f * std::log10(fTaper(value));
  return Wide((value > 0.5 ? "+" : "") + FixedText(double(db), 1) + " dB");
}

}  // namespace ovrane

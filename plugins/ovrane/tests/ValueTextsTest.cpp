// Value texts: the host's (descriptors) and the readouts' (formatters), case by case.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ValueTexts.h"
#include "core/text/UtfConvert.h"

using namespace ovrane;

namespace {

std::string Narrow(const WideString& s) { return ToUtf8(s); }

struct DescriptorCase {
  const char* what;
  std::function<std::shared_ptr<ValueDescriptor>()> make;
  float value;
  const char* number;
  const char* unit;
};

std::shared_ptr<ValueDescriptor> Percent(double lo, double hi) {
  return std::make_shared<ValueToPercentDescriptor>(lo, hi);
}
std::shared_ptr<ValueDescriptor> SignedPercent() {
  return std::make_shared<ValueToNegativePercentDescriptor>(-1.0, 1.0);
}
std::shared_ptr<ValueDescriptor> Frequency() { return std::make_shared<FrequencyDescriptor>(); }
std::shared_ptr<ValueDescriptor> EnvelopeTime() { return std::make_shared<ADSRDescriptor>(); }
std::shared_ptr<ValueDescriptor> Volume() { return std::make_shared<MasterVolumeDescriptor>(); }

const DescriptorCase kDescriptorCases[] = {
    {"gain 1", [] { return Percent(0, 1); }, 1.0f, "100.0", "%"},
    {"gain 0.25", [] { return Percent(0, 1); }, 0.25f, "25.0", "%"},
    {"below the range: absolute", [] { return Percent(0, 1); }, -0.25f, "25.0", "%"},
    {"sensitivity 3.5 of 1..6", [] { return Percent(1, 6); }, 3.5f, "50.0", "%"},
    {"pattern attack 50.5 of 1..100", [] { return Percent(1, 100); }, 50.5f, "50.0", "%"},
    {"amount -1", SignedPercent, -1.0f, "-100.0", "%"},
    {"amount -0.5", SignedPercent, -0.5f, "-50.0", "%"},
    {"amount 0", SignedPercent, 0.0f, "0.0", "%"},
    {"amount 0.5, no plus sign", SignedPercent, 0.5f, "50.0", "%"},
    {"amount 1", SignedPercent, 1.0f, "100.0", "%"},
    {"cut-off minimum", Frequency, float(std::log2(330.0)), "330", "Hz"},
    {"cut-off maximum", Frequency, float(std::log2(20000.0)), "20.00", "kHz"},
    {"2 kHz", Frequency, float(std::log2(2000.0)), "2.00", "kHz"},
    // log2(1000) in single precision is just below 1000 Hz.
    {"1 kHz as a float", Frequency, float(std::log2(1000.0)), "1000", "Hz"},
    {"999.6 Hz rounds to 1000 below the switch", Frequency, float(std::log2(999.6)), "1000", "Hz"},
    {"999.4 Hz", Frequency, float(std::log2(999.4)), "999", "Hz"},
    {"time 0", EnvelopeTime, 0.0f, "100", "ms"},
    {"time 0.25", EnvelopeTime, 0.25f, "461", "ms"},
    {"time 0.5 switches to seconds", EnvelopeTime, 0.5f, "1.00", "s"},
    {"time 0.75", EnvelopeTime, 0.75f, "1.80", "s"},
    {"time 1", EnvelopeTime, 1.0f, "3.00", "s"},
    {"volume 0", Volume, 0.0f, "-\u221E", "dB"},
    {"volume 0.25", Volume, 0.25f, "-11.2", "dB"},
    {"volume 0.5, no sign", Volume, 0.5f, "0.0", "dB"},
    {"volume 0.75", Volume, 0.75f, "+9.3", "dB"},
    {"volume 1", Volume, 1.0f, "+18.0", "dB"},
};

}  // namespace

TEST(ValueDescriptors, NumberAndUnitApartJoinedAndSingle) {
  for (const DescriptorCase& c : kDescriptorCases) {
    SCOPED_TRACE(c.what);
    auto d = c.make();
    WideString number, unit;
    d->GetTextAndUnit(c.value, number, unit);
    EXPECT_EQ(Narrow(number), c.number);
    EXPECT_EQ(Narrow(unit), c.unit);
    // The joined text has no blank between number and unit.
    EXPECT_EQ(Narrow(d->MakeDisplayText(c.value)), std::string(c.number) + c.unit);
    // The single-text form is the whole text with no unit.
    d->GetSingleText(c.value, number, unit);
    EXPECT_EQ(Narrow(number), std::string(c.number) + c.unit);
    EXPECT_TRUE(unit.empty());
  }
}

TEST(ValueFormatters, ReadoutTexts) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<NumericFormater>()> make;
    double value;
    const char* text;
  };
  auto percent = [] { return std::make_unique<PercentFormater>(0.0, 1.0); };
  auto signedPercent = [] { return std::make_unique<NegativePercentFormater>(-1.0, 1.0); };
  auto frequency = [] { return std::make_unique<FrequencyFormater>(); };
  auto time = [] { return std::make_unique<ADSRFormater>(); };
  auto volume = [] { return std::make_unique<MasterVolumeFormater>(); };
  const Case cases[] = {
      {"percent 0.25", percent, 0.25, "25%"},
      {"percent 0.5", percent, 0.5, "50%"},
      {"percent below the range keeps its sign", percent, -0.25, "-25%"},
      {"percent of 1..6", [] { return std::make_unique<PercentFormater>(1.0, 6.0); }, 3.5, "50%"},
      {"signed 1", signedPercent, 1.0, "100%"},
      {"signed -1", signedPercent, -1.0, "-100%"},
      {"signed -0.5", signedPercent, -0.5, "-50%"},
      {"signed 0", signedPercent, 0.0, "0%"},
      {"frequency maximum", frequency, std::log2(20000.0), "20.00 kHz"},
      {"frequency 1 kHz", frequency, std::log2(1000.0), "1.00 kHz"},
      {"frequency minimum", frequency, std::log2(330.0), "330 Hz"},
      {"frequency 440 Hz", frequency, std::log2(440.0), "440 Hz"},
      {"time 0", time, 0.0, "100 ms"},
      {"time 0.25", time, 0.25, "461 ms"},
      {"time 0.5", time, 0.5, "1.00 s"},
      {"time 1", time, 1.0, "3.00 s"},
      {"volume 0", volume, 0.0, "-\u221E dB"},
      {"volume 0.25", volume, 0.25, "-11.2 dB"},
      {"volume 0.5 without a plus sign", volume, 0.5, "0.0 dB"},
      {"volume 0.75", volume, 0.75, "+9.3 dB"},
      {"volume 1", volume, 1.0, "+18.0 dB"},
      // An empty range divides by nothing: it reads 0%, never "nan%".
      {"percent of an empty range", [] { return std::make_unique<PercentFormater>(0.0, 0.0); }, 0.0,
       "0%"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(c.make()->Format(c.value)), c.text) << c.what;
}

// The tapers hit their three points: the constants the texts rest on.
TEST(ValueFormatters, TapersPassThroughTheirThreePoints) {
  const ThreePointTaper time = EnvelopeTimeTaper();
  EXPECT_NEAR(time.offset, 7000.0 / 11.0, 1e-9);
  EXPECT_NEAR(time(0.0), 100.0, 1e-3);
  EXPECT_NEAR(time(0.5), 1000.0, 1e-2);
  EXPECT_NEAR(time(1.0), 3000.0, 2e-2);
  const ThreePointTaper volume = MasterVolumeTaper();
  EXPECT_NEAR(volume.offset, 0.16835016835016833, 1e-12);
  EXPECT_NEAR(volume.span, 1.6827189409097099, 1e-12);
  EXPECT_NEAR(volume.shift, 0.4598429518852803, 1e-12);
  EXPECT_NEAR(volume(0.5), 1.0, 1e-6);
  EXPECT_NEAR(volume(1.0), 7.94, 1e-5);
}

TEST(ValueFormatters, FixedTextIsPrintfsFixedForm) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{0.125, 2, "0.12"},       {2.5, 0, "2"},      {-0.04, 1, "-0.0"},
                        {1234.5678, 1, "1234.6"}, {1e-9, 3, "0.000"}, {-7.0, 0, "-7"}};
  for (const Case& c : cases) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.*f", c.decimals, c.value);
    EXPECT_EQ(FixedText(c.value, c.decimals), printed) << c.value;
    EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value;
  }
}

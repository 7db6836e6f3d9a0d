#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "qz7/model/ControllerNames.h"
#include "qz7/model/NumberText.h"
#include "qz7/model/PitchScale.h"
#include "qz7/model/PropertyValueDescriptor.h"

using namespace VEXA_QXR_Lumora;

namespace {

namespace texts {
VEXA_LOCAL_TABLE(kTestValues, "Test Values")
namespace kTestValues {
VEXA_LOCAL_STRING(kLow, "Low")
VEXA_LOCAL_STRING(kMid, "Mid")
VEXA_LOCAL_STRING(kHigh, "High")
}  // namespace kTestValues
}  // namespace texts

std::unique_ptr<EnumPropValueDesc> LowMidHigh(int32_t first) {
  namespace t = texts::kTestValues;
  return std::make_unique<EnumPropValueDesc>(
      std::vector<const LocalizedStrings::LocalStr*>{&t::kLow::Get(), &t::kMid::Get(),
                                                     &t::kHigh::Get()},
      first);
}

enum Form { kValue, kValueFor, kNumeric, kNumericFor };

struct Row {
  const char* what;
  std::function<std::unique_ptr<PropertyValueDescriptor>()> make;
  Form form;
  float value;
  const char16_t* text;
  const char16_t* unit;
};

// Every descriptor and each of its four forms, and the clone answers the same.
TEST(PropertyValueDescriptor, Texts) {
  const auto dflt = [] { return std::make_unique<DfltPropValueDesc>(); };
  const auto decibels = [] { return std::make_unique<DfltPropValueDesc>(u"dB"); };
  const auto percent = [] {
    return std::make_unique<FormattedPropValueDesc>("%0.1f", u"%", 100.0f);
  };
  const auto labelled = [] {
    return std::make_unique<LabelledPropValueDesc>(
        "%0.2f", u"Hz", std::vector<LabelledPropValueDesc::Label>{{1, u"One"}, {0, u"Off"}});
  };
  const auto logFreq = [] { return std::make_unique<LogFreqPropValueDesc>(); };
  const auto controller = [] { return std::make_unique<MidiControllerPropValueDesc>(); };
  const auto bits4 = [] { return std::make_unique<BinaryPropValueDesc>(4); };
  const auto bits16 = [] { return std::make_unique<BinaryPropValueDesc>(16); };
  const auto enumFrom0 = [] { return LowMidHigh(0); };
  const auto enumFromMinus1 = [] { return LowMidHigh(-1); };
  const Row rows[] = {
      {"default", dflt, kValue, 0.5f, u"0.5", u""},
      {"default", dflt, kNumericFor, 1e-7f, u"1e-07", u""},
      {"default", dflt, kValue, 1234567.0f, u"1.23457e+06", u""},
      {"default dB", decibels, kValue, 0.25f, u"0.25", u"dB"},
      {"default dB", decibels, kNumeric, -3.0f, u"-3", u"dB"},
      {"formatted", percent, kValue, 0.123f, u"12.3", u"%"},
      {"formatted", percent, kValueFor, -0.5f, u"-50.0", u"%"},
      {"formatted", percent, kNumericFor, 1.0f, u"100.0", u"%"},
      {"enum 0", enumFrom0, kValue, 0.0f, u"Low", u""},
      {"enum 0", enumFrom0, kValueFor, 2.9f, u"High", u""},
      {"enum 0", enumFrom0, kNumeric, 2.9f, u"2", u""},
      {"enum -1", enumFromMinus1, kValue, -1.0f, u"Low", u""},
      {"enum -1", enumFromMinus1, kValue, 0.0f, u"Mid", u""},
      {"enum -1", enumFromMinus1, kValue, 1.0f, u"High", u""},
      {"enum -1", enumFromMinus1, kNumericFor, -1.0f, u"-1", u""},
      {"labelled", labelled, kValue, 0.0f, u"Off", u""},
      {"labelled", labelled, kValueFor, 1.0f, u"One", u""},
      {"labelled", labelled, kValue, 0.5f, u"0.50", u"Hz"},
      {"labelled", labelled, kNumeric, 0.0f, u"0.00", u"Hz"},
      {"labelled", labelled, kNumericFor, 1.0f, u"1.00", u"Hz"},
      {"log freq", logFreq, kValue, FrequencyToPitchScale(999.0f), u"999", u"Hz"},
      {"log freq", logFreq, kValue, FrequencyToPitchScale(1000.0f), u"1.0", u"kHz"},
      {"log freq", logFreq, kValue, 0.0f, u"0", u"Hz"},
      {"log freq", logFreq, kValue, 1.0f, u"22.0", u"kHz"},
      {"log freq", logFreq, kNumericFor, FrequencyToPitchScale(7000.0f), u"7.0", u"kHz"},
      {"controller", controller, kValue, 0.0f, u"Mod Wheel", u""},
      {"controller", controller, kValueFor, 5.0f, u"Channel Volume", u""},
      {"controller", controller, kValue, 79.0f, u"119", u""},
      {"controller", controller, kNumeric, 5.0f, u"5", u""},
      {"controller", controller, kNumericFor, 37.0f, u"37", u""},
      {"binary", bits4, kValue, 6.0f, u"0110", u""},
      {"binary", bits4, kNumericFor, 9.0f, u"1001", u""},
      {"binary", bits16, kValue, 32769.0f, u"1000000000000001", u""},
  };
  for (const Row& r : rows) {
    const auto original = r.make();
    const auto clone = original->Clone();
    for (const PropertyValueDescriptor* d : {original.get(), clone.get()}) {
      WideString text = u"stale", unit = u"stale";
      switch (r.form) {
        case kValue: d->GetValueText(r.value, text, unit); break;
        case kValueFor: d->GetValueTextFor(nullptr, r.value, text, unit); break;
        case kNumeric: d->GetNumericText(r.value, text, unit); break;
        case kNumericFor: d->GetNumericTextFor(nullptr, r.value, text, unit); break;
      }
      EXPECT_EQ(WideString(r.text), text) << r.what << " form " << r.form << " of " << r.value;
      EXPECT_EQ(WideString(r.unit), unit) << r.what << " form " << r.form << " of " << r.value;
    }
  }
}

TEST(PropertyValueDescriptor, OutOfListValuesThrow) {
  WideString text, unit;
  const auto e = LowMidHigh(-1);
  for (float v : {-2.0f, 2.0f, 1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_THROW(e->GetValueText(v, text, unit), std::out_of_range) << v;
  try {
    e->GetValueText(2, text, unit);
  } catch (const std::out_of_range& x) {
    EXPECT_STREQ("invalid vector<T> subscript", x.what());
  }
  const MidiControllerPropValueDesc controller;
  EXPECT_THROW(controller.GetValueText(80, text, unit), std::out_of_range);
  EXPECT_THROW(controller.GetValueText(-1, text, unit), std::out_of_range);
}

TEST(PropertyValueDescriptor, TruncationAsTheProcessorDoesIt) {
  const struct {
    float in;
    int32_t out;
  } rows[] = {{2.9f, 2},
              {-2.9f, -2},
              {-0.5f, 0},
              {2147483520.0f, 2147483520},
              {-2147483648.0f, INT32_MIN},
              {2147483648.0f, INT32_MIN},
              {-2147483904.0f, INT32_MIN},
              {std::numeric_limits<float>::quiet_NaN(), INT32_MIN}};
  for (const auto& r : rows) EXPECT_EQ(r.out, TruncateToInt(r.in)) << r.in;
}

// A format from a translation reaches the C library only when it prints one number.
TEST(NumberText, OnlyNumberFormatsArePrinted) {
  const struct {
    const char* format;
    bool accepted;
    const char* printed;  // of 2.5
  } rows[] = {
      {"%0.1f", true, "2.5"},
      {"%g", true, "2.5"},
      {"%+08.3e", true, "+2.500e+00"},
      {"%lf Hz", true, "2.500000 Hz"},
      {"100%% %0.0f", true, "100% 2"},
      {"plain", true, "plain"},
      {"%s", false, "2.5"},
      {"%n", false, "2.5"},
      {"%d", false, "2.5"},
      {"%f %f", false, "2.5"},
      {"%*f", false, "2.5"},
      {"%.*f", false, "2.5"},
      {"%Lf", false, "2.5"},
      {"%", false, "2.5"},
      {"%0.1f%s", false, "2.5"},
      {"%1$f", false, "2.5"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.accepted, IsNumberFormat(r.format)) << r.format;
    EXPECT_EQ(r.printed, PrintNumber(r.format, 2.5)) << r.format;
  }
  EXPECT_FALSE(IsNumberFormat(nullptr));
  // The buffer bounds the text.
  EXPECT_EQ("1.23", PrintNumber("%0.6f", 1.234567, 5));
  EXPECT_EQ(1023u, PrintNumber("%01500.1f", 1.0).size());
}

}  // namespace

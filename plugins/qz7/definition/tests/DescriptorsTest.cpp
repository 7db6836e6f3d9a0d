// Value texts of the synthesizer's own descriptors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DefinitionFixture.h"
#include "core/util/StringUtils.h"
#include "qz7/definition/SynthValueDescriptors.h"

namespace {

using namespace VEXA_QXR_Lumora;

std::string Utf8(const WideString& text) { return MakeStringFromWString(text, kEncodingUtf8); }

enum class Form { kValue, kNumeric, kNumericFor };

struct Case {
  const char* what;
  std::function<std::unique_ptr<PropertyValueDescriptor>()> make;
  Form form;
  float value;
  const char* text;
  const char* unit;
};

TEST(SynthValueDescriptors, TextsAndUnits) {
  auto db = [] { return std::make_unique<DecibelPropValueDesc>(-96.0f); };
  auto ms = [] { return std::make_unique<MilliSecPropValueDesc>(); };
  auto time = [] { return std::make_unique<TimePropValueDesc>(); };
  auto hold = [] { return std::make_unique<HoldPropValueDesc>(); };
  auto pan = [] { return std::make_unique<PanPropValueDesc>(); };
  auto pitch = [] { return std::make_unique<OscPitchPropValueDesc>(0); };
  const Case cases[] = {
      {"dB floor", db, Form::kValue, -96.0f, "-\xE2\x88\x9E", "dB"},
      {"dB below floor", db, Form::kValue, -120.0f, "-\xE2\x88\x9E", "dB"},
      {"dB", db, Form::kValue, -95.6f, "-96", "dB"},
      {"dB 0", db, Form::kValue, 0.0f, "0", "dB"},
      {"dB amount", db, Form::kNumeric, -12.4f, "-12", "dB"},
      {"ms 0", ms, Form::kValue, 0.0f, "0", "ms"},
      {"ms fraction", ms, Form::kValue, 0.4f, "0.4", "ms"},
      {"ms", ms, Form::kValue, 999.0f, "999", "ms"},
      {"ms to s", ms, Form::kValue, 1000.0f, "1.000", "seconds"},
      {"ms negative", ms, Form::kValue, -5.0f, "-5.0", "ms"},
      {"time", time, Form::kValue, 2500.0f, "2.5", "seconds"},
      {"time ms", time, Form::kValue, 250.0f, "250", "ms"},
      {"hold 0", hold, Form::kValue, 0.0f, "until note off", ""},
      {"hold", hold, Form::kValue, 250.0f, "250", "ms after note off"},
      {"hold s", hold, Form::kValue, 1500.0f, "1.500", "sec after note off"},
      {"hold fraction", hold, Form::kValue, 0.5f, "0.5", "ms after note off"},
      {"hold decay", hold, Form::kValue, -19750.0f, "250", "ms after decay"},
      {"hold decay 0", hold, Form::kValue, -20000.0f, "0.0", "ms after decay"},
      {"hold decay s", hold, Form::kValue, -18000.0f, "2.000", "sec after decay"},
      {"hold amount s", hold, Form::kNumeric, -1500.0f, "-1.500", "sec"},
      {"hold amount ms", hold, Form::kNumeric, -2.0f, "-2.0", "ms"},
      {"hold amount 0", hold, Form::kNumeric, 0.0f, "0", "ms"},
      {"hold amount for", hold, Form::kNumericFor, 1000.0f, "1.000", "sec"},
      {"pan left", pan, Form::kValue, 0.0f, "Left", ""},
      {"pan right", pan, Form::kValue, 1.0f, "Right", ""},
      {"pan centre", pan, Form::kValue, 0.5f, "Center", ""},
      {"pan R", pan, Form::kValue, 0.75f, "50", "% R"},
      {"pan L", pan, Form::kValue, 0.25f, "50", "% L"},
      {"pan amount", pan, Form::kNumeric, 0.25f, "25", "%"},
      {"pan amount for", pan, Form::kNumericFor, -0.5f, "-50", "%"},
      {"pitch plain", pitch, Form::kValue, 1200.0f, "12.00", "semitones"},
  };
  for (const Case& c : cases) {
    const auto original = c.make();
    const auto clone = original->Clone();
    for (const PropertyValueDescriptor* d : {original.get(), clone.get()}) {
      WideString text, unit = u"stale";
      switch (c.form) {
        case Form::kValue: d->GetValueText(c.value, text, unit); break;
        case Form::kNumeric: d->GetNumericText(c.value, text, unit); break;
        case Form::kNumericFor: d->GetNumericTextFor(nullptr, c.value, text, unit); break;
      }
      EXPECT_EQ(Utf8(text), c.text) << c.what;
      EXPECT_EQ(Utf8(unit), c.unit) << c.what;
    }
  }
}

// Pitch and filter offsets: semitones with key follow, the frequency from middle C without.
TEST(SynthValueDescriptors, KeyFollowOffsetsShowFrequencies) {
  SetSoundValuesAccess(deftest::ValuesOf);
  deftest::ValueSound sound;
  struct FreqCase {
    bool filter;
    float keyFollow;
    double rate;
    float cents;
    const char* text;
    const char* unit;
  };
  const FreqCase cases[] = {
      {false, 1, 44100, 1200, "12.00", "semitones"},
      {false, -2, 44100, -350, "-3.50", "semitones"},
      {false, 0, 44100, 0, "261.6", "Hz"},
      {false, 0, 44100, 1200, "523.3", "Hz"},
      {false, 0, 44100, 3600, "2.1", "kHz"},
      {false, 0, 44100, -6000, "8.2", "Hz"},
      {false, 0, 44100, -12000, "0.26", "Hz"},
      {false, 0, 8000, 8400, "4.0", "kHz"},
      {true, 0, 44100, 0, "262.000", "Hz"},
      {true, 0, 44100, -12000, "0", "Hz"},
      {true, 0, 44100, 1200, "523.000", "Hz"},
      {true, 1, 44100, 1200, "12.00", "semitones"},
      // Held at half the sample rate, so the frequency is exact: rounding ties and the kHz
      // threshold (texts from numpy, rounding the double quotient once to float).
      {false, 0, 44100, 8400, "22.1", "kHz"},
      {false, 0, 2100, 8400, "1.1", "kHz"},
      {true, 0, 2100, 8400, "1.1", "kHz"},
      {false, 0, 1999.99998, 8400, "1.0", "kHz"},
      {false, 0, 156.9, 8400, "78.5", "Hz"},
  };
  for (const FreqCase& c : cases) {
    std::unique_ptr<KeyFollowFreqValueDesc> d;
    if (c.filter)
      d = std::make_unique<FiltFreqPropValueDesc>(1);
    else
      d = std::make_unique<OscPitchPropValueDesc>(2);
    EXPECT_EQ(d->GetKeyFollowID(), c.filter ? 1212 : 1042);
    sound.values[d->GetKeyFollowID()] = c.keyFollow;
    sound.sampleRate = c.rate;
    WideString text, unit;
    d->Clone()->GetValueTextFor(deftest::AsSound(sound), c.cents, text, unit);
    EXPECT_EQ(Utf8(text), c.text) << c.cents << (c.filter ? " filter" : " pitch");
    EXPECT_EQ(Utf8(unit), c.unit) << c.cents;
    d->GetNumericTextFor(deftest::AsSound(sound), c.cents, text,
                         unit);  // amounts read the same way
    EXPECT_EQ(Utf8(text), c.text) << c.cents;
  }
  // 8400 cents (about 33.5 kHz) is held at half the sample rate.
  sound.values[1002] = 0;
  sound.sampleRate = 44100;
  WideString limited, unit;
  OscPitchPropValueDesc(0).GetValueTextFor(deftest::AsSound(sound), 8400, limited, unit);
  WideString nyquist;
  OscPitchPropValueDesc(0).GetValueTextFor(deftest::AsSound(sound), 9000, nyquist, unit);
  EXPECT_EQ(limited, nyquist);
  EXPECT_EQ(Utf8(unit), "kHz");
  SetSoundValuesAccess(nullptr);
  OscPitchPropValueDesc(0).GetValueTextFor(deftest::AsSound(sound), 1200, limited, unit);
  EXPECT_EQ(Utf8(limited), "12.00");  // no way to the sound: the plain text
}

}  // namespace

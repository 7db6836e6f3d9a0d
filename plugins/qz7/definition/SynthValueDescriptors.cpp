#include "SynthValueDescriptors.h"

#include <algorithm>
#include <cmath>

#include "DefinitionStrings.h"
#include "SoundValues.h"
#include "qz7/model/NumberText.h"
#include "qz7/model/Tuning.h"

namespace VEXA_QXR_Lumora {

namespace {

namespace LS = LocalizedStrings;

WideString Number(const char* format, double value) { return PrintNumberText(format, value); }

// Milliseconds below 1000 in whole numbers, or one decimal strictly between 0 and 1 and below 0.
WideString MilliSecondsText(float value) {
  return Number(value >= 1.0f || value == 0.0f ? "%0.0f" : "%0.1f", value);
}

void TimeText(float value, const char* secondsFormat, WideString& text, WideString& unit) {
  if (value >= 1000.0f) {
    text = Number(secondsFormat, 0.001f * value);
    unit = LS::kMillisecondFormats::kSec::Get().GetText();
  } else {
    text = MilliSecondsText(value);
    unit = LS::kMillisecondFormats::kMSec::Get().GetText();
  }
}

}  // namespace

// ---- SoundValues access

namespace {
SoundValuesAccess gSoundValuesAccess = nullptr;
}

void SetSoundValuesAccess(SoundValuesAccess access) { gSoundValuesAccess = access; }

const SoundValues* SoundValuesOf(const Sound* sound) {
  return sound != nullptr && gSoundValuesAccess != nullptr ? gSoundValuesAccess(sound) : nullptr;
}

void AmountTextPropValueDesc::GetNumericTextFor(Sound*, float value, WideString& text,
                                                WideString& unit) const {
  GetNumericText(value, text, unit);
}

// ---- Decibel

std::unique_ptr<PropertyValueDescriptor> DecibelPropValueDesc::Clone() const {
  return std::make_unique<DecibelPropValueDesc>(*this);
}

void DecibelPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  text =
      value <= fThreshold ? LS::kDecibleFormats::kNegInf::Get().GetText() : Number("%0.0f", value);
  unit = LS::kDecibleFormats::kdB::Get().GetText();
}

// ---- Milliseconds and seconds

std::unique_ptr<PropertyValueDescriptor> MilliSecPropValueDesc::Clone() const {
  return std::make_unique<MilliSecPropValueDesc>(*this);
}

void MilliSecPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  TimeText(value, "%0.3f", text, unit);
}

std::unique_ptr<PropertyValueDescriptor> TimePropValueDesc::Clone() const {
  return std::make_unique<TimePropValueDesc>(*this);
}

void TimePropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  TimeText(value, "%0.1f", text, unit);
}

// ---- Hold

std::unique_ptr<PropertyValueDescriptor> HoldPropValueDesc::Clone() const {
  return std::make_unique<HoldPropValueDesc>(*this);
}

void HoldPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  namespace H = LS::kHoldFormats;
  if (value == 0.0f) {
    text = H::kNoteOff::Get().GetText();
    unit.clear();
    return;
  }
  const bool afterNoteOff = value > 0.0f;
  const float t = afterNoteOff ? value : value + 20000.0f;
  if (t >= 1000.0f) {
    text = Number("%0.3f", 0.001f * t);
    unit = (afterNoteOff ? H::kSecAfter::Get() : H::kSecBefore::Get()).GetText();
  } else {
    text = Number(t >= 1.0f ? "%0.0f" : "%0.1f", t);
    unit = (afterNoteOff ? H::kMSecAfter::Get() : H::kMSecBefore::Get()).GetText();
  }
}

void HoldPropValueDesc::GetNumericText(float value, WideString& text, WideString& unit) const {
  if (std::fabs(value) >= 1000.0f) {
    text = Number("%0.3f", 0.001f * value);
    unit = LS::kHoldFormats::kSecDelta::Get().GetText();
  } else {
    text = MilliSecondsText(value);
    unit = LS::kHoldFormats::kMSecDelta::Get().GetText();
  }
}

// ---- Pan

std::unique_ptr<PropertyValueDescriptor> PanPropValueDesc::Clone() const {
  return std::make_unique<PanPropValueDesc>(*this);
}

void PanPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  namespace P = LS::kPanValues;
  unit.clear();
  if (value == 0.0f) {
    text = P::kLeft::Get().GetText();
  } else if (value == 1.0f) {
    text = P::kRight::Get().GetText();
  } else if (value == 0.5f) {
    text = P::kCenter::Get().GetText();
  } else if (value > 0.5f) {
    text = Number("%0.0f", (2.0f * value - 1.0f) * 100.0f);
    unit = P::kRightUnits::Get().GetText();
  } else {
    text = Number("%0.0f", (2.0f * value - 1.0f) * -100.0f);
    unit = P::kLeftUnits::Get().GetText();
  }
}

void PanPropValueDesc::GetNumericText(float value, WideString& text, WideString& unit) const {
  text = Number("%0.0f", 100.0f * value);
  unit = LS::kPanValues::kDeltaUnits::Get().GetText();
}

// ---- Pitch and filter frequency

KeyFollowFreqValueDesc::KeyFollowFreqValueDesc(PropertyID keyFollowID, bool filter)
    : FormattedPropValueDesc("%0.2f", LS::kSettingValueFormats::kSemitones::Get().GetText(), 0.01f),
      fKeyFollowID(keyFollowID),
      fFilter(filter) {}

void KeyFollowFreqValueDesc::GetValueTextFor(Sound* context, float value, WideString& text,
                                             WideString& unit) const {
  const SoundValues* sound = SoundValuesOf(context);
  if (sound == nullptr) {
    GetValueText(value, text, unit);
    return;
  }
  GetFrequencyText(sound->GetSettingsValue(fKeyFollowID), sound->GetSampleRate(), value, text,
                   unit);
}

void KeyFollowFreqValueDesc::GetFrequencyText(float keyFollow, double sampleRate, float value,
                                              WideString& text, WideString& unit) const {
  if (keyFollow != 0.0f) {
    GetValueText(value, text, unit);
    return;
  }
  const double middleC = EvenTempered().PitchToFrequency(60.0f);
  double f = middleC * std::pow(2.0, value * 0.0008333333333333334);
  f = std::min(f, 0.5 * sampleRate);
  // The quotients are taken in double and only then rounded: in float, 22050 Hz would read
  // as 22.0 kHz and 78.45 Hz as 78.4 Hz. The comparisons are in float.
  const auto RoundTo = [f](double scale, double step) {
    return std::roundf(static_cast<float>(scale * f / step)) * step;
  };
  const auto hz = static_cast<float>(f);
  if (hz >= 1000.0f) {
    text = Number("%0.1f", RoundTo(0.001, 0.1));
    unit = LS::kFreqFormats::kkHz::Get().GetText();
    return;
  }
  if (fFilter) {
    text = Number(hz >= 1.0f ? "%0.3f" : "%0.0f", std::roundf(hz));
  } else if (hz >= 1.0f) {
    text = Number("%0.1f", RoundTo(1.0, 0.1));
  } else {
    text = Number("%0.2f", RoundTo(1.0, 0.01));
  }
  unit = LS::kFreqFormats::kHz::Get().GetText();
}

FiltFreqPropValueDesc::FiltFreqPropValueDesc(int32_t filter)
    : KeyFollowFreqValueDesc(FilterParamIDBase(filter) + 2, true) {}

std::unique_ptr<PropertyValueDescriptor> FiltFreqPropValueDesc::Clone() const {
  return std::make_unique<FiltFreqPropValueDesc>(*this);
}

OscPitchPropValueDesc::OscPitchPropValueDesc(int32_t oscillator)
    : KeyFollowFreqValueDesc(OscillatorParamIDBase(oscillator) + 2, false) {}

std::unique_ptr<PropertyValueDescriptor> OscPitchPropValueDesc::Clone() const {
  return std::make_unique<OscPitchPropValueDesc>(*this);
}

}  // namespace VEXA_QXR_Lumora

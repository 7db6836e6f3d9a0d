#pragma once
// Value texts of particular synthesizer properties: levels in dB, times, envelope hold times,
// stereo positions, and pitch and filter offsets shown as frequencies when the section does
// not follow the keyboard. Words and units are looked up in the string tables every time.
#include <cstdint>
#include <memory>

#include "qz7/model/PropertyID.h"
#include "qz7/model/PropertyValueDescriptor.h"

namespace VEXA_QXR_Lumora {

class DecibelPropValueDesc : public PropertyValueDescriptor {
 public:
  explicit DecibelPropValueDesc(float silenceThreshold) : fThreshold(silenceThreshold) {}
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;

 private:
  float fThreshold;
};

class MilliSecPropValueDesc : public PropertyValueDescriptor {
 public:
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;
};

// As milliseconds, with one decimal of seconds from 1000 ms.
class TimePropValueDesc : public PropertyValueDescriptor {
 public:
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;
};

// Descriptors whose amounts read differently from their values, whatever the sound.
class AmountTextPropValueDesc : public PropertyValueDescriptor {
 public:
  void GetNumericTextFor(Sound* context, float value, WideString& text,
                         WideString& unit) const final;
};

// 0 holds until note off, a positive time counts after the note off, a negative one (offset
// by 20000) after the decay.
class HoldPropValueDesc : public AmountTextPropValueDesc {
 public:
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;
  void GetNumericText(float value, WideString& text, WideString& unit) const override;
};

class PanPropValueDesc : public AmountTextPropValueDesc {
 public:
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;
  void GetNumericText(float value, WideString& text, WideString& unit) const override;
};

// Cents shown as semitones; without key follow, as the frequency reached from middle C.
class KeyFollowFreqValueDesc : public FormattedPropValueDesc {
 public:
  void GetValueTextFor(Sound* context, float value, WideString& text,
                       WideString& unit) const override;
  // The text of `value` for a sound whose key-follow value and sample rate are given.
  void GetFrequencyText(float keyFollow, double sampleRate, float value, WideString& text,
                        WideString& unit) const;
  PropertyID GetKeyFollowID() const { return fKeyFollowID; }

 protected:
  KeyFollowFreqValueDesc(PropertyID keyFollowID, bool filter);

 private:
  PropertyID fKeyFollowID;
  bool fFilter;
};

class FiltFreqPropValueDesc : public KeyFollowFreqValueDesc {
 public:
  explicit FiltFreqPropValueDesc(int32_t filter);
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
};

class OscPitchPropValueDesc : public KeyFollowFreqValueDesc {
 public:
  explicit OscPitchPropValueDesc(int32_t oscillator);
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
};

}  // namespace VEXA_QXR_Lumora

#pragma once
// Value descriptors: what turns a property's float value into the text shown to the user, as a
// number text and a unit text (callers join them with a blank when the unit is not empty). A
// property owns its descriptor; each modulation amount of a modulatable property owns a clone.
//
// The "For" forms receive the sound whose value is shown, so that a text may depend on another
// property of it; the numeric forms give the text of an amount rather than of a setting.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/strings/LocalStr.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class Sound;

class PropertyValueDescriptor {
 public:
  virtual ~PropertyValueDescriptor() = default;
  virtual std::unique_ptr<PropertyValueDescriptor> Clone() const = 0;
  virtual void GetValueText(float value, WideString& text, WideString& unit) const = 0;
  virtual void GetValueTextFor(Sound* context, float value, WideString& text,
                               WideString& unit) const;
  virtual void GetNumericText(float value, WideString& text, WideString& unit) const;
  virtual void GetNumericTextFor(Sound* context, float value, WideString& text,
                                 WideString& unit) const;
};

// "%g" and the stored unit.
class DfltPropValueDesc : public PropertyValueDescriptor {
 public:
  DfltPropValueDesc() = default;
  explicit DfltPropValueDesc(WideString unit) : fUnit(std::move(unit)) {}
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;

 private:
  WideString fUnit;
};

// The format applied to value x scale (a float product), then the unit.
class FormattedPropValueDesc : public PropertyValueDescriptor {
 public:
  FormattedPropValueDesc(std::string format, WideString unit, float scale)
      : fFormat(std::move(format)), fUnit(std::move(unit)), fScale(scale) {}
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;

 protected:
  std::string fFormat;
  WideString fUnit;
  float fScale;
};

// Enumerations: the name at position (int) value - first value. The names are shared string
// objects, not owned.
class EnumPropValueDesc : public PropertyValueDescriptor {
 public:
  EnumPropValueDesc(std::vector<const LocalizedStrings::LocalStr*> names, int32_t firstValue)
      : fNames(std::move(names)), fFirstValue(firstValue) {}
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  // A position outside the list throws std::out_of_range.
  void GetValueText(float value, WideString& text, WideString& unit) const override;
  void GetNumericText(float value, WideString& text, WideString& unit) const override;
  void GetNumericTextFor(Sound* context, float value, WideString& text,
                         WideString& unit) const override;

 private:
  std::vector<const LocalizedStrings::LocalStr*> fNames;
  int32_t fFirstValue;
};

// Numbers with names for a few exact values.
class LabelledPropValueDesc : public PropertyValueDescriptor {
 public:
  struct Label {
    float value;
    WideString label;
  };
  // The labels are kept in ascending order of value.
  LabelledPropValueDesc(std::string format, WideString unit, std::vector<Label> labels);
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;
  void GetNumericText(float value, WideString& text, WideString& unit) const override;
  void GetNumericTextFor(Sound* context, float value, WideString& text,
                         WideString& unit) const override;

 private:
  std::string fFormat;
  WideString fUnit;
  std::vector<Label> fLabels;
};

// A frequency-scale value shown as the frequency it stands for, in Hz or, from 1000 Hz up, kHz.
class LogFreqPropValueDesc : public PropertyValueDescriptor {
 public:
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;
};

// An index into the list of assignable MIDI controllers, shown by the controller's full name.
class MidiControllerPropValueDesc : public PropertyValueDescriptor {
 public:
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;
  void GetNumericText(float value, WideString& text, WideString& unit) const override;
  void GetNumericTextFor(Sound* context, float value, WideString& text,
                         WideString& unit) const override;
};

// A bit field: one "0" or "1" per bit, least significant first.
class BinaryPropValueDesc : public PropertyValueDescriptor {
 public:
  explicit BinaryPropValueDesc(int32_t bitCount) : fBitCount(bitCount) {}
  std::unique_ptr<PropertyValueDescriptor> Clone() const override;
  void GetValueText(float value, WideString& text, WideString& unit) const override;

 private:
  int32_t fBitCount;
};

// A float truncated toward zero as the processor does it: a NaN or a value outside the int32
// range gives INT32_MIN.
int32_t TruncateToInt(float value);

}  // namespace VEXA_QXR_Lumora

namespace LocalizedStrings {
VEXA_LOCAL_TABLE(kFreqPropFormats, "Frequency formatting strings")
namespace kFreqPropFormats {
VEXA_LOCAL_STRING(kHz, "Hz")
VEXA_LOCAL_STRING(kHzFormat, "%0.0f")
VEXA_LOCAL_STRING(kkHz, "kHz")
VEXA_LOCAL_STRING(kkHzFormat, "%0.1f")
}  // namespace kFreqPropFormats
}  // namespace LocalizedStrings

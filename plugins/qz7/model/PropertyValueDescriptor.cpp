#include "PropertyValueDescriptor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ControllerNames.h"
#include "NumberText.h"
#include "PitchScale.h"
#include "core/util/StringUtils.h"

namespace VEXA_QXR_Lumora {

namespace {

WideString DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  return WideString(digits.begin(), digits.end());
}

std::string Utf8Text(const LocalizedStrings::LocalStr& string) {
  return MakeStringFromWString(string.GetText(), kEncodingUtf8);
}

}  // namespace

int32_t TruncateToInt(float value) {
  if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// ---- PropertyValueDescriptor

void PropertyValueDescriptor::GetValueTextFor(Sound*, float value, WideString& text,
                                              WideString& unit) const {
  GetValueText(value, text, unit);
}

void PropertyValueDescriptor::GetNumericText(float value, WideString& text,
                                             WideString& unit) const {
  GetValueText(value, text, unit);
}

void PropertyValueDescriptor::GetNumericTextFor(Sound* context, float value, WideString& text,
                                                WideString& unit) const {
  GetValueTextFor(context, value, text, unit);
}

// ---- DfltPropValueDesc

std::unique_ptr<PropertyValueDescriptor> DfltPropValueDesc::Clone() const {
  return std::make_unique<DfltPropValueDesc>(*this);
}

void DfltPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  text = PrintNumberText("%g", value, 112);
  unit = fUnit;
}

// ---- FormattedPropValueDesc

std::unique_ptr<PropertyValueDescriptor> FormattedPropValueDesc::Clone() const {
  return std::make_unique<FormattedPropValueDesc>(*this);
}

void FormattedPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  const float scaled = value * fScale;
  text = PrintNumberText(fFormat.c_str(), scaled);
  unit = fUnit;
}

// ---- EnumPropValueDesc

std::unique_ptr<PropertyValueDescriptor> EnumPropValueDesc::Clone() const {
  return std::make_unique<EnumPropValueDesc>(*this);
}

void EnumPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  const int64_t index = int64_t(TruncateToInt(value)) - fFirstValue;
  if (index < 0 || index >= int64_t(fNames.size()) || !fNames[size_t(index)])
    throw std::out_of_range("invalid vector<T> subscript");
  text = fNames[size_t(index)]->GetText();
  unit.clear();
}

void EnumPropValueDesc::GetNumericText(float value, WideString& text, WideString& unit) const {
  text = DecimalText(TruncateToInt(value));
  unit.clear();
}

void EnumPropValueDesc::GetNumericTextFor(Sound*, float value, WideString& text,
                                          WideString& unit) const {
  GetNumericText(value, text, unit);
}

// ---- LabelledPropValueDesc

LabelledPropValueDesc::LabelledPropValueDesc(std::string format, WideString unit,
                                             std::vector<Label> labels)
    : fFormat(std::move(format)), fUnit(std::move(unit)), fLabels(std::move(labels)) {
  std::stable_sort(fLabels.begin(), fLabels.end(),
                   [](const Label& a, const Label& b) { return a.value < b.value; });
}

std::unique_ptr<PropertyValueDescriptor> LabelledPropValueDesc::Clone() const {
  return std::make_unique<LabelledPropValueDesc>(*this);
}

void LabelledPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  const auto found = std::lower_bound(fLabels.begin(), fLabels.end(), value,
                                      [](const Label& l, float v) { return l.value < v; });
  if (found != fLabels.end() && found->value == value) {
    text = found->label;
    unit.clear();
    return;
  }
  LabelledPropValueDesc::GetNumericText(value, text, unit);
}

void LabelledPropValueDesc::GetNumericText(float value, WideString& text, WideString& unit) const {
  text = PrintNumberText(fFormat.c_str(), value);
  unit = fUnit;
}

void LabelledPropValueDesc::GetNumericTextFor(Sound*, float value, WideString& text,
                                              WideString& unit) const {
  GetNumericText(value, text, unit);
}

// ---- LogFreqPropValueDesc

std::unique_ptr<PropertyValueDescriptor> LogFreqPropValueDesc::Clone() const {
  return std::make_unique<LogFreqPropValueDesc>(*this);
}

void LogFreqPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  namespace strings = LocalizedStrings::kFreqPropFormats;
  const float frequency = PitchScaleToFrequency(value);
  if (frequency >= 1000.0f) {
    text = PrintNumberText(Utf8Text(strings::kkHzFormat::Get()).c_str(), frequency * 0.001);
    unit = strings::kkHz::Get().GetText();
  } else {
    text = PrintNumberText(Utf8Text(strings::kHzFormat::Get()).c_str(), frequency);
    unit = strings::kHz::Get().GetText();
  }
}

// ---- MidiControllerPropValueDesc

std::unique_ptr<PropertyValueDescriptor> MidiControllerPropValueDesc::Clone() const {
  return std::make_unique<MidiControllerPropValueDesc>(*this);
}

void MidiControllerPropValueDesc::GetValueText(float value, WideString& text,
                                               WideString& unit) const {
  text = GetControllerName(TruncateToInt(value));
  unit.clear();
}

void MidiControllerPropValueDesc::GetNumericText(float value, WideString& text,
                                                 WideString& unit) const {
  text = DecimalText(TruncateToInt(value));
  unit.clear();
}

void MidiControllerPropValueDesc::GetNumericTextFor(Sound*, float value, WideString& text,
                                                    WideString& unit) const {
  GetNumericText(value, text, unit);
}

// ---- BinaryPropValueDesc

std::unique_ptr<PropertyValueDescriptor> BinaryPropValueDesc::Clone() const {
  return std::make_unique<BinaryPropValueDesc>(*this);
}

void BinaryPropValueDesc::GetValueText(float value, WideString& text, WideString& unit) const {
  const uint32_t bits = uint32_t(TruncateToInt(value));
  text.clear();
  for (int32_t bit = 0; bit < fBitCount; ++bit)
    text.push_back(bit < 32 && (bits >> bit) & 1u ? u'1' : u'0');
  unit.clear();
}

}  // namespace VEXA_QXR_Lumora

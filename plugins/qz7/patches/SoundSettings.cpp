#include "qz7/patches/SoundSettings.h"

#include <stdexcept>

#include "qz7/patches/SoundDef.h"

namespace VEXA_QXR_Lumora {

Settings::~Settings() = default;

void Settings::AssignTitle(const Settings& other) {
  if (this != &other) fTitle = other.fTitle;
}

SoundSettings::SoundSettings(const SoundDef& definition, int32_t tag)
    : fValues(static_cast<size_t>(definition.GetNumScalarProperties())),
      fStrings(static_cast<size_t>(definition.GetNumStringProperties())),
      fDefinition(&definition),
      fTag(tag) {
  ResetToDefaults();
}

SoundSettings::SoundSettings(const SoundSettings& other) = default;

void SoundSettings::Assign(const SoundSettings& other) {
  if (this == &other) return;
  // The arrays are laid out by the definition's tables: another definition's do not fit.
  if (other.fDefinition != fDefinition)
    throw std::invalid_argument("SoundSettings::Assign: settings of another definition");
  AssignTitle(other);
  fPrepared = other.fPrepared;
  fValues = other.fValues;
  fStrings = other.fStrings;
}

void SoundSettings::ResetToDefaults() {
  for (size_t i = 0; i < fValues.size(); ++i)
    fValues[i] = fDefinition->GetScalarPropertyInfoByIndex(static_cast<int32_t>(i))->GetDefault();
  for (size_t i = 0; i < fStrings.size(); ++i) {
    const auto* info = dynamic_cast<const StringPropertyInfo*>(
        fDefinition->GetStringPropertyInfoByIndex(static_cast<int32_t>(i)));
    fStrings[i] = info ? info->GetDefault() : WideString();
  }
}

float SoundSettings::GetScalarValue(PropertyID id) const {
  return fValues[static_cast<size_t>(fDefinition->GetScalarPropertyIndex(id))];
}

float SoundSettings::SetScalarValue(PropertyID id, float value) {
  const float quantized = fDefinition->QuantizeValue(id, value);
  fValues[static_cast<size_t>(fDefinition->GetScalarPropertyIndex(id))] = quantized;
  return quantized;
}

const WideString& SoundSettings::GetStringValue(PropertyID id) const {
  return fStrings[static_cast<size_t>(fDefinition->GetStringPropertyIndex(id))];
}

void SoundSettings::SetStringValue(PropertyID id, const WideString& value) {
  fStrings[static_cast<size_t>(fDefinition->GetStringPropertyIndex(id))] = value;
}

void SoundSettings::Prepare() {
  if (fPrepared) return;
  OnPrepare();
  fPrepared = true;
}

void SoundSettings::Unprepare() {
  if (!fPrepared) return;
  OnUnprepare();
  fPrepared = false;
}

}  // namespace VEXA_QXR_Lumora

#pragma once
// The values of one sound: one float per scalar property and one wide string per string
// property of its definition, stored at the property's index in the definition's tables, and
// the patch's title page. A concrete definition derives its own settings class.
#include <cstdint>
#include <memory>
#include <vector>

#include "qz7/model/PropertyID.h"
#include "qz7/patches/SettingsIO.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundDef;

class Settings {
 public:
  Settings() = default;
  Settings(const Settings&) = default;
  virtual ~Settings();

  void AssignTitle(const Settings& other);
  WideString GetName() const { return fTitle.name; }
  PatchTitlePage& GetTitlePage() { return fTitle; }
  const PatchTitlePage& GetTitlePage() const { return fTitle; }

 protected:
  Settings& operator=(const Settings&) = default;

 private:
  PatchTitlePage fTitle;
};

class SoundSettings : public Settings {
 public:
  // Every property at its default.
  SoundSettings(const SoundDef& definition, int32_t tag);
  SoundSettings(const SoundSettings& other);
  SoundSettings& operator=(const SoundSettings&) = delete;

  virtual std::unique_ptr<SoundSettings> Clone() const = 0;
  virtual void OnPrepare() = 0;
  virtual void OnUnprepare() = 0;

  // Title page, prepared flag and values of other settings of the same definition (anything
  // else throws std::invalid_argument); the tag stays.
  void Assign(const SoundSettings& other);
  void ResetToDefaults();

  // Unknown ids throw std::out_of_range "Invalid ScalarPropertyInfo ID"; the by-index
  // accessors take indexes from the definition's tables and are unchecked.
  float GetScalarValue(PropertyID id) const;
  float GetScalarValueByIndex(int32_t index) const { return fValues[static_cast<size_t>(index)]; }
  // Quantized through the definition; answers the value stored.
  float SetScalarValue(PropertyID id, float value);
  const WideString& GetStringValue(PropertyID id) const;
  const WideString& GetStringValueByIndex(int32_t index) const {
    return fStrings[static_cast<size_t>(index)];
  }
  void SetStringValue(PropertyID id, const WideString& value);

  void Prepare();
  void Unprepare();
  bool IsPrepared() const { return fPrepared; }

  const SoundDef& GetDefinition() const { return *fDefinition; }
  int32_t GetTag() const { return fTag; }

 private:
  std::vector<float> fValues;
  std::vector<WideString> fStrings;
  const SoundDef* fDefinition;
  int32_t fTag;
  bool fPrepared = false;
};

}  // namespace VEXA_QXR_Lumora

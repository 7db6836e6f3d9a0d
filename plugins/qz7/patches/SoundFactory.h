#pragma once
// The process-wide registry of sound definitions, which owns them until the process exits, and
// the reference-counted interface through which anyone queries it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/com/VexaCOM.h"
#include "qz7/patches/SoundDefGlue.h"

namespace VEXA_QXR_Lumora {

class System;
class SoundOwner;
class Sound;

class SoundFactory {
 public:
  // The instance, built on first use and destroyed at exit with every definition.
  static SoundFactory& Get();

  virtual ~SoundFactory();
  SoundFactory(const SoundFactory&) = delete;
  SoundFactory& operator=(const SoundFactory&) = delete;

  void Register(std::unique_ptr<SoundDef> definition);
  int32_t GetNumSoundDefs() const { return static_cast<int32_t>(fDefinitions.size()); }
  // An index not below the count throws std::out_of_range.
  int32_t GetTypeCode(int32_t index) const;
  // The first definition, in registration order, with the code; null when none has it.
  SoundDef* FindSoundDef(int32_t typeCode) const;
  SoundDefInterface* FindSoundDefInterface(int32_t typeCode) const;
  // Null for an unknown code or an output mode the definition refuses.
  Sound* CreateSound(System* system, SoundOwner* owner, int32_t typeCode, int32_t mode) const;

 private:
  SoundFactory() = default;
  std::vector<std::unique_ptr<SoundDef>> fDefinitions;
};

class ISoundFactory : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t GetNumSoundDefs() = 0;
  virtual int32_t GetSoundTypeCode(int32_t index) = 0;
  // Not reference counted: valid while the definition lives.
  virtual SoundDefInterface* GetSoundDef(int32_t typeCode) = 0;

 protected:
  ~ISoundFactory() = default;
};

// A new interface object with one reference, which the caller releases.
ISoundFactory* CreateSoundFactoryGlue();

extern const VexaCOM::UUIDPtr kISoundFactoryUUID;
extern const VexaCOM::UUIDPtr kIParameterUUID;

}  // namespace VEXA_QXR_Lumora

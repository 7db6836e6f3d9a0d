#pragma once
// A stored program (SoundPatchPrototype: its name, where its document lives, its settings once
// read) and the working copies sounds edit (SoundPatch). A patch is in its prototype's list
// exactly while it points at that prototype; a dying prototype detaches every patch in it.
// Prototypes and the patches in their lists are used under the definition's store lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qz7/model/PropertyID.h"
#include "qz7/patches/PatchURI.h"
#include "qz7/patches/SoundSettings.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundDef;
class SoundPatch;

class SoundPatchPrototype {
 public:
  // A program listed in a bank; its settings are read when first needed.
  SoundPatchPrototype(SoundDef& definition, const WideString& name,
                      std::unique_ptr<PatchURI> location);
  // A program stored from `patch`, which is attached to it.
  SoundPatchPrototype(SoundDef& definition, SoundPatch& patch, std::unique_ptr<PatchURI> location);
  virtual ~SoundPatchPrototype();
  SoundPatchPrototype(const SoundPatchPrototype&) = delete;
  SoundPatchPrototype& operator=(const SoundPatchPrototype&) = delete;

  const WideString& GetName() const { return fName; }
  const PatchURI& GetLocation() const { return *fLocation; }
  SoundDef& GetDefinition() const { return *fDefinition; }
  // Read from the document on first use, or ahead of it (ReadAhead); a document that cannot
  // be read gives defaults and an empty title page, never an error.
  SoundSettings& GetSettings();
  void LoadSettings();
  // Reads the settings now unless they are held already. The patch manager calls it once an
  // engine exists, so that loading the program later copies values and reads no file.
  void ReadAhead();
  std::unique_ptr<SoundPatch> CreatePatch();
  void RemovePatch(SoundPatch* patch);
  const std::vector<SoundPatch*>& GetPatches() const { return fPatches; }
  // Rewrites the stored program from `patch`. The document is written first: when that fails
  // (SettingsIOError) nothing here has changed. Other patches of the program become modified.
  void SaveFrom(SoundPatch& patch);
  void SetLocation(int32_t bank, int32_t program) {
    fBank = bank;
    fProgram = program;
  }
  int32_t GetBank() const { return fBank; }
  int32_t GetProgram() const { return fProgram; }

 private:
  friend class SoundPatch;
  // Room in the list for the patches of a few sounds, made when the prototype is made: a sound
  // that loads the program on the audio thread then joins the list without allocating.
  static constexpr size_t kPatchRoom = 4;

  SoundDef* fDefinition;
  WideString fName;
  std::unique_ptr<PatchURI> fLocation;
  std::unique_ptr<SoundSettings> fSettings;
  std::vector<SoundPatch*> fPatches;
  int32_t fBank = 0;
  int32_t fProgram = 0;
};

class SoundPatch {
 public:
  // A new patch: defaults, bank 0, program -1, no prototype.
  explicit SoundPatch(SoundDef& definition);
  // A copy of a stored program, listed in its patches.
  explicit SoundPatch(SoundPatchPrototype& prototype);
  virtual ~SoundPatch();
  SoundPatch(const SoundPatch&) = delete;
  SoundPatch& operator=(const SoundPatch&) = delete;

  SoundSettings& GetSettings() { return *fSettings; }
  const SoundSettings& GetSettings() const { return *fSettings; }
  std::unique_ptr<SoundSettings> ReplaceSettings(std::unique_ptr<SoundSettings> settings);
  void LoadInto(SoundSettings& target) const { target.Assign(*fSettings); }
  WideString GetName() const { return fSettings->GetName(); }
  SoundPatchPrototype* GetPrototype() const { return fPrototype; }
  SoundDef& GetDefinition() const { return *fDefinition; }
  int32_t GetBank() const { return fBank; }
  int32_t GetProgram() const { return fProgram; }

  bool IsModified() const { return fModified; }
  void SetModified() { fModified = true; }
  float SetScalarValue(PropertyID id, float value);
  void SetStringValue(PropertyID id, const WideString& value);

  // Becomes, in place, the patch that prototype.CreatePatch() would make: `values` comes in
  // holding a copy of the prototype's settings (SoundSettings::Assign) and goes out holding the
  // patch's previous ones. Only joining the prototype's list can fail (when it has no room left),
  // and then nothing has changed; a sound reuses its patch this way on the audio thread.
  void Reload(SoundPatchPrototype& prototype, std::unique_ptr<SoundSettings>& values);

  // The prototype keeps its list; these only set the pointer and clear the modified flag.
  void Attach(SoundPatchPrototype* prototype);
  void Detach();

  // A failed save throws and leaves the patch modified.
  SoundPatchPrototype* Save();
  // Stored as a new program under the patch's bank and program (given ones in the second form).
  SoundPatchPrototype* SaveAs(const WideString& name);
  SoundPatchPrototype* SaveAs(int32_t bank, int32_t program, const WideString& name);

 private:
  friend class SoundPatchPrototype;
  void Leave();  // out of the prototype's list, unattached

  SoundDef* fDefinition;
  SoundPatchPrototype* fPrototype = nullptr;
  std::unique_ptr<SoundSettings> fSettings;
  int32_t fBank = 0;
  int32_t fProgram = -1;
  bool fModified = false;
};

}  // namespace VEXA_QXR_Lumora

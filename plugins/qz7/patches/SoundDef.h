#pragma once
// One kind of sound of the synthesizer's engine: the table of every property its sounds have,
// the objects a concrete definition makes for a sound, the sounds alive at the moment (shared
// data is loaded with the first and freed with the last), the folders the kind uses, and the
// front of its patch manager, which rewrites the MIDI Name Document after every change.
//
// The property tables are complete when the concrete definition's constructor returns and are
// read-only afterwards: any thread, the audio thread included, reads them without a lock.
// The patch store is shared by every sound of the definition, in every engine of the process,
// and is read and changed on several threads: whoever uses it holds the store lock (the front
// below takes it itself). The audio thread only tries it. Everything else runs on the host's
// main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/bundle/FSBundle.h"
#include "qz7/model/PropertyInfo.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

// Made by the engine; the definition passes them through and never owns them.
class System;
class SoundOwner;
class Sound;
class SoundProcessor;
class SoundSettings;
namespace SettingsIO {
class SettingsIO;
}
class SoundDefGlue;
class SoundPatchMgr;
class PatchURI;

class Def {
 public:
  virtual ~Def();
  virtual WideString GetName() const = 0;
};

class SoundDef : public Def {
 public:
  using PropertyEntry = std::pair<PropertyID, std::unique_ptr<PropertyInfo>>;

  // Builds the interface object, the paths and the patch manager; with `useUserPatchFolder`
  // the factory patches are copied to the user's folder on the first start.
  SoundDef(FSBundle bundle, const WideString& name, bool useDataBundle, bool useUserPatchFolder);
  ~SoundDef() override;
  SoundDef(const SoundDef&) = delete;
  SoundDef& operator=(const SoundDef&) = delete;

  WideString GetName() const override { return fName; }

  // What a concrete definition supplies. Sounds, settings and processors belong to the caller.
  virtual bool SupportsChannelCount(int32_t count) const = 0;
  virtual bool SupportsOutputMode(int32_t mode) const = 0;
  virtual int32_t GetTypeCode() const = 0;
  virtual SoundSettings* MakeSettings(int32_t tag) = 0;
  virtual Sound* MakeSound(System* system, SoundOwner* owner, int32_t mode) = 0;
  virtual SoundProcessor* MakeProcessor(System* system, SoundOwner* owner, Sound* sound,
                                        int32_t mode, int32_t extra) = 0;
  virtual SettingsIO::SettingsIO* GetSettingsIO() = 0;
  virtual void AcquireSharedData() {}
  virtual void ReleaseSharedData() {}

  // Property tables, sorted by id. Unknown ids throw std::out_of_range
  // "Invalid ScalarPropertyInfo ID" (the string table too), bad indexes "Invalid
  // ScalarPropertyInfo index".
  void AddPropertyInfo(std::unique_ptr<PropertyInfo> info);  // a known id keeps its entry
  void AddStringPropertyInfo(std::unique_ptr<PropertyInfo> info);
  const ScalarPropertyInfo* GetScalarPropertyInfo(PropertyID id) const;
  int32_t GetScalarPropertyIndex(PropertyID id) const;
  const PropertyInfo* GetStringPropertyInfo(PropertyID id) const;
  int32_t GetStringPropertyIndex(PropertyID id) const;
  const ScalarPropertyInfo* GetScalarPropertyInfoByIndex(int32_t index) const;
  const PropertyInfo* GetStringPropertyInfoByIndex(int32_t index) const;
  int32_t GetNumScalarProperties() const { return static_cast<int32_t>(fScalars.size()); }
  int32_t GetNumStringProperties() const { return static_cast<int32_t>(fStrings.size()); }
  bool HasProperty(PropertyID id) const;  // the scalar table only

  float QuantizeValue(PropertyID id, float value) const;
  bool QuantizeValueChange(PropertyID id, float& value, float previous) const;
  // minimum + x (maximum - minimum) in single precision, x not clamped.
  float DenormalizeValue(PropertyID id, float x) const;

  // Objects of a sound. The first live sound acquires the shared data, the last one released
  // frees it; a sound releases itself from its destructor.
  SoundSettings* CreateSettings(int32_t tag) { return MakeSettings(tag); }
  SoundProcessor* CreateProcessor(System* system, SoundOwner* owner, Sound* sound, int32_t mode) {
    return MakeProcessor(system, owner, sound, mode, 0);
  }
  Sound* CreateSound(System* system, SoundOwner* owner, int32_t mode);
  // Patch documents through the settings reader and writer; both throw
  // SettingsIO::SettingsIOError. ReadPatchTitle answers false for anything but a readable
  // patch document and leaves `name` alone then.
  std::unique_ptr<SoundSettings> ReadSettings(const PatchURI& location);
  void WriteSettings(const SoundSettings& settings, const PatchURI& location);
  bool ReadPatchTitle(WideString& name, const PatchURI& location);
  void ReleaseSound(Sound* sound);
  const std::vector<Sound*>& GetLiveSounds() const { return fLiveSounds; }
  SoundDefGlue* GetSoundDefInterface() const { return fGlue.get(); }

  // Folders and files of the kind.
  const WideString& GetBundleRoot() const { return fBundleRoot; }
  const WideString& GetDataFolder() const { return fDataFolder; }
  const WideString& GetMIDINamePath() const { return fMIDINamePath; }
  WideString GetUserPatchFolder() const;
  WideString GetFactoryPatchFolder() const;

  // The patch manager's front; the edits rewrite the MIDI Name Document. Direct users of the
  // manager hold the store lock (recursive: the front takes it again).
  SoundPatchMgr& GetPatchMgr() const { return *fPatchMgr; }
  std::recursive_mutex& StoreLock() const { return fStoreLock; }
  int32_t GetChangeCount() const;
  void NextBank(int32_t& bank, int32_t& program) const;
  void PreviousBank(int32_t& bank, int32_t& program) const;  // to the bank's lowest program
  void NextProgram(int32_t& bank, int32_t& program) const;
  void PreviousProgram(int32_t& bank, int32_t& program) const;
  void NextProgramInBank(int32_t& bank, int32_t& program) const;
  void PreviousProgramInBank(int32_t& bank, int32_t& program) const;
  void FindFreeProgramSlot(int32_t& bank, int32_t& program) const;
  void NextFreeProgramInBank(int32_t bank, int32_t& program) const;
  void CreateBank(int32_t bank, const WideString& name);
  int32_t AddBank(const WideString& name);
  void RenameBank(int32_t bank, const WideString& name);
  void DeleteBank(int32_t bank);
  void DeleteProgram(int32_t bank, int32_t program);
  void ImportBanks(const std::string& folder);
  // A copy of the bank in a new folder inside `destination`; answers that folder (empty when
  // nothing was exported).
  std::string ExportBank(int32_t bank, const std::string& destination);
  void LoadPatches();
  void WriteMIDINameDocument();

 private:
  static void Insert(std::vector<PropertyEntry>& table, std::unique_ptr<PropertyInfo> info);
  // Position of `id` in `table`; throws "Invalid ScalarPropertyInfo ID" when absent.
  static size_t Find(const std::vector<PropertyEntry>& table, PropertyID id);
  WideString ChoosePatchFolder() const;

  mutable std::recursive_mutex fStoreLock;
  std::vector<Sound*> fLiveSounds;
  std::vector<PropertyEntry> fScalars;
  std::vector<PropertyEntry> fStrings;
  std::unique_ptr<SoundDefGlue> fGlue;
  std::unique_ptr<SoundPatchMgr> fPatchMgr;
  FSBundle fBundle;
  WideString fName;
  WideString fBundleRoot;
  WideString fDataFolder;
  WideString fMIDINamePath;
  bool fUseDataBundle;
  bool fUseUserPatchFolder;
};

// Copies the factory patch folder to `destination` when nothing is there yet. The copy is made
// beside the destination under a name of its own and renamed into place, so a failed copy
// leaves nothing behind and is tried again at the next start. Answers whether the destination holds
// a copy now; a failure is reported to the host, never thrown.
bool CopyFactoryPatchesOnce(const WideString& factoryFolder, const WideString& destination);

}  // namespace VEXA_QXR_Lumora

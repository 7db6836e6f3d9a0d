#include "qz7/patches/SoundDef.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/bundle/Folders.h"
#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"
#include "host/VexaPublicObjects.h"
#include "qz7/patches/MIDINameDocument.h"
#include "qz7/patches/PatchBundle.h"
#include "qz7/patches/SettingsIO.h"
#include "qz7/patches/SoundDefGlue.h"
#include "qz7/patches/SoundPatchMgr.h"
#include "qz7/patches/SoundSettings.h"
#include "qz7/shell/DataFolders.h"
#include "qz7/shell/FileUtilities.h"

namespace fs = std::filesystem;

namespace VEXA_QXR_Lumora {

using VexaPluginFramework::AppendPathComponent;
using VexaPluginFramework::FileSystemNameToWString;

Def::~Def() = default;

SoundDef::SoundDef(FSBundle bundle, const WideString& name, bool useDataBundle,
                   bool useUserPatchFolder)
    : fGlue(std::make_unique<SoundDefGlue>(*this)),
      fBundle(std::move(bundle)),
      fName(name),
      fBundleRoot(fBundle.GetRootPath()),
      fUseDataBundle(useDataBundle),
      fUseUserPatchFolder(useUserPatchFolder) {
  fMIDINamePath = AppendPathComponent(qz7::BuildIdentifierPath(fName),
                                      FileSystemNameToWString(fName + u".midnam"));
  fDataFolder = fUseDataBundle
                    ? AppendPathComponent(AppendPathComponent(qz7::GetSharedPluginDataFolder(),
                                                              FileSystemNameToWString(fName)),
                                          FileSystemNameToWString(fName + u" Data.bundle/"))
                    : fBundleRoot;
  const WideString folder = ChoosePatchFolder();
  fPatchMgr =
      std::make_unique<SoundPatchMgr>(*this, VexaPluginFramework::ToFileSystemNarrow(folder));
}

SoundDef::~SoundDef() = default;

WideString SoundDef::GetUserPatchFolder() const {
  return AppendPathComponent(qz7::BuildIdentifierPath(fName),
                             FileSystemNameToWString(fName + u".patches"));
}

// Without a bundle there are no factory patches: an empty root must not become a path relative
// to the host's working folder.
WideString SoundDef::GetFactoryPatchFolder() const {
  if (fDataFolder.empty()) return {};
  return AppendPathComponent(fDataFolder, FileSystemNameToWString(fName + u".patches"));
}

WideString SoundDef::ChoosePatchFolder() const {
  if (!fUseUserPatchFolder) return GetFactoryPatchFolder();
  const WideString folder = GetUserPatchFolder();
  CopyFactoryPatchesOnce(GetFactoryPatchFolder(), folder);
  return folder;
}

bool CopyFactoryPatchesOnce(const WideString& factoryFolder, const WideString& destination) {
  const fs::path target = WideToPath(destination);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return true;
  // A name of its own, so that two hosts starting at once do not copy into one folder.
  fs::path partial = target;
  partial += ".copying-" + ToUtf8(MakeGuidName());
  try {
    fs::create_directories(target.parent_path());
    qz7::CopyPath(factoryFolder, PathToWide(partial), 0);
    fs::rename(partial, target, ec);
    if (ec) {
      fs::remove_all(partial);
      if (!fs::is_directory(target)) throw fs::filesystem_error("rename", partial, target, ec);
    }
    return true;
  } catch (const std::exception& e) {
    fs::remove_all(partial, ec);
    const std::string message = "the factory patches were not copied to \"" + target.string() +
                                "\" (tried again at the next start): " + e.what();
    x_Vexa_DebugMessage("VEXA_QXR_Lumora::SoundDef", message.c_str());
    return false;
  }
}

// ---- property tables ----

namespace {

std::vector<SoundDef::PropertyEntry>::const_iterator LowerBound(
    const std::vector<SoundDef::PropertyEntry>& table, PropertyID id) {
  return std::lower_bound(
      table.begin(), table.end(), id,
      [](const SoundDef::PropertyEntry& e, PropertyID v) { return e.first < v; });
}

}  // namespace

void SoundDef::Insert(std::vector<PropertyEntry>& table, std::unique_ptr<PropertyInfo> info) {
  if (!info) return;
  const PropertyID id = info->GetID();
  const auto at = LowerBound(table, id);
  if (at != table.end() && at->first == id) return;  // the table keeps the entry it has
  table.emplace(at, id, std::move(info));
}

void SoundDef::AddPropertyInfo(std::unique_ptr<PropertyInfo> info) {
  // The scalar table holds scalar properties only: its readers hand out ScalarPropertyInfo.
  if (info && !info->AsScalarPropertyInfo())
    throw std::invalid_argument("SoundDef::AddPropertyInfo: not a scalar property");
  Insert(fScalars, std::move(info));
}

void SoundDef::AddStringPropertyInfo(std::unique_ptr<PropertyInfo> info) {
  Insert(fStrings, std::move(info));
}

size_t SoundDef::Find(const std::vector<PropertyEntry>& table, PropertyID id) {
  const auto at = LowerBound(table, id);
  if (at == table.end() || at->first != id)
    throw std::out_of_range("Invalid ScalarPropertyInfo ID");
  return static_cast<size_t>(at - table.begin());
}

const ScalarPropertyInfo* SoundDef::GetScalarPropertyInfo(PropertyID id) const {
  return fScalars[Find(fScalars, id)].second->AsScalarPropertyInfo();
}

int32_t SoundDef::GetScalarPropertyIndex(PropertyID id) const {
  return static_cast<int32_t>(Find(fScalars, id));
}

const PropertyInfo* SoundDef::GetStringPropertyInfo(PropertyID id) const {
  return fStrings[Find(fStrings, id)].second.get();
}

int32_t SoundDef::GetStringPropertyIndex(PropertyID id) const {
  return static_cast<int32_t>(Find(fStrings, id));
}

namespace {

const PropertyInfo* EntryAt(const std::vector<SoundDef::PropertyEntry>& table, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size())
    throw std::out_of_range("Invalid ScalarPropertyInfo index");
  return table[static_cast<size_t>(index)].second.get();
}

}  // namespace

const ScalarPropertyInfo* SoundDef::GetScalarPropertyInfoByIndex(int32_t index) const {
  return EntryAt(fScalars, index)->AsScalarPropertyInfo();
}

const PropertyInfo* SoundDef::GetStringPropertyInfoByIndex(int32_t index) const {
  return EntryAt(fStrings, index);
}

bool SoundDef::HasProperty(PropertyID id) const {
  const auto at = LowerBound(fScalars, id);
  return at != fScalars.end() && at->first == id;
}

float SoundDef::QuantizeValue(PropertyID id, float value) const {
  return GetScalarPropertyInfo(id)->Quantize(value);
}

bool SoundDef::QuantizeValueChange(PropertyID id, float& value, float previous) const {
  return GetScalarPropertyInfo(id)->QuantizeChange(value, previous);
}

float SoundDef::DenormalizeValue(PropertyID id, float x) const {
  const ScalarPropertyInfo* info = GetScalarPropertyInfo(id);
  const float range = info->GetMax() - info->GetMin();
  const float scaled = x * range;
  return info->GetMin() + scaled;
}

// ---- sounds ----

Sound* SoundDef::CreateSound(System* system, SoundOwner* owner, int32_t mode) {
  fLiveSounds.reserve(fLiveSounds.size() + 1);  // listing the sound cannot fail afterwards
  const bool first = fLiveSounds.empty();
  if (first) AcquireSharedData();
  Sound* sound = nullptr;
  try {
    sound = MakeSound(system, owner, mode);
  } catch (...) {
    if (first) ReleaseSharedData();
    throw;
  }
  if (sound)
    fLiveSounds.push_back(sound);
  else if (first)
    ReleaseSharedData();
  return sound;
}

void SoundDef::ReleaseSound(Sound* sound) {
  auto it = std::find(fLiveSounds.begin(), fLiveSounds.end(), sound);
  if (it == fLiveSounds.end()) return;
  fLiveSounds.erase(it);
  if (fLiveSounds.empty()) ReleaseSharedData();
}

// ---- patch documents ----

std::unique_ptr<SoundSettings> SoundDef::ReadSettings(const PatchURI& location) {
  std::unique_ptr<SoundSettings> settings(CreateSettings(1));
  SettingsIO::SettingsIO* io = GetSettingsIO();
  if (!settings || !io) throw SettingsIO::SettingsIOError();
  io->Read(*settings, location);
  return settings;
}

void SoundDef::WriteSettings(const SoundSettings& settings, const PatchURI& location) {
  SettingsIO::SettingsIO* io = GetSettingsIO();
  if (!io) throw SettingsIO::SettingsIOError();
  io->Write(settings, location);
}

bool SoundDef::ReadPatchTitle(WideString& name, const PatchURI& location) {
  SettingsIO::SettingsIO* io = GetSettingsIO();
  PatchTitlePage title;
  if (!io || !io->ReadTitle(*this, title, location)) return false;
  name = title.name;
  return true;
}

// ---- patch manager front ----

int32_t SoundDef::GetChangeCount() const {
  const std::lock_guard lock(fStoreLock);
  return fPatchMgr->GetChangeCount();
}
void SoundDef::NextBank(int32_t& bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->NextBank(bank, program);
}
void SoundDef::PreviousBank(int32_t& bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->PreviousBank(bank, program, true);
}
void SoundDef::NextProgram(int32_t& bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->NextProgram(bank, program);
}
void SoundDef::PreviousProgram(int32_t& bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->PreviousProgram(bank, program);
}
void SoundDef::NextProgramInBank(int32_t& bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->NextProgramInBank(bank, program);
}
void SoundDef::PreviousProgramInBank(int32_t& bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->PreviousProgramInBank(bank, program);
}
void SoundDef::FindFreeProgramSlot(int32_t& bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->FindFreeProgramSlot(bank, program);
}
void SoundDef::NextFreeProgramInBank(int32_t bank, int32_t& program) const {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->NextFreeProgramInBank(bank, program);
}

void SoundDef::CreateBank(int32_t bank, const WideString& name) {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->CreateBank(bank, name);
  WriteMIDINameDocument();
}

int32_t SoundDef::AddBank(const WideString& name) {
  const std::lock_guard lock(fStoreLock);
  const int32_t bank = fPatchMgr->AddBank(name);
  WriteMIDINameDocument();
  return bank;
}

void SoundDef::RenameBank(int32_t bank, const WideString& name) {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->RenameBank(bank, name);
  WriteMIDINameDocument();
}

void SoundDef::DeleteBank(int32_t bank) {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->DeleteBank(bank);
  WriteMIDINameDocument();
}

void SoundDef::DeleteProgram(int32_t bank, int32_t program) {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->DeleteProgram(bank, program);
  WriteMIDINameDocument();
}

void SoundDef::ImportBanks(const std::string& folder) {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->ImportBanks(folder);
  WriteMIDINameDocument();
}

std::string SoundDef::ExportBank(int32_t bank, const std::string& destination) {
  const std::lock_guard lock(fStoreLock);
  return fPatchMgr->GetBundle().ExportBank(bank, destination);
}

void SoundDef::LoadPatches() {
  const std::lock_guard lock(fStoreLock);
  fPatchMgr->LoadAll();
  WriteMIDINameDocument();
}

void SoundDef::WriteMIDINameDocument() {
  const std::lock_guard lock(fStoreLock);
  VEXA_QXR_Lumora::WriteMIDINameDocument(*fPatchMgr, fMIDINamePath);
}

}  // namespace VEXA_QXR_Lumora

#include "qz7/patches/SoundPatch.h"

#include <algorithm>

#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundPatchMgr.h"

namespace VEXA_QXR_Lumora {

namespace {

std::unique_ptr<SoundSettings> Own(SoundSettings* settings) {
  if (!settings) throw SettingsIO::SettingsIOError();
  return std::unique_ptr<SoundSettings>(settings);
}

}  // namespace

// ---- prototypes ----

SoundPatchPrototype::SoundPatchPrototype(SoundDef& definition, const WideString& name,
                                         std::unique_ptr<PatchURI> location)
    : fDefinition(&definition), fName(name), fLocation(std::move(location)) {
  fPatches.reserve(kPatchRoom);
}

SoundPatchPrototype::SoundPatchPrototype(SoundDef& definition, SoundPatch& patch,
                                         std::unique_ptr<PatchURI> location)
    : fDefinition(&definition),
      fName(patch.GetName()),
      fLocation(std::move(location)),
      fSettings(patch.GetSettings().Clone()) {
  fPatches.reserve(kPatchRoom);
  patch.Leave();
  fPatches.push_back(&patch);
  patch.Attach(this);
}

SoundPatchPrototype::~SoundPatchPrototype() {
  for (SoundPatch* patch : fPatches) patch->Detach();
}

SoundSettings& SoundPatchPrototype::GetSettings() {
  if (!fSettings) LoadSettings();
  return *fSettings;
}

void SoundPatchPrototype::LoadSettings() {
  std::unique_ptr<SoundSettings> settings;
  try {
    settings = fDefinition->ReadSettings(*fLocation);
  } catch (...) {
    settings = Own(fDefinition->CreateSettings(1));
  }
  fSettings = std::move(settings);
}

void SoundPatchPrototype::ReadAhead() {
  if (!fSettings) LoadSettings();
}

std::unique_ptr<SoundPatch> SoundPatchPrototype::CreatePatch() {
  return std::make_unique<SoundPatch>(*this);
}

void SoundPatchPrototype::RemovePatch(SoundPatch* patch) {
  auto it = std::find(fPatches.begin(), fPatches.end(), patch);
  if (it != fPatches.end()) fPatches.erase(it);
}

void SoundPatchPrototype::SaveFrom(SoundPatch& patch) {
  const SoundSettings& source = patch.GetSettings();
  fDefinition->WriteSettings(source, *fLocation);
  if (fSettings)
    fSettings->Assign(source);
  else
    fSettings = source.Clone();
  fName = fSettings->GetName();
  if (patch.fPrototype != this) {
    fPatches.reserve(fPatches.size() + 1);
    patch.Leave();
    fPatches.push_back(&patch);
    patch.Attach(this);
  }
  for (SoundPatch* other : fPatches)
    if (other != &patch) other->SetModified();
}

// ---- patches ----

SoundPatch::SoundPatch(SoundDef& definition)
    : fDefinition(&definition), fSettings(Own(definition.CreateSettings(1))) {}

SoundPatch::SoundPatch(SoundPatchPrototype& prototype)
    : fDefinition(prototype.fDefinition),
      fPrototype(&prototype),
      fSettings(prototype.GetSettings().Clone()),
      fBank(prototype.fBank),
      fProgram(prototype.fProgram) {
  prototype.fPatches.push_back(this);
}

SoundPatch::~SoundPatch() { Leave(); }

void SoundPatch::Leave() {
  if (fPrototype) fPrototype->RemovePatch(this);
  fPrototype = nullptr;
}

std::unique_ptr<SoundSettings> SoundPatch::ReplaceSettings(
    std::unique_ptr<SoundSettings> settings) {
  fSettings.swap(settings);
  return settings;
}

float SoundPatch::SetScalarValue(PropertyID id, float value) {
  const float stored = fSettings->SetScalarValue(id, value);
  fModified = true;
  return stored;
}

void SoundPatch::SetStringValue(PropertyID id, const WideString& value) {
  fSettings->SetStringValue(id, value);
  fModified = true;
}

void SoundPatch::Reload(SoundPatchPrototype& prototype, std::unique_ptr<SoundSettings>& values) {
  if (fPrototype != &prototype) {
    prototype.fPatches.reserve(prototype.fPatches.size() + 1);
    Leave();
    prototype.fPatches.push_back(this);
    fPrototype = &prototype;
  }
  fSettings.swap(values);
  fBank = prototype.fBank;
  fProgram = prototype.fProgram;
  fModified = false;
}

void SoundPatch::Attach(SoundPatchPrototype* prototype) {
  fPrototype = prototype;
  fModified = false;
}

void SoundPatch::Detach() {
  fPrototype = nullptr;
  fModified = false;
}

SoundPatchPrototype* SoundPatch::Save() {
  SoundPatchPrototype* prototype = fPrototype ? (fPrototype->SaveFrom(*this), fPrototype)
                                              : fDefinition->GetPatchMgr().SavePatch(*this);
  fPrototype = prototype;
  fModified = false;
  return prototype;
}

SoundPatchPrototype* SoundPatch::SaveAs(const WideString& name) {
  Leave();
  // Until the store has it, the renamed patch is unsaved work.
  fModified = true;
  fSettings->GetTitlePage().name = name;
  SoundPatchPrototype* prototype = fDefinition->GetPatchMgr().SavePatch(*this);
  fPrototype = prototype;
  fModified = false;
  return prototype;
}

SoundPatchPrototype* SoundPatch::SaveAs(int32_t bank, int32_t program, const WideString& name) {
  fBank = bank;
  fProgram = program;
  return SaveAs(name);
}

}  // namespace VEXA_QXR_Lumora

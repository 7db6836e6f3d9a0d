#include "qz7/engine/sound/Sound.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>

#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/patches/SoundPatchMgr.h"
#include "qz7/patches/SoundSettings.h"

namespace VEXA_QXR_Lumora {

namespace {

template <class V>
void SetSorted(std::vector<std::pair<int32_t, V>>& list, int32_t id, const V& value) {
  auto at = std::lower_bound(list.begin(), list.end(), id,
                             [](const auto& entry, int32_t key) { return entry.first < key; });
  if (at != list.end() && at->first == id) {
    at->second = value;
  } else {
    list.insert(at, {id, value});
  }
}

bool IsPseudoParameter(int32_t id) { return (static_cast<uint32_t>(id) >> 16) == 0x4000u; }

void ReserveTitleRoom(SoundSettings& settings, size_t room) {
  PatchTitlePage& title = settings.GetTitlePage();
  for (WideString* text :
       {&title.name, &title.author, &title.copyright, &title.comment, &title.keywords})
    text->reserve(room);
}

}  // namespace

Sound::Sound(System* system, SoundOwner* owner, SoundDef* definition, int32_t mode)
    : fSystem(system),
      fDef(definition),
      fPatch(std::make_unique<SoundPatch>(*definition)),
      fCompareSettings(definition->CreateSettings(1)),
      fSpareSettings(definition->CreateSettings(1)),
      fSharedValues(std::make_unique<std::atomic<float>[]>(
          static_cast<size_t>(definition->GetNumScalarProperties()))),
      fOwner(owner) {
  ShareValues();
  ShareStrings();
  ShareOwnerState();
  // The audio thread publishes what MIDI controllers and pushes change: room for every scalar
  // in both records, so that it never grows a list.
  fClientData.ForBothSlots([&](ModifiedClientData& record) {
    record.scalarChanges.reserve(static_cast<size_t>(fDef->GetNumScalarProperties()));
    record.bankName.reserve(kTextRoom);
    record.programName.reserve(kTextRoom);
  });
  // A program load cycles the patch's, the compare and the spare settings through each other.
  for (SoundSettings* settings :
       {&fPatch->GetSettings(), fCompareSettings.get(), fSpareSettings.get()})
    ReserveTitleRoom(*settings, kTextRoom);
  fDeferred.reserve(kDeferredRoom);
  {
    // This sound's engine may change programs on its audio thread: every stored program is
    // read here, on the thread that makes the sound, so that those changes only copy values.
    const std::lock_guard store(fDef->StoreLock());
    fDef->GetPatchMgr().ReadAheadAll();
  }
  fPushIndex.store(PropertyCount());
  fProc.reset(definition->CreateProcessor(system, owner, this, mode));
  if (!fProc) fProc = std::make_unique<SilentProc>();
}

Sound::~Sound() {
  // An edit handed to an engine that never rendered again is still the user's edit: a sound
  // removed while its engine runs, or one that missed the stop, carries it out here.
  try {
    RunLeftEdits();
  } catch (...) {
    // nothing can be reported from here; the commands' own errors are dropped inside
  }
  fDef->ReleaseSound(this);
}

bool Sound::CheckInvariants() const {
  const int32_t index = fPushIndex.load();
  return fPatch != nullptr && fProc != nullptr && index >= -1 && index <= PropertyCount();
}

int32_t Sound::PropertyCount() const {
  return fDef->GetNumScalarProperties() + fDef->GetNumStringProperties();
}

SoundSettings& Sound::GetSettings() const { return fPatch->GetSettings(); }

// ---- values ----

float Sound::GetParameterValue(int32_t id) const {
  return fSharedValues[static_cast<size_t>(fDef->GetScalarPropertyIndex(id))].load(
      std::memory_order_relaxed);
}

void Sound::ShareValues() {
  const SoundSettings& settings = fPatch->GetSettings();
  for (int32_t i = 0; i < fDef->GetNumScalarProperties(); ++i)
    fSharedValues[static_cast<size_t>(i)].store(settings.GetScalarValueByIndex(i),
                                                std::memory_order_relaxed);
}

void Sound::ShareStrings() {
  const SoundSettings& settings = fPatch->GetSettings();
  const int32_t count = fDef->GetNumStringProperties();
  // Strings that did not change keep their copy (a program load passes here on the audio
  // thread, and a definition without string properties never changes them).
  if (const auto shared = fSharedStrings.load();
      shared && shared->size() == static_cast<size_t>(count)) {
    int32_t i = 0;
    while (i < count && (*shared)[static_cast<size_t>(i)] == settings.GetStringValueByIndex(i)) ++i;
    if (i == count) return;
  }
  auto strings = std::make_shared<std::vector<WideString>>();
  strings->reserve(static_cast<size_t>(fDef->GetNumStringProperties()));
  for (int32_t i = 0; i < fDef->GetNumStringProperties(); ++i)
    strings->push_back(settings.GetStringValueByIndex(i));
  fSharedStrings.store(std::move(strings));
}

bool Sound::SetParameterValue(int32_t id, float value, float ramp) {
  return ApplyParameterValue(id, value, ramp, true);
}

bool Sound::SetParameterValueFromClient(int32_t id, float value, float ramp) {
  return ApplyParameterValue(id, value, ramp, false);
}

void Sound::EndCompare() {
  if (!fComparing.load()) return;
  fCompareSettings->Assign(fPatch->GetSettings());
  fComparing.store(false);
}

bool Sound::ApplyParameterValue(int32_t id, float value, float ramp, bool publish) {
  if (!fDef->HasProperty(id)) return false;
  const float current = fPatch->GetSettings().GetScalarValue(id);
  if (!fDef->QuantizeValueChange(id, value, current) && ramp == 0.0f) return false;
  EndCompare();
  fPatch->SetScalarValue(id, value);
  fSharedValues[static_cast<size_t>(fDef->GetScalarPropertyIndex(id))].store(
      fPatch->GetSettings().GetScalarValue(id), std::memory_order_relaxed);
  fModified.store(true);
  if ((static_cast<uint32_t>(id) & 0xFFFF0000u) == 0) fProc->OnPropertyChanged(id, value, ramp);
  if (publish) PublishScalarChange(id, value);
  return true;
}

WideString Sound::GetStringParameterValue(int32_t id) const {
  const size_t index = static_cast<size_t>(fDef->GetStringPropertyIndex(id));
  const std::shared_ptr<const std::vector<WideString>> strings = fSharedStrings.load();
  return (*strings)[index];
}

bool Sound::SetStringParameterValue(int32_t id, const WideString& text, bool fromClient) {
  if (text == fPatch->GetSettings().GetStringValue(id)) return true;
  EndCompare();
  fPatch->SetStringValue(id, text);
  ShareStrings();
  fModified.store(true);
  const bool result = fProc->OnStringPropertyChanged(id, text);
  if (!fromClient) PublishStringChange(id, text);
  return result;
}

bool Sound::HasParameter(int32_t id) const { return fDef->HasProperty(id); }

float Sound::DenormalizeParameter(int32_t id, float v) const {
  return fDef->DenormalizeValue(id, v);
}

double Sound::Values::GetSampleRate() const {
  return fSound.fSystem ? fSound.fSystem->GetControlClock().sampleRate : 44100.0;
}

// ---- publishing ----

void Sound::PublishScalarChange(int32_t id, float value) {
  AtomicData<ModifiedClientData>::Writer writer(fClientData);
  SetSorted(writer.slot().scalarChanges, id, value);
}

void Sound::PublishStringChange(int32_t id, const WideString& text) {
  AtomicData<ModifiedClientData>::Writer writer(fClientData);
  SetSorted(writer.slot().stringChanges, id, text);
}

void Sound::PublishProgramIdentity() {
  const std::lock_guard store(fDef->StoreLock());  // held already on the audio thread
  AtomicData<ModifiedClientData>::Writer writer(fClientData);
  writer.slot().programChanged = true;
  writer.slot().bank = fBank.load();
  writer.slot().program = fProgram.load();
  LookUpNames(writer.slot());
}

void Sound::LookUpNames(ModifiedClientData& record) const {
  const SoundPatchMgr::SoundBank* bank = fDef->GetPatchMgr().FindBank(record.bank);
  const SoundPatchPrototype* stored = bank ? bank->FindProgram(record.program) : nullptr;
  if (!stored) {
    // A position without a stored program (a new patch) has no names.
    record.bankName.clear();
    record.programName.clear();
    return;
  }
  // Copied into the record's own strings, which keep their room.
  record.bankName = bank->GetName();
  record.programName = stored->GetName();
}

void Sound::DiscardClientChanges() {
  AtomicData<ModifiedClientData>::Writer writer(fClientData);
  writer.slot().Clear();
}

void Sound::DeliverClientChanges() {
  if (fLoading.load()) return;
  {
    AtomicData<ModifiedClientData>::Reader reader(fClientData);
    ModifiedClientData& record = reader.slot();
    if (reader.fresh()) {
      if (fClient) {
        for (const auto& [id, value] : record.scalarChanges) fClient->ParameterChanged(id, value);
        for (const auto& [id, text] : record.stringChanges)
          fClient->StringParameterChanged(id, text);
        if (record.bankChanged || record.programChanged) {
          fClient->ProgramChanged(record.bank, record.program, record.bankName, record.programName);
          if (record.bankChanged) fClient->BankChanged(record.bank);
        }
      }
      record.Clear();
    }
  }
  const bool modified = fModified.load();
  const bool shown = !fComparing.load() && modified;
  if (shown != fLastModifiedShown || modified != fLastModified || fForceModifiedReport) {
    fLastModifiedShown = shown;
    fLastModified = modified;
    if (fClient) fClient->ModifiedChanged(shown);
  }
  // While the engine runs the audio thread owns the store: read its copy of the counter.
  const int32_t version =
      fSystem && fSystem->IsStarted() ? fStoreVersion.load() : fDef->GetChangeCount();
  if (version >= 0 && version != fPatchListVersion) {
    fPatchListVersion = version;
    if (fClient) {
      fClient->PatchListChanged();
      fClient->BankChanged(fBank.load());
      fClient->MidiNameDocumentChanged(fDef->GetMIDINamePath());
    }
  }
  fForceModifiedReport = false;
}

// ---- pushing values to the engine ----

void Sound::PushParameterRange(int32_t first, int32_t count) {
  const int32_t scalars = fDef->GetNumScalarProperties();
  const int32_t strings = fDef->GetNumStringProperties();
  const int32_t end = first + count;
  const SoundSettings& settings = fPatch->GetSettings();
  const bool publish = fPublishToClient.load();
  for (int32_t i = first; i < std::min(end, scalars); ++i) {
    const int32_t id = fDef->GetScalarPropertyInfoByIndex(i)->GetID();
    if (id < 0) continue;
    const float v = settings.GetScalarValueByIndex(i);
    if (IsPseudoParameter(id)) {
      if (fOwner) fOwner->SetPseudoParameter(id, v, 0);
    } else {
      if (fOwner) fOwner->ApplyEngineSetting(id, v);
      fProc->OnPropertyChanged(id, v, 0.0f);
    }
    if (publish) PublishScalarChange(id, v);
  }
  if (end < scalars) return;
  for (int32_t i = std::max(first, scalars); i < std::min(end, scalars + strings); ++i) {
    const int32_t id = fDef->GetStringPropertyInfoByIndex(i - scalars)->GetID();
    if (id < 0) continue;
    const WideString& text = settings.GetStringValueByIndex(i - scalars);
    fProc->OnStringPropertyChanged(id, text);
    if (publish) PublishStringChange(id, text);
  }
}

void Sound::PushAllParameters(bool restartWhenBusy) {
  if (fSystem && fSystem->IsStarted()) {
    if (restartWhenBusy) fPushIndex.store(0);
    return;
  }
  PushParameterRange(0, PropertyCount());
  fPushIndex.store(PropertyCount());
  fLoading.store(false);
  fPublishToClient.store(true);
}

void Sound::PushAllParametersSilently(bool restartWhenBusy) {
  if (!(fSystem && fSystem->IsStarted())) fPublishToClient.store(false);
  PushAllParameters(restartWhenBusy);
}

void Sound::PushPendingParameters() {
  ApplyPendingEdits();
  {
    // Another sound may be changing the store: its counter is read when the store is free.
    const std::unique_lock store(fDef->StoreLock(), std::try_to_lock);
    if (store.owns_lock()) fStoreVersion.store(fDef->GetPatchMgr().GetChangeCount());
  }
  const int32_t total = PropertyCount();
  int32_t n = fPushIndex.exchange(-1);
  if (n >= 0 && n < total) {
    const int32_t k = std::min(total - n, kMaxPushPerRender);
    PushParameterRange(n, k);
    n += k;
  }
  if (n < 0) n = total;  // no push was under way: nothing is pending
  int32_t claimed = -1;
  fPushIndex.compare_exchange_strong(claimed, n);
  if (fPushIndex.load() >= total && fLoading.load()) {
    fLoading.store(false);
    fPublishToClient.store(true);
  }
  ShareOwnerState();
}

// ---- the engine's state for the editor ----

void Sound::ShareOwnerState() {
  fSharedNoteCount.store(fOwner ? fOwner->SoundingNoteCount() : 0, std::memory_order_relaxed);
  // One call for the whole table: this runs at every automation slice.
  std::array<int32_t, ControllerMap::kControllers> parameters;
  parameters.fill(-1);
  if (fOwner) fOwner->GetParametersForControllers(parameters.data(), ControllerMap::kControllers);
  for (size_t cc = 0; cc < parameters.size(); ++cc)
    fSharedControllers[cc].store(parameters[cc], std::memory_order_relaxed);
  fSharedLearnTarget.store(fOwner ? fOwner->GetLearnTarget() : -1, std::memory_order_relaxed);
}

int32_t Sound::SoundingNoteCount() const {
  if (!IsRunning()) return fOwner ? fOwner->SoundingNoteCount() : 0;
  return fSharedNoteCount.load(std::memory_order_relaxed);
}

bool Sound::IsLearnTarget(int32_t id) const {
  if (!IsRunning()) return fOwner && fOwner->IsLearnTarget(id);
  return fSharedLearnTarget.load(std::memory_order_relaxed) == id;
}

int32_t Sound::GetControllerForParameter(int32_t id) const {
  if (!IsRunning()) return fOwner ? fOwner->GetControllerForParameter(id) : -1;
  if (id < 0) return -1;
  for (int32_t cc = 0; cc < ControllerMap::kControllers; ++cc)
    if (fSharedControllers[static_cast<size_t>(cc)].load(std::memory_order_relaxed) == id)
      return cc;
  return -1;
}

// ---- programs ----

bool Sound::Load(int32_t bank, int32_t program, bool publish) {
  if (bank == fPatch->GetBank() && program == fPatch->GetProgram() && !fPatch->IsModified())
    return false;
  bool loaded = false;
  try {
    // An absent bank loads nothing, as an empty one: no exception is thrown for it here.
    const SoundPatchMgr::SoundBank* stored = fDef->GetPatchMgr().FindBank(bank);
    if (stored && stored->GetNumPrograms() > 0) {
      SoundPatchPrototype* prototype = stored->FindProgram(program);
      if (!prototype) {
        program = stored->GetNthProgram(0);
        prototype = stored->FindProgram(program);
      }
      if (prototype) {
        // The stored values were read ahead (SoundPatchMgr::ReadAheadAll): this copies
        // them. Reusing the patch leaves the audio thread nothing to allocate or free.
        fSpareSettings->Assign(prototype->GetSettings());
        fPatch->Reload(*prototype, fSpareSettings);
        fLoading.store(true);
        {
          AtomicData<ModifiedClientData>::Writer writer(fClientData);
          ModifiedClientData& record = writer.slot();
          record.Clear();
          record.programChanged = true;
          fProgram.store(program);
          record.program = program;
          if (bank != fBank.load()) {
            record.bankChanged = true;
            fBank.store(bank);
          }
          record.bank = fBank.load();
          LookUpNames(record);
        }
        fPublishToClient.store(publish);
        ShareValues();
        ShareStrings();
        fModified.store(fPatch->IsModified());
        fCompareSettings->Assign(fPatch->GetSettings());
        fComparing.store(false);
        loaded = true;
      }
    }
  } catch (...) {
    loaded = false;  // nothing could be copied (no memory, no settings): the sound keeps its patch
  }
  PushAllParameters(loaded);
  return loaded;
}

void Sound::SelectProgram(int32_t bank, int32_t program, bool publish) {
  RunOnStore({EditCommand::kSelect, bank, program, publish ? 1 : 0});
}

void Sound::ToggleCompare() {
  if (!fPatch->IsModified()) return;
  fLoading.store(true);
  fCompareSettings = fPatch->ReplaceSettings(std::move(fCompareSettings));
  ShareValues();
  ShareStrings();
  fComparing.store(!fComparing.load());
  PushAllParameters(true);
  PublishProgramIdentity();
}

void Sound::Save() {
  const std::lock_guard store(fDef->StoreLock());
  fPatch->Save();
  fModified.store(fPatch->IsModified());
  fCompareSettings->Assign(fPatch->GetSettings());
}

void Sound::SaveAs(int32_t bank, int32_t program, const WideString& name) {
  const std::lock_guard store(fDef->StoreLock());
  fPatch->SaveAs(bank, program, name);
  fModified.store(fPatch->IsModified());
  fBank.store(bank);
  fProgram.store(program);
  fDef->WriteMIDINameDocument();
  PublishProgramIdentity();
}

void Sound::SaveWithName(const WideString& name) {
  const std::lock_guard store(fDef->StoreLock());
  if (name == fPatch->GetName()) {
    Save();
    return;
  }
  fPatch->SaveAs(name);
  fModified.store(fPatch->IsModified());
  PublishProgramIdentity();
  fDef->WriteMIDINameDocument();
}

int32_t Sound::GetBankCount() const {
  const std::lock_guard store(fDef->StoreLock());
  return fDef->GetPatchMgr().GetNumBanks();
}

void Sound::GetFirstProgram(int32_t& bank, int32_t& program) const {
  const std::lock_guard store(fDef->StoreLock());
  fDef->GetPatchMgr().GetFirstProgram(bank, program);
}

void Sound::StepFromCurrent(Step step, int32_t& bank, int32_t& program) const {
  bank = fBank.load();
  program = fProgram.load();
  (fDef->*step)(bank, program);
}

void Sound::GetNextProgram(int32_t& bank, int32_t& program) const {
  StepFromCurrent(&SoundDef::NextProgram, bank, program);
}
void Sound::GetPreviousProgram(int32_t& bank, int32_t& program) const {
  StepFromCurrent(&SoundDef::PreviousProgram, bank, program);
}
int32_t Sound::GetNextProgramInBank(int32_t& bank, int32_t& program) const {
  StepFromCurrent(&SoundDef::NextProgramInBank, bank, program);
  return program;
}
int32_t Sound::GetPreviousProgramInBank(int32_t& bank, int32_t& program) const {
  StepFromCurrent(&SoundDef::PreviousProgramInBank, bank, program);
  return program;
}
void Sound::GetNextBank(int32_t& bank, int32_t& program) const {
  StepFromCurrent(&SoundDef::NextBank, bank, program);
}
void Sound::GetPreviousBank(int32_t& bank, int32_t& program) const {
  StepFromCurrent(&SoundDef::PreviousBank, bank, program);
}

void Sound::DeleteProgram(int32_t bank, int32_t program) { fDef->DeleteProgram(bank, program); }
void Sound::DeleteBank(int32_t bank) { fDef->DeleteBank(bank); }
void Sound::CreateBank(int32_t bank, const WideString& name) { fDef->CreateBank(bank, name); }
void Sound::RenameBank(int32_t bank, const WideString& name) { fDef->RenameBank(bank, name); }

namespace {

template <class F>
WideString StoredText(const SoundDef& definition, int32_t bank, int32_t program, F field) {
  const std::lock_guard store(definition.StoreLock());
  try {
    SoundPatchPrototype* prototype = definition.GetPatchMgr().FindProgram(bank, program);
    return prototype ? field(prototype->GetSettings().GetTitlePage()) : WideString();
  } catch (const std::out_of_range&) {
    return WideString();  // no such bank
  }
}

}  // namespace

WideString Sound::GetStoredAuthor(int32_t bank, int32_t program) const {
  return StoredText(*fDef, bank, program, [](const PatchTitlePage& t) { return t.author; });
}
WideString Sound::GetStoredCopyright(int32_t bank, int32_t program) const {
  return StoredText(*fDef, bank, program, [](const PatchTitlePage& t) { return t.copyright; });
}
WideString Sound::GetStoredComment(int32_t bank, int32_t program) const {
  return StoredText(*fDef, bank, program, [](const PatchTitlePage& t) { return t.comment; });
}
WideString Sound::GetStoredKeywords(int32_t bank, int32_t program) const {
  return StoredText(*fDef, bank, program, [](const PatchTitlePage& t) { return t.keywords; });
}

void Sound::SetTitle(const WideString& text) {
  fPatch->GetSettings().GetTitlePage().name = text;
  PublishProgramIdentity();
}
void Sound::SetAuthor(const WideString& text) {
  fPatch->GetSettings().GetTitlePage().author = text;
}
void Sound::SetCopyright(const WideString& text) {
  fPatch->GetSettings().GetTitlePage().copyright = text;
}
void Sound::SetComment(const WideString& text) {
  fPatch->GetSettings().GetTitlePage().comment = text;
}
void Sound::SetKeywords(const WideString& text) {
  fPatch->GetSettings().GetTitlePage().keywords = text;
}

// ---- processing ----

void Sound::Start(int32_t, int32_t, int32_t) {
  ShareOwnerState();  // what the editor reads from now on
  // The poll reads this copy while the engine runs: a copy left from an earlier run would
  // report edits made while stopped once more. None until the first render reads the store.
  fStoreVersion.store(-1);
  if (!fPatch->GetSettings().IsPrepared()) fPatch->GetSettings().Prepare();
  fProc->ActivateEffects();
}

void Sound::Stop() {
  // The engine clears its started flag first, so no render takes up the edits after this; what
  // the audio thread was handed or put off and never got to runs here.
  if (!IsRunning()) RunLeftEdits();
  if (fPatch->GetSettings().IsPrepared()) fPatch->GetSettings().Unprepare();
}

void Sound::FormatChanged() { fProc->SetSampleRate(); }

// ---- editor operations ----

// The editor asked for this one property: it is randomized even where a section request
// leaves it out.
void Sound::RandomizeProperty(int32_t id, int32_t flags, float amount) {
  VEXA_QXR_Lumora::RandomizeProperty(*fDef, fValues, id, flags, amount, true);
}

void Sound::RandomizeSection(int32_t section, int32_t flags, float amount) {
  if (fSystem) fSystem->KillReleasedNotes();
  VEXA_QXR_Lumora::RandomizeSection(*fDef, fValues, section, flags, amount);
}

void Sound::CopyPropertyToSiblings(int32_t section, int32_t id, int32_t withModSlots) {
  CopyPropertyToSiblingSections(fValues, section, id, withModSlots);
}

void Sound::CopySectionToSiblings(int32_t section) {
  CopySectionToSiblingSections(fValues, section);
}

void Sound::Run(const EditCommand& command) {
  switch (command.kind) {
    case EditCommand::kLoad: Load(command.a, command.b, true); break;
    case EditCommand::kSelect:
      if (command.a != fPatch->GetBank() || command.b != fPatch->GetProgram())
        Load(command.a, command.b, command.c != 0);
      break;
    case EditCommand::kSetString: SetStringParameterValue(command.a, command.text, true); break;
    case EditCommand::kSetLearnTarget:
      if (fOwner) fOwner->SetLearnTarget(command.a);
      break;
    case EditCommand::kRemoveAssignment:
      if (fOwner) fOwner->RemoveControllerAssignment(command.a);
      break;
    case EditCommand::kClearAssignments:
      if (fOwner) fOwner->ClearControllerAssignments();
      break;
    case EditCommand::kDiscardClientChanges: DiscardClientChanges(); break;
    case EditCommand::kCompare: ToggleCompare(); break;
    case EditCommand::kRandomize: RandomizeProperty(command.a, command.b, command.amount); break;
    case EditCommand::kRandomizeSection:
      RandomizeSection(command.a, command.b, command.amount);
      break;
    case EditCommand::kCopy: CopyPropertyToSiblings(command.a, command.b, command.c); break;
    case EditCommand::kCopySection: CopySectionToSiblings(command.a); break;
    case EditCommand::kSetValue:
      ApplyParameterValue(command.a, command.amount, command.ramp, false);
      break;
    case EditCommand::kSave: Save(); break;
    case EditCommand::kSaveAs: SaveAs(command.a, command.b, command.text); break;
    case EditCommand::kSaveWithName: SaveWithName(command.text); break;
    case EditCommand::kDeleteProgram: DeleteProgram(command.a, command.b); break;
    case EditCommand::kDeleteBank: DeleteBank(command.a); break;
    case EditCommand::kCreateBank: CreateBank(command.a, command.text); break;
    case EditCommand::kRenameBank: RenameBank(command.a, command.text); break;
    case EditCommand::kSetText:
      switch (static_cast<TextField>(command.a)) {
        case TextField::kTitle: SetTitle(command.text); break;
        case TextField::kAuthor: SetAuthor(command.text); break;
        case TextField::kCopyright: SetCopyright(command.text); break;
        case TextField::kComment: SetComment(command.text); break;
        case TextField::kKeywords: SetKeywords(command.text); break;
      }
      break;
  }
}

bool Sound::Request(const EditCommand& command) {
  if (!(fSystem && fSystem->IsStarted())) {
    const std::lock_guard store(fDef->StoreLock());
    ApplyPendingEdits();  // what was handed over before comes first
    Run(command);
    return false;
  }
  AtomicData<EditCommands>::Writer writer(fEdits);
  writer.slot().list.push_back(command);
  return true;
}

void Sound::ApplyPendingEdits() {
  {
    // The writer goes on in this list later: it is emptied here in any case.
    AtomicData<EditCommands>::Reader reader(fEdits);
    if (reader.fresh()) {
      std::vector<EditCommand>& list = reader.slot().list;
      fDeferred.insert(fDeferred.end(), std::make_move_iterator(list.begin()),
                       std::make_move_iterator(list.end()));
      list.clear();
    }
  }
  if (fDeferred.empty()) return;
  // Never waits: while another thread uses the store, the commands wait for the next call.
  const std::unique_lock store(fDef->StoreLock(), std::try_to_lock);
  if (!store.owns_lock()) return;
  for (const EditCommand& command : fDeferred) {
    try {
      Run(command);
    } catch (...) {
      // A failed command is dropped (a waiting caller gets its error); the others still run.
      if (command.completion) command.completion->error = std::current_exception();
    }
    if (command.completion) command.completion->done.store(true, std::memory_order_release);
  }
  fDeferred.clear();
}

void Sound::RunLeftEdits() {
  // Off the audio thread this may wait for the store, as its other users do.
  const std::lock_guard store(fDef->StoreLock());
  ApplyPendingEdits();
}

void Sound::RunOnStore(const EditCommand& command) {
  std::unique_lock store(fDef->StoreLock(), std::defer_lock);
  if (fSystem && fSystem->IsStarted()) {
    if (!fDeferred.empty() || !store.try_lock()) {
      fDeferred.push_back(command);  // the next render runs it, after what waits already
      return;
    }
  } else {
    store.lock();
  }
  Run(command);
}

void Sound::RequestAndWait(EditCommand command) {
  auto completion = std::make_shared<Completion>();
  command.completion = completion;
  // Stopped: Request ran it here and let its exception out. Running: the next render runs it;
  // should the engine stop first, its stop or this loop carries the list out.
  if (!Request(command)) return;
  while (!completion->done.load(std::memory_order_acquire)) {
    if (!(fSystem && fSystem->IsStarted())) RunLeftEdits();
    if (!completion->done.load(std::memory_order_acquire))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (completion->error) std::rethrow_exception(completion->error);
}

void Sound::RequestSave() { RequestAndWait({EditCommand::kSave}); }
void Sound::RequestSaveAs(int32_t bank, int32_t program, const WideString& name) {
  RequestAndWait({EditCommand::kSaveAs, bank, program, 0, 0.0f, 0.0f, name});
}
void Sound::RequestSaveWithName(const WideString& name) {
  RequestAndWait({EditCommand::kSaveWithName, 0, 0, 0, 0.0f, 0.0f, name});
}
void Sound::RequestSetParameterValueFromClient(int32_t id, float value, float ramp) {
  Request({EditCommand::kSetValue, id, 0, 0, value, ramp});
}
void Sound::RequestDeleteProgram(int32_t bank, int32_t program) {
  Request({EditCommand::kDeleteProgram, bank, program});
}
void Sound::RequestDeleteBank(int32_t bank) { Request({EditCommand::kDeleteBank, bank}); }
void Sound::RequestCreateBank(int32_t bank, const WideString& name) {
  Request({EditCommand::kCreateBank, bank, 0, 0, 0.0f, 0.0f, name});
}
void Sound::RequestRenameBank(int32_t bank, const WideString& name) {
  Request({EditCommand::kRenameBank, bank, 0, 0, 0.0f, 0.0f, name});
}
void Sound::RequestSetStringParameterValue(int32_t id, const WideString& text) {
  fDef->GetStringPropertyIndex(id);  // an unknown id throws here, to the caller
  Request({EditCommand::kSetString, id, 0, 0, 0.0f, 0.0f, text});
}
// Handed over, a change shows in the copy at once, so the editor reads what it set before the
// next render carries it out (and refreshes the copy from the engine).
void Sound::RequestSetLearnTarget(int32_t id) {
  if (Request({EditCommand::kSetLearnTarget, id}))
    fSharedLearnTarget.store(id, std::memory_order_relaxed);
}
void Sound::RequestRemoveControllerAssignment(int32_t id) {
  if (!Request({EditCommand::kRemoveAssignment, id})) return;
  for (std::atomic<int32_t>& parameter : fSharedControllers) {
    int32_t expected = id;
    parameter.compare_exchange_strong(expected, -1, std::memory_order_relaxed);
  }
  fSharedLearnTarget.store(-1, std::memory_order_relaxed);
}
void Sound::RequestClearControllerAssignments() {
  if (!Request({EditCommand::kClearAssignments})) return;
  for (std::atomic<int32_t>& parameter : fSharedControllers)
    parameter.store(-1, std::memory_order_relaxed);
  fSharedLearnTarget.store(-1, std::memory_order_relaxed);
}
void Sound::RequestDiscardClientChanges() { Request({EditCommand::kDiscardClientChanges}); }
void Sound::RequestSetText(TextField field, const WideString& text) {
  Request({EditCommand::kSetText, static_cast<int32_t>(field), 0, 0, 0.0f, 0.0f, text});
}

void Sound::RequestLoadProgram(int32_t bank, int32_t program) {
  Request({EditCommand::kLoad, bank, program, 0, 0.0f});
}
void Sound::RequestToggleCompare() { Request({EditCommand::kCompare, 0, 0, 0, 0.0f}); }
void Sound::RequestRandomizeProperty(int32_t id, int32_t flags, float amount) {
  Request({EditCommand::kRandomize, id, flags, 0, amount});
}
void Sound::RequestRandomizeSection(int32_t section, int32_t flags, float amount) {
  Request({EditCommand::kRandomizeSection, section, flags, 0, amount});
}
void Sound::RequestCopyPropertyToSiblings(int32_t section, int32_t id, int32_t withModSlots) {
  Request({EditCommand::kCopy, section, id, withModSlots, 0.0f});
}
void Sound::RequestCopySectionToSiblings(int32_t section) {
  Request({EditCommand::kCopySection, section, 0, 0, 0.0f});
}

}  // namespace VEXA_QXR_Lumora

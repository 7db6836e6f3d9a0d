#pragma once
// The live state of one patch inside the engine: the patch and its values, the bank and
// program it came from, a second value set for comparing an edit with the saved version, and
// the voice processor that renders it. Every change the client side did not make goes into a
// two-slot hand-off that the client's poll delivers.
//
// Threads: the audio thread renders, pushes values and applies what arrives with the audio.
// Editor operations that replace or change the patch (program load, compare, randomise, copy,
// values, saves, bank edits, patch information) are handed to the audio thread while the engine
// runs, so the patch has one owner there and the client data one writer; while the engine is
// stopped they run on the caller's thread. Other threads read the values from a shared copy
// that the owner keeps current, never the patch. The store belongs to the definition and is
// shared with every other sound of it: its users hold the definition's store lock, which the
// audio thread only tries; work on the store that finds it held waits for the next render.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "gui/pane/PaneSupport.h"
#include "qz7/definition/SoundValues.h"
#include "qz7/engine/notes/ControllerMap.h"
#include "qz7/engine/notes/System.h"
#include "qz7/engine/notes/VoiceProc.h"
#include "qz7/shell/AtomicData.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundDef;
class SoundPatch;
class SoundSettings;
class SoundInterface;

// The sound's client (the plug-in's effect): told of every change delivered by the poll.
class SoundClientInterface {
 public:
  virtual ~SoundClientInterface() = default;
  virtual void ParameterChanged(int32_t id, float value) = 0;
  virtual void StringParameterChanged(int32_t id, const WideString& text) = 0;
  virtual void ProgramChanged(int32_t bank, int32_t program, const WideString& bankName,
                              const WideString& programName) = 0;
  virtual void ModifiedChanged(bool modified) = 0;
  virtual void PatchListChanged() = 0;
  virtual void BankChanged(int32_t bank) = 0;
  virtual void MidiNameDocumentChanged(const WideString& path) = 0;
};

class Sound : public EngineSound, public virtual Invariable<Sound> {
 public:
  // Changes waiting for the client, coalesced per id and sorted by id.
  struct ModifiedClientData {
    std::vector<std::pair<int32_t, float>> scalarChanges;
    std::vector<std::pair<int32_t, WideString>> stringChanges;
    bool bankChanged = false;
    int32_t bank = 0;
    bool programChanged = false;
    int32_t program = 0;
    // The store's names for (bank, program), looked up by the writer, which owns the store
    // while the engine runs; copied into the room these keep, so that names that fit cost no
    // allocation on the audio thread.
    WideString bankName;
    WideString programName;
    // Empties both lists (keeping their storage) and clears both flags.
    void Clear() {
      scalarChanges.clear();
      stringChanges.clear();
      bankChanged = false;
      programChanged = false;
    }
  };

  static constexpr int32_t kMaxPushPerRender = 100;
  // Room kept in the client data's names and in the title pages of the sound's own settings:
  // a program load copies texts of this length or shorter without allocating.
  static constexpr size_t kTextRoom = 128;

  // The processor comes from the definition; without one the sound plays silence.
  Sound(System* system, SoundOwner* owner, SoundDef* definition, int32_t mode);
  ~Sound() override;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  System* GetSystem() const { return fSystem; }
  SoundOwner* GetOwner() const { return fOwner; }
  bool IsValid() const { return fPatch != nullptr && fProc != nullptr; }
  bool CheckInvariants() const;

  // Patch store operations (host's main thread). The saves throw the patch manager's errors.
  void Save();
  void SaveAs(int32_t bank, int32_t program, const WideString& name);
  void SaveWithName(const WideString& name);
  // Loads unless (bank, program) is the patch's own position; runs where it is called (the
  // kernel calls it on the audio thread), or at the next render while the store is held.
  void SelectProgram(int32_t bank, int32_t program, bool publish);
  void GetNextProgram(int32_t& bank, int32_t& program) const;
  void GetPreviousProgram(int32_t& bank, int32_t& program) const;
  int32_t GetNextProgramInBank(int32_t& bank, int32_t& program) const;
  int32_t GetPreviousProgramInBank(int32_t& bank, int32_t& program) const;
  void GetNextBank(int32_t& bank, int32_t& program) const;
  void GetPreviousBank(int32_t& bank, int32_t& program) const;
  void DeleteProgram(int32_t bank, int32_t program);
  void DeleteBank(int32_t bank);
  void CreateBank(int32_t bank, const WideString& name);
  void RenameBank(int32_t bank, const WideString& name);
  // The client's poll: delivers nothing while a program is loading.
  void DeliverClientChanges();
  WideString GetStoredAuthor(int32_t bank, int32_t program) const;
  WideString GetStoredCopyright(int32_t bank, int32_t program) const;
  WideString GetStoredComment(int32_t bank, int32_t program) const;
  WideString GetStoredKeywords(int32_t bank, int32_t program) const;
  void SetTitle(const WideString& text);
  void SetAuthor(const WideString& text);
  void SetCopyright(const WideString& text);
  void SetComment(const WideString& text);
  void SetKeywords(const WideString& text);

  // Editor operations: handed to the audio thread while the engine runs.
  void RequestLoadProgram(int32_t bank, int32_t program);
  void RequestToggleCompare();
  void RequestRandomizeProperty(int32_t id, int32_t flags, float amount);
  void RequestRandomizeSection(int32_t section, int32_t flags, float amount);
  void RequestCopyPropertyToSiblings(int32_t section, int32_t id, int32_t withModSlots);
  void RequestCopySectionToSiblings(int32_t section);
  // Carries out the editor operations handed over so far; the render does this first, the
  // kernel's idle chore while the host does not render.
  void ApplyPendingEdits();
  // Saves handed over the same way; the caller waits until the audio thread has carried the
  // save out and gets its exception, if any.
  void RequestSave();
  void RequestSaveAs(int32_t bank, int32_t program, const WideString& name);
  void RequestSaveWithName(const WideString& name);
  void RequestSetParameterValueFromClient(int32_t id, float value, float ramp);
  void RequestDeleteProgram(int32_t bank, int32_t program);
  void RequestDeleteBank(int32_t bank);
  void RequestCreateBank(int32_t bank, const WideString& name);
  void RequestRenameBank(int32_t bank, const WideString& name);
  enum class TextField : int32_t { kTitle, kAuthor, kCopyright, kComment, kKeywords };
  void RequestSetText(TextField field, const WideString& text);
  void RequestSetStringParameterValue(int32_t id, const WideString& text);
  // The client data has one writer: while the engine runs, that is the audio thread.
  void RequestDiscardClientChanges();

  // The engine's sounding notes, learn target and controller assignments for other threads:
  // while the engine runs, a copy the audio thread refreshes in every render; the changes go
  // to the audio thread like the other editor operations.
  int32_t SoundingNoteCount() const;
  bool IsLearnTarget(int32_t id) const;
  int32_t GetControllerForParameter(int32_t id) const;
  void RequestSetLearnTarget(int32_t id);
  void RequestRemoveControllerAssignment(int32_t id);
  void RequestClearControllerAssignments();

  // Any thread: the shared copy of the patch's values.
  float GetParameterValue(int32_t id) const;
  // With a ramp of 0 an unchanged value is dropped; answers whether the value was applied.
  bool SetParameterValue(int32_t id, float value, float ramp);
  bool SetParameterValueFromClient(int32_t id, float value, float ramp);
  bool SetStringParameterValue(int32_t id, const WideString& text, bool fromClient);
  SoundSettings& GetSettings() const;
  // The sound as the definition's value texts and editing operations see it.
  const SoundValues& GetValues() const { return fValues; }
  SoundDef* GetSoundDef() const { return fDef; }
  SoundInterface* GetSoundInterface() const { return fSoundInterface; }
  void SetSoundInterface(SoundInterface* glue) { fSoundInterface = glue; }
  SoundClientInterface* GetClient() const { return fClient; }
  void SetClient(SoundClientInterface* client) { fClient = client; }
  int32_t GetBank() const { return fBank.load(); }
  int32_t GetProgram() const { return fProgram.load(); }
  bool IsModified() const { return fModified.load(); }
  bool IsModifiedShown() const { return !fComparing.load() && fModified.load(); }
  bool IsComparing() const { return fComparing.load(); }
  bool IsLoading() const { return fLoading.load(); }
  // The next property the audio thread pushes; the property count when nothing is pending.
  int32_t GetPushIndex() const { return fPushIndex.load(); }
  uint8_t GetSoundFlag() const { return fSoundFlag; }
  void ToggleCompare();
  void PushAllParameters(bool restartWhenBusy);
  void DiscardClientChanges();

  // The editor's randomise and copy operations, on the thread that owns the patch.
  void RandomizeProperty(int32_t id, int32_t flags, float amount);
  void RandomizeSection(int32_t section, int32_t flags, float amount);
  void CopyPropertyToSiblings(int32_t section, int32_t id, int32_t withModSlots);
  void CopySectionToSiblings(int32_t section);

  // What the engine asks of its sound.
  SoundProcessor* GetProc() override { return fProc.get(); }
  void PushPendingParameters() override;
  void Start(int32_t a, int32_t b, int32_t c) override;
  void Stop() override;
  void FormatChanged() override;
  void SetSoundFlag(uint8_t flag) override { fSoundFlag = flag; }
  void LoadProgram(int32_t bank, int32_t program) override {
    RunOnStore({EditCommand::kLoad, bank, program});
  }
  int32_t GetBankCount() const override;
  void GetFirstProgram(int32_t& bank, int32_t& program) const override;
  void PushAllParametersSilently(bool restartWhenBusy) override;
  WideString GetStringParameterValue(int32_t id) const override;
  // Values from the engine carry its sample time, not a ramp: they are applied with ramp 0.
  bool SetParameterValueFromClient(int32_t id, float value, uint64_t) override {
    return ApplyParameterValue(id, value, 0.0f, false);
  }
  bool SetParameterValue(int32_t id, float value, uint64_t) override {
    return ApplyParameterValue(id, value, 0.0f, true);
  }
  bool HasParameter(int32_t id) const override;
  float DenormalizeParameter(int32_t id, float v) const override;

 private:
  // Where a waiting caller learns that its command ran, and what it threw.
  struct Completion {
    std::atomic<bool> done{false};
    std::exception_ptr error;
  };
  struct EditCommand {
    enum Kind : int32_t {
      kLoad,
      kCompare,
      kRandomize,
      kRandomizeSection,
      kCopy,
      kCopySection,
      kSetValue,
      kSave,
      kSaveAs,
      kSaveWithName,
      kDeleteProgram,
      kDeleteBank,
      kCreateBank,
      kRenameBank,
      kSetText,
      kSetString,
      kSelect,
      kSetLearnTarget,
      kRemoveAssignment,
      kClearAssignments,
      kDiscardClientChanges,
    };
    Kind kind;
    int32_t a = 0, b = 0, c = 0;
    float amount = 0.0f, ramp = 0.0f;
    WideString text{};
    std::shared_ptr<Completion> completion{};
  };
  struct EditCommands {
    std::vector<EditCommand> list;
  };
  // What the definition's randomise and copy operations see of the sound.
  class Values final : public SoundValues {
   public:
    explicit Values(Sound& sound) : fSound(sound) {}
    float GetParameterValue(PropertyID id) const override { return fSound.GetParameterValue(id); }
    void SetParameterValue(PropertyID id, float value, int32_t) override {
      fSound.SetParameterValue(id, value, 0.0f);
    }
    float GetSettingsValue(PropertyID id) const override { return fSound.GetParameterValue(id); }
    double GetSampleRate() const override;

   private:
    Sound& fSound;
  };

  using Step = void (SoundDef::*)(int32_t&, int32_t&) const;
  // A navigation step from the sound's bank and program.
  void StepFromCurrent(Step step, int32_t& bank, int32_t& program) const;
  // The program load; the caller holds the store lock (the audio thread has tried it).
  bool Load(int32_t bank, int32_t program, bool publish);
  bool ApplyParameterValue(int32_t id, float value, float ramp, bool publish);
  void PushParameterRange(int32_t first, int32_t count);
  void PublishScalarChange(int32_t id, float value);
  void PublishStringChange(int32_t id, const WideString& text);
  void PublishProgramIdentity();
  // The caller holds the store lock.
  void LookUpNames(ModifiedClientData& record) const;
  // Hands the command to the audio thread (true) or, while stopped, runs it here (false).
  bool Request(const EditCommand& command);
  // Request, then wait for the audio thread to run it; rethrows what it threw.
  void RequestAndWait(EditCommand command);
  void Run(const EditCommand& command);
  // Once the audio thread renders no more (engine stopped, sound going): whatever it was
  // handed or put off runs on this thread, in order, holding the store.
  void RunLeftEdits();
  // A program selection of the kernel or the engine: now, or after the commands put off.
  void RunOnStore(const EditCommand& command);
  // The owner of the patch keeps the shared copy of its values current.
  void ShareValues();
  void ShareStrings();
  void ShareOwnerState();
  bool IsRunning() const { return fSystem && fSystem->IsStarted(); }
  void EndCompare();
  int32_t PropertyCount() const;

  System* fSystem;
  AtomicData<ModifiedClientData> fClientData;
  AtomicData<EditCommands> fEdits;
  SoundDef* fDef;
  std::unique_ptr<SoundPatch> fPatch;
  std::unique_ptr<SoundSettings> fCompareSettings;
  // A program load copies the stored values into these and swaps them with the patch's, so
  // that the audio thread neither makes a patch nor frees one.
  std::unique_ptr<SoundSettings> fSpareSettings;
  std::unique_ptr<SoundProcessor> fProc;
  // The patch's values for other threads: each scalar stored whole (by index), the strings as
  // one copy replaced whole.
  std::unique_ptr<std::atomic<float>[]> fSharedValues;
  std::atomic<std::shared_ptr<const std::vector<WideString>>> fSharedStrings;
  std::atomic<int32_t> fSharedNoteCount{0};
  std::atomic<int32_t> fSharedLearnTarget{-1};
  std::array<std::atomic<int32_t>, ControllerMap::kControllers> fSharedControllers{};
  // Editor commands and selections put off while another thread held the store; only the
  // thread that owns the patch touches them. Room for a few is made beforehand: a program
  // change that finds the store held waits here without allocating.
  static constexpr size_t kDeferredRoom = 16;
  std::vector<EditCommand> fDeferred;
  SoundInterface* fSoundInterface = nullptr;
  SoundClientInterface* fClient = nullptr;
  SoundOwner* fOwner;
  Values fValues{*this};
  std::atomic<int32_t> fBank{0};
  std::atomic<int32_t> fProgram{0};
  std::atomic<int32_t> fPushIndex{0};
  // The store's change counter as the audio thread last saw it: the poll's copy while running.
  std::atomic<int32_t> fStoreVersion{-1};
  int32_t fPatchListVersion = -1;
  // Read by the client's poll while the audio thread changes them.
  std::atomic<bool> fComparing{false};
  std::atomic<bool> fModified{false};
  std::atomic<bool> fLoading{false};
  std::atomic<bool> fPublishToClient{true};
  bool fLastModified = false;
  bool fLastModifiedShown = false;
  bool fForceModifiedReport = true;
  uint8_t fSoundFlag = 1;
};

}  // namespace VEXA_QXR_Lumora

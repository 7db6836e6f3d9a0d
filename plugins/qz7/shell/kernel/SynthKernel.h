#pragma once
// The synthesizer's kernel: it owns the engine (through the engine glue) and the engine sound,
// keeps the kernel settings, the values of the sound's non-automated properties (the override
// map) and the bank and program lists, and takes program changes and property edits from the
// editor and host threads through two lock-free hand-offs that the audio thread applies.
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/parameters/KernelContext.h"
#include "qz7/shell/AtomicData.h"
#include "qz7/shell/kernel/Kernel.h"
#include "qz7/shell/kernel/KernelSettings.h"

class IZunTimeline;

namespace qz7 {

class SynthKernelBase : public ZunMidiKernel {
 public:
  using ZunMidiKernel::ZunMidiKernel;
};

class SynthKernel : public SynthKernelBase, public KernelContext {
 public:
  struct ProgramChange {
    int32_t value = 0;
    uint8_t flag = 0;
  };
  // Property edits that reach the engine outside the host's ramps, kept sorted by identifier.
  struct NonAutosChangeSet {
    std::vector<OverrideEntry> entries;
    // Inserts or replaces.
    void Set(int32_t id, float value);
  };
  // Opaque per-caller state (one 64-bit word).
  struct KernelState {
    uint64_t word = 0;
  };
  static constexpr int32_t kANLG = 0x414E4C47;  // 'ANLG': the analogue engine sound

  // `glue` is the engine glue the kernel takes over; null makes a new engine. Throws
  // std::runtime_error when the engine makes no sound (the definition is not registered).
  SynthKernel(const RampSetRecord& record, float sampleRate, int32_t blockSize, bool stereo,
              VEXA_QXR_Lumora::SystemInterface* glue = nullptr);
  ~SynthKernel() override;

  // Kernel
  void SetSampleRate(float rate) override;
  void SetBlockSize(int32_t frames) override;
  void SetBusCount(int32_t count) override;
  void ReleaseAllNotes() override;
  void Start() override;
  void Stop() override;
  void UpdateEngineMode() override;

  // Program selection.
  virtual int32_t GetProgramValue() const = 0;
  virtual int32_t SetProgramValue(int32_t value) = 0;
  virtual int32_t SetProgramValueWithFlag(int32_t value) = 0;
  virtual int32_t GetBank() const = 0;
  virtual int32_t GetProgram() const = 0;

  // Settings getters; a flag bit reads as 0 or 1.
  virtual int32_t GetModulatorSelection() const { return fModulatorSelection; }
  virtual bool GetShowSettings() const { return fShowSettings; }
  virtual bool GetShowEffects() const { return fShowEffects; }
  virtual int32_t GetLFOView() const { return fLFOView; }
  virtual int32_t GetEnvView() const { return fEnvView; }
  virtual bool GetRandomizeOscs() const { return fSettingBytes[0]; }
  virtual bool GetRandomizePitch() const { return Flag(kFlagRandomizePitch); }
  virtual bool GetConstrainPitchToOctaves() const { return Flag(kFlagConstrainPitchToOctaves); }
  virtual bool GetConstrainPitchTo4ths5ths() const { return Flag(kFlagConstrainPitchTo4ths5ths); }
  virtual bool GetRandomizeLFOs() const { return fSettingBytes[1]; }
  virtual bool GetRandomizeFilters() const { return fSettingBytes[2]; }
  virtual bool GetRandomizeFilterFM() const { return Flag(kFlagRandomizeFilterFM); }
  virtual bool GetRandomizeFilterTopo() const { return Flag(kFlagRandomizeFilterTopo); }
  virtual bool GetRandomizeEnvs() const { return fSettingBytes[3]; }
  virtual bool GetRandomizeModValues() const { return Flag(kFlagRandomizeModValues); }
  virtual bool GetRandomizeModEnables() const { return Flag(kFlagRandomizeModEnables); }
  // The host's other release-all entry.
  virtual void ReleaseNotes() = 0;

  // The override map (editor and host threads). An identifier the map lacks reads as 0.
  float GetOverride(int32_t id) const override;
  void SetOverride(int32_t id, float value) override;

  virtual std::unique_ptr<KernelState> CreateKernelState() = 0;
  virtual void OnBlockSize(int32_t frames) = 0;
  virtual void OnSampleRate(float rate) = 0;
  // Reads the host's current ramp values and applies what is pending (not while processing).
  virtual void UpdateFromHost() = 0;
  // One host render call (audio thread). `context` is the host's render record, the source
  // of the block's MIDI.
  virtual void ProcessBlock(float** outputs, uint8_t* outputSilent, bool playing,
                            double songPosition, float u1, float u2, float s1, float s2, float t1,
                            float t2, float t3, float* const* sideChains,
                            const uint8_t* sideChainSilent, int32_t sideChainCount,
                            IZunTimeline* context) = 0;

  // KernelContext
  ZunRampSet* GetRampSet() const override { return fRampSet; }
  const VEXA_QXR_Lumora::SoundContextSource* GetSoundContext() const override {
    return &fContextSource;
  }

  // Settings setters (the parameters' plain setter functions).
  void SetModulatorSelection(int32_t value) { fModulatorSelection = value; }
  void SetShowSettings(bool on) { fShowSettings = on; }
  void SetShowEffects(bool on) { fShowEffects = on; }
  void SetLFOView(int32_t view) { fLFOView = view; }
  void SetEnvView(int32_t view) { fEnvView = view; }
  // Setting bytes 0 to 3: oscillators, LFOs, filters, envelopes.
  void SetSettingByte(int32_t index, bool on) { fSettingBytes[index] = on; }
  void SetFlag(uint32_t bit, bool on) { fFlags = on ? (fFlags | bit) : (fFlags & ~bit); }
  uint32_t GetSettingsFlags() const { return fFlags; }
  // A bus number at or above the bus count is stored as -1 (no side-chain).
  void SetBusNumber(int32_t bus) { fBusA = CheckedBus(bus); }
  void SetBusFormat(int32_t format) { fBusAFormat = format; }
  void SetEnvFollowerBusNumber(int32_t bus) { fBusB = CheckedBus(bus); }
  void SetEnvFollowerBusFormat(int32_t format) { fBusBFormat = format; }
  int32_t GetBusNumber() const { return fBusA; }
  int32_t GetBusFormat() const { return fBusAFormat; }
  int32_t GetEnvFollowerBusNumber() const { return fBusB; }
  int32_t GetEnvFollowerBusFormat() const { return fBusBFormat; }
  bool HasBusA() const { return fBusA >= 0; }
  bool HasBusB() const { return fBusB >= 0; }
  int32_t GetBusCount() const { return fBusCount; }
  int32_t GetChannelCount() const { return fChannelCount; }
  const std::vector<WideString>& GetBusNames() const { return fBusNames; }
  const std::vector<WideString>& GetBusPairNames() const { return fBusPairNames; }

  // Bank and program lists (editor thread).
  void RebuildBankList();
  void RebuildProgramList();
  const std::vector<WideString>& GetBankMenuNames() const { return fBankMenuNames; }
  const std::vector<int32_t>& GetBankNumbers() const { return fBankNumbers; }
  const std::vector<WideString>& GetProgramMenuNames() const { return fProgramMenuNames; }
  const std::vector<int32_t>& GetProgramNumbers() const { return fProgramNumbers; }
  void SetCurrentNames(const WideString& bank, const WideString& program) {
    fCurrentBankName = bank;
    fCurrentProgramName = program;
  }
  const WideString& GetCurrentBankName() const { return fCurrentBankName; }
  const WideString& GetCurrentProgramName() const { return fCurrentProgramName; }

  // Editor flags: set on the thread of the sound-client notifications, read and cleared by the
  // editor's idle step. Take* answers whether the flag was set and clears it.
  bool TakeBankListChanged() { return fBankListChanged.exchange(false); }
  bool TakeProgramListChanged() { return fProgramListChanged.exchange(false); }
  // The flag is cleared before the value is read, so a notice set meanwhile is either read
  // now or stays pending.
  bool TakeClientNotice(int32_t& value) {
    const bool pending = fClientNoticePending.exchange(false);
    value = fClientNoticeValue.load();
    return pending;
  }
  void SetClientNotice(int32_t value) {
    fClientNoticeValue.store(value);
    fClientNoticePending.store(true);
  }

  // The idle chore's step (host idle thread).
  void Idle();
  // The editor's MIDI light: 1.0 after a block that passed MIDI, fading to 0 in half a second.
  float GetMIDIActivity();

  VEXA_QXR_Lumora::SoundInterface* GetSoundInterface() const { return fSound; }
  VEXA_QXR_Lumora::SoundDefInterface* GetDefinitionInterface() const { return fDefinition; }
  VEXA_QXR_Lumora::SystemInterface* GetGlue() const { return fGlue; }
  // The host-parameter identifiers in host order (set by the effect after construction).
  void SetHostParameterIDs(const std::vector<int32_t>* ids) { fHostIDs = ids; }
  uint64_t GetSamplePosition() const { return fSamplePosition; }
  int32_t GetBlockSize() const { return fBlockSize; }
  float GetSampleRate() const { return fSampleRate; }
  bool IsBusy() const { return fBusy.load(); }

  // Editor services: each reaches the sound or its definition.
  void SelectProgramInEditor(int32_t bank, int32_t program);
  void LoadProgram(int32_t bank, int32_t program);
  bool SaveProgramAs(int32_t bank, int32_t program, const WideString& name);
  bool SaveProgram();
  void NextProgram(int32_t& bank, int32_t& program);
  void PreviousProgram(int32_t& bank, int32_t& program);
  void NextBank(int32_t& bank, int32_t& program);
  void PreviousBank(int32_t& bank, int32_t& program);
  int32_t NextProgramInBank(int32_t& bank, int32_t& program);
  int32_t PreviousProgramInBank(int32_t& bank, int32_t& program);
  void DeleteProgram(int32_t bank, int32_t program);
  void DeleteBank(int32_t bank);
  int32_t CreateBank(const WideString& name);
  void RenameBank(int32_t bank, const WideString& name);
  bool GetProgramName(int32_t bank, int32_t program, WideString& name);
  // The patch record's texts after its name: 1 author, 2 copyright, 3 comment, 4 keywords;
  // empty when the store has no such patch or reading it fails.
  WideString GetPatchInfoText(int32_t which, int32_t bank, int32_t program);
  int32_t SoundingNoteCount();
  // The live value of a modulated property for the editor; NaN when it is not modulated.
  float GetNoteModulation(int32_t id);
  // The sound's drawings for the editor's graphs (filter sections, an LFO curve, an oscillator
  // waveform); without a synth sound they write nothing and answer 0.
  int32_t GetFilterResponse(int32_t mode, int32_t order, float pitch, float resonance,
                            int32_t count, double* b0, double* b1, double* b2, double* a1,
                            double* a2);
  int32_t GetLFODisplay(int32_t waveform, float symmetry, float startPhase, float delayMs,
                        float rampMs, bool synced, int32_t noteValue, float rate, int32_t points,
                        float span, float* out);
  void GetOscillatorDisplay(int32_t waveform, int32_t wavetable, float position, float symmetry,
                            int32_t count, float* out);
  void RandomizeSections();

 protected:
  bool Flag(uint32_t bit) const { return (fFlags & bit) != 0; }
  // The rate and the figures made from it.
  void StoreSampleRate(float rate);
  int32_t CheckedBus(int32_t bus) const { return bus >= 0 && bus < fBusCount ? bus : -1; }
  // Passes the block's MIDI to the engine without waiting for the host-MIDI lock.
  void DrainMidiInput(IZunTimeline* context);

  // Bank and program lists.
  std::vector<WideString> fBankMenuNames;
  WideString fCurrentBankName;
  std::vector<int32_t> fBankNumbers;
  std::vector<WideString> fProgramMenuNames;
  WideString fCurrentProgramName;
  std::vector<int32_t> fProgramNumbers;
  // Program selection (editor and host threads) and its hand-off to the audio thread.
  int32_t fProgramValue = 0;
  VEXA_QXR_Lumora::AtomicData<ProgramChange> fProgramChange;
  std::atomic<bool> fBankListChanged{true};
  std::atomic<bool> fProgramListChanged{true};
  std::atomic<bool> fClientNoticePending{true};
  std::atomic<int32_t> fClientNoticeValue{0};
  VEXA_QXR_Lumora::SoundInterface* fSound = nullptr;
  VEXA_QXR_Lumora::SoundDefInterface* fDefinition = nullptr;
  std::vector<WideString> fBusNames;
  std::vector<WideString> fBusPairNames;
  uint32_t fFlags = kFlagAlways;
  bool fSettingBytes[4] = {true, true, true, true};
  VEXA_QXR_Lumora::SystemInterface* fGlue = nullptr;
  const std::vector<int32_t>* fHostIDs = nullptr;
  std::vector<OverrideEntry> fOverrides;  // sorted by identifier
  VEXA_QXR_Lumora::AtomicData<NonAutosChangeSet> fChanges;
  uint64_t fSamplePosition = 0;
  float fSampleRate = 0.0f;
  float fSampleRateInverse = 0.0f;
  float fSampleRateMs = 0.0f;
  float fTwoPiOverRate = 0.0f;
  int32_t fBlockSize = 0;
  int32_t fSegmentStart = 0;
  int32_t fSegmentLength = 0;
  int32_t fBusCount = 0;
  int32_t fBusA = -1;
  int32_t fBusAFormat = 0;
  int32_t fBusB = -1;
  int32_t fBusBFormat = 0;
  std::atomic<float> fMIDIActivity{0.0f};
  std::atomic<int64_t> fMIDIActivityTime{0};
  int32_t fModulatorSelection = -1;
  int32_t fLFOView = 0;
  int32_t fEnvView = 0;
  bool fShowSettings = true;
  // Unlike its registered default: a new instance shows the controls without the effects.
  bool fShowEffects = false;
  // Set while the sound selects a program or loads, so the last update held values back.
  std::atomic<bool> fBusy{true};
  int32_t fChannelCount;

 private:
  struct ContextSource final : VEXA_QXR_Lumora::SoundContextSource {
    const SynthKernel* kernel = nullptr;
    VEXA_QXR_Lumora::Sound* GetContextSound() const override;
  } fContextSource;
};

// Program selection: the value goes to the audio thread through the program hand-off.
class SynthZunKernel : public SynthKernel {
 public:
  using SynthKernel::SynthKernel;

  int32_t GetProgramValue() const override { return fProgramValue; }
  // Both answer 0 and publish nothing when the value is the current one; otherwise 1. A value
  // of another bank rebuilds the program list first.
  int32_t SetProgramValue(int32_t value) override { return SelectProgramValue(value, 0); }
  int32_t SetProgramValueWithFlag(int32_t value) override { return SelectProgramValue(value, 1); }
  int32_t GetBank() const override { return BankOf(fProgramValue); }
  int32_t GetProgram() const override { return ProgramOf(fProgramValue); }

  static int32_t BankOf(int32_t value) { return (value >> 8) & 0x3FFF; }
  static int32_t ProgramOf(int32_t value) { return value & 0x7F; }

 private:
  int32_t SelectProgramValue(int32_t value, uint8_t flag);
};

}  // namespace qz7

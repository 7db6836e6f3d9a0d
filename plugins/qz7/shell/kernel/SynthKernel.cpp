#include "qz7/shell/kernel/SynthKernel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/module/ModuleGlobals.h"
#include "win/Clock.h"

namespace qz7 {

using VEXA_QXR_Lumora::AtomicData;

namespace {

std::vector<OverrideEntry>::iterator Find(std::vector<OverrideEntry>& list, int32_t id) {
  return std::lower_bound(list.begin(), list.end(), id,
                          [](const OverrideEntry& e, int32_t key) { return e.first < key; });
}

// "number + 1, a space, the name": the store's bank 0 is listed as bank 1.
WideString MenuName(int32_t number, const WideString& name) {
  const std::string digits = std::to_string(static_cast<int64_t>(number) + 1);
  return WideString(digits.begin(), digits.end()) + u" " + name;
}

}  // namespace

void SynthKernel::NonAutosChangeSet::Set(int32_t id, float value) {
  auto it = Find(entries, id);
  if (it != entries.end() && it->first == id)
    it->second = value;
  else
    entries.insert(it, {id, value});
}

SynthKernel::SynthKernel(const RampSetRecord& record, float sampleRate, int32_t blockSize,
                         bool stereo, VEXA_QXR_Lumora::SystemInterface* glue)
    : SynthKernelBase(record), fChannelCount(stereo ? 2 : 1) {
  fContextSource.kernel = this;
  StoreSampleRate(sampleRate);
  fBlockSize = blockSize;
  fGlue = glue ? glue : VEXA_QXR_Lumora::CreateEngineGlue(VexaPluginFramework::GetModuleBundle());
  fGlue->SetRealtimeMode(fEngineMode1 && fEngineMode2);
  for (const OverrideEntry& entry : DefaultOverrides()) {
    auto it = Find(fOverrides, entry.first);
    if (it == fOverrides.end() || it->first != entry.first) fOverrides.insert(it, entry);
  }
  fSound = fGlue->CreateSound(kANLG, stereo ? 1 : 0);
  if (!fSound) {
    // Without its sound the engine has nothing to play; the effect is not made.
    fGlue->Release();
    throw std::runtime_error("QZ7 kernel: no engine sound");
  }
  fDefinition = fSound->GetSoundDefInterface();
  fGlue->SetSampleRate(sampleRate);
  fGlue->SetBlockSize(blockSize);
  fGlue->Start(0, 0, 0);
}

SynthKernel::~SynthKernel() {
  fGlue->Stop();
  fGlue->Release();
}

void SynthKernel::StoreSampleRate(float rate) {
  fSampleRate = rate;
  fSampleRateInverse = 1.0f / rate;
  fSampleRateMs = rate * 0.001f;
  fTwoPiOverRate = 6.2831855f / rate;
}

void SynthKernel::SetSampleRate(float rate) {
  StoreSampleRate(rate);
  OnSampleRate(rate);
  fGlue->Stop();
  fGlue->SetSampleRate(rate);
  fGlue->Start(0, 0, 0);
}

void SynthKernel::SetBlockSize(int32_t frames) {
  fBlockSize = frames;
  OnBlockSize(frames);
  fGlue->Stop();
  fGlue->SetBlockSize(frames);
  fGlue->Start(0, 0, 0);
}

void SynthKernel::SetBusCount(int32_t count) {
  fBusCount = count;
  if (fBusA >= count) fBusA = -1;
  if (fBusB >= count) fBusB = -1;
  fBusNames.resize(static_cast<size_t>(std::max(count, 0)));
  fBusPairNames.resize(static_cast<size_t>(std::max(count, 0) / 2));
}

void SynthKernel::ReleaseAllNotes() { fGlue->ReleaseAllNotes(fSamplePosition); }

void SynthKernel::Start() {
  fGlue->Start(0, 0, 0);
  fSamplePosition = 0;
  fGlue->SetTime(0);
}

void SynthKernel::Stop() { fGlue->Stop(); }

void SynthKernel::UpdateEngineMode() { fGlue->SetRealtimeMode(fEngineMode1 && fEngineMode2); }

float SynthKernel::GetOverride(int32_t id) const {
  auto it = std::lower_bound(fOverrides.begin(), fOverrides.end(), id,
                             [](const OverrideEntry& e, int32_t key) { return e.first < key; });
  return it != fOverrides.end() && it->first == id ? it->second : 0.0f;
}

void SynthKernel::SetOverride(int32_t id, float value) {
  auto it = Find(fOverrides, id);
  if (it == fOverrides.end() || it->first != id) it = fOverrides.insert(it, {id, 0.0f});
  it->second = value;
  AtomicData<NonAutosChangeSet>::Writer writer(fChanges);
  writer.slot().Set(id, value);
}

VEXA_QXR_Lumora::Sound* SynthKernel::ContextSource::GetContextSound() const {
  return kernel->fSound ? kernel->fSound->GetSound() : nullptr;
}

void SynthKernel::RebuildBankList() {
  fBankMenuNames.clear();
  fBankNumbers.clear();
  if (fDefinition) {
    int32_t number = 0;
    WideString name;
    for (int32_t index = 0; fDefinition->GetNthBank(index, number, name); ++index) {
      fBankNumbers.push_back(number);
      fBankMenuNames.push_back(MenuName(number, name));
    }
  }
  const int32_t bank = GetBank();
  if (fSound && std::find(fBankNumbers.begin(), fBankNumbers.end(), bank) == fBankNumbers.end()) {
    int32_t firstBank = 0, firstProgram = 0;
    fSound->GetFirstProgram(firstBank, firstProgram);
    SetProgramValue((firstBank << 8) | firstProgram);
  }
  fBankListChanged.store(true);
}

void SynthKernel::RebuildProgramList() {
  fProgramMenuNames.clear();
  fProgramNumbers.clear();
  if (fDefinition) {
    const int32_t bank = GetBank();
    int32_t number = 0;
    WideString name;
    for (int32_t index = 0; fDefinition->GetNthProgram(bank, index, number, name); ++index) {
      fProgramNumbers.push_back(number);
      fProgramMenuNames.push_back(MenuName(number, name));
    }
  }
  fProgramListChanged.store(true);
}

void SynthKernel::Idle() {
  if (!IsProcessing()) {
    UpdateFromHost();
    // Editor operations handed to the engine wait for a render; none comes while the host
    // does not process.
    if (fSound && fSound->GetSound()) fSound->GetSound()->ApplyPendingEdits();
  }
  if (!fBusy.load() && fSound) fSound->Idle();
}

float SynthKernel::GetMIDIActivity() {
  float level = fMIDIActivity.load();
  if (level == 0.0f) return level;
  int64_t now = 0, frequency = 1;
  win::QueryPerformanceCounter(&now);
  win::QueryPerformanceFrequency(&frequency);
  const int64_t then = fMIDIActivityTime.exchange(now);
  const double seconds = static_cast<double>(now - then) / static_cast<double>(frequency);
  const auto faded = static_cast<float>(std::max(0.0, static_cast<double>(level) - 2.0 * seconds));
  // A block that passed MIDI meanwhile wins over the fade.
  if (!fMIDIActivity.compare_exchange_strong(level, faded)) return level;
  return faded;
}

void SynthKernel::DrainMidiInput(IZunTimeline* context) {
  HostMIDI* midi = GetHostMIDI();
  if (!midi) return;
  CriticalSection* section = midi->GetCriticalSection();
  if (!CriticalSection::TryEnter(section)) return;  // held: the events wait for a later block
  struct Leave {
    CriticalSection* section;
    ~Leave() { CriticalSection::Leave(section); }
  } leave{section};
  Midi::MidiEventQueue* queue = midi->GetEventQueue();
  if (!queue) return;
  queue->ScheduleBlock(context, 0);
  ZunMIDIEventRecord record;
  uint8_t tag = 0;
  int32_t offset = 0;
  bool passed = false;
  while (queue->NextEventBytes(context, record, tag, offset)) {
    const uint16_t length = std::min<uint16_t>(record.length, sizeof record.data);
    fGlue->SendMIDI(record.data, length, fSamplePosition + static_cast<uint64_t>(offset));
    passed = true;
  }
  if (passed) {
    int64_t now = 0;
    win::QueryPerformanceCounter(&now);
    fMIDIActivityTime.store(now);
    fMIDIActivity.store(1.0f);
  }
}

// ---- editor services ----

void SynthKernel::SelectProgramInEditor(int32_t bank, int32_t program) {
  SetProgramValueWithFlag(((bank & 0x3FFF) << 8) | (program & 0x7F));
}
void SynthKernel::LoadProgram(int32_t bank, int32_t program) { fSound->LoadProgram(bank, program); }
bool SynthKernel::SaveProgramAs(int32_t bank, int32_t program, const WideString& name) {
  return fSound->SaveProgramAs(bank, program, name);
}
bool SynthKernel::SaveProgram() { return fSound->SaveProgram(); }
void SynthKernel::NextProgram(int32_t& bank, int32_t& program) {
  fSound->GetNextProgram(bank, program);
}
void SynthKernel::PreviousProgram(int32_t& bank, int32_t& program) {
  fSound->GetPreviousProgram(bank, program);
}
void SynthKernel::NextBank(int32_t& bank, int32_t& program) { fSound->GetNextBank(bank, program); }
void SynthKernel::PreviousBank(int32_t& bank, int32_t& program) {
  fSound->GetPreviousBank(bank, program);
}
int32_t SynthKernel::NextProgramInBank(int32_t& bank, int32_t& program) {
  fSound->GetNextProgramInBank(bank, program);
  return program;
}
int32_t SynthKernel::PreviousProgramInBank(int32_t& bank, int32_t& program) {
  fSound->GetPreviousProgramInBank(bank, program);
  return program;
}
// Store edits go through the sound, which hands them to the engine while it runs.
void SynthKernel::DeleteProgram(int32_t bank, int32_t program) {
  fSound->GetSound()->RequestDeleteProgram(bank, program);
}
void SynthKernel::DeleteBank(int32_t bank) { fSound->GetSound()->RequestDeleteBank(bank); }
int32_t SynthKernel::CreateBank(const WideString& name) {
  int32_t next = 0, number = 0;
  WideString existing;
  for (int32_t index = 0; fDefinition->GetNthBank(index, number, existing); ++index)
    next = std::max(next, number + 1);
  fSound->GetSound()->RequestCreateBank(next, name);
  return next;
}
void SynthKernel::RenameBank(int32_t bank, const WideString& name) {
  fSound->GetSound()->RequestRenameBank(bank, name);
}
bool SynthKernel::GetProgramName(int32_t bank, int32_t program, WideString& name) {
  return fDefinition->GetProgramName(bank, program, name);
}
WideString SynthKernel::GetPatchInfoText(int32_t which, int32_t bank, int32_t program) {
  WideString text;
  try {
    switch (which) {
      case 1: fDefinition->GetProgramAuthor(bank, program, text); break;
      case 2: fDefinition->GetProgramCopyright(bank, program, text); break;
      case 3: fDefinition->GetProgramComment(bank, program, text); break;
      case 4: fDefinition->GetProgramKeywords(bank, program, text); break;
      default: break;
    }
  } catch (...) {
    text.clear();
  }
  return text;
}
int32_t SynthKernel::SoundingNoteCount() { return fSound->SoundingNoteCount(); }

namespace {
VEXA_QXR_Lumora::AnalogSynth::SndInterface* SynthSound(VEXA_QXR_Lumora::SoundInterface* sound) {
  return dynamic_cast<VEXA_QXR_Lumora::AnalogSynth::SndInterface*>(sound);
}
}  // namespace

float SynthKernel::GetNoteModulation(int32_t id) {
  auto* sound = SynthSound(fSound);
  return sound ? sound->GetNoteModulation(id) : std::numeric_limits<float>::quiet_NaN();
}

int32_t SynthKernel::GetFilterResponse(int32_t mode, int32_t order, float pitch, float resonance,
                                       int32_t count, double* b0, double* b1, double* b2,
                                       double* a1, double* a2) {
  auto* sound = SynthSound(fSound);
  return sound ? sound->GetFilterResponse(mode, order, pitch, resonance, count, b0, b1, b2, a1, a2)
               : 0;
}

int32_t SynthKernel::GetLFODisplay(int32_t waveform, float symmetry, float startPhase,
                                   float delayMs, float rampMs, bool synced, int32_t noteValue,
                                   float rate, int32_t points, float span, float* out) {
  auto* sound = SynthSound(fSound);
  return sound ? sound->GetLFODisplay(waveform, symmetry, startPhase, delayMs, rampMs, synced,
                                      noteValue, rate, points, span, out)
               : 0;
}

void SynthKernel::GetOscillatorDisplay(int32_t waveform, int32_t wavetable, float position,
                                       float symmetry, int32_t count, float* out) {
  if (auto* sound = SynthSound(fSound))
    sound->GetOscillatorDisplay(waveform, wavetable, position, symmetry, count, out);
}

void SynthKernel::RandomizeSections() {
  auto* sound = SynthSound(fSound);
  if (!sound) return;
  const auto flags = static_cast<int32_t>(fFlags);
  if (GetRandomizeOscs()) sound->RandomizeSection(0, flags, 1.0f);
  if (GetRandomizeFilters()) sound->RandomizeSection(12, flags, 1.0f);
  if (GetRandomizeLFOs()) sound->RandomizeSection(5, flags, 1.0f);
  if (GetRandomizeEnvs()) sound->RandomizeSection(15, flags, 1.0f);
}

// ---- program selection ----

int32_t SynthZunKernel::SelectProgramValue(int32_t value, uint8_t flag) {
  if (value == fProgramValue) return 0;
  AtomicData<ProgramChange>::Writer writer(fProgramChange);
  const int32_t old = fProgramValue;
  fProgramValue = value;
  if (BankOf(old) != BankOf(value)) RebuildProgramList();
  writer.slot() = {value, flag};
  return 1;
}

}  // namespace qz7

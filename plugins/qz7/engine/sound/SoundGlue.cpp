#include "qz7/engine/sound/SoundGlue.h"

#include <algorithm>
#include <stdexcept>

#include "qz7/definition/AnalogSynthDef.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"
#include "qz7/engine/voice/AnalogSynthProc.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundFactory.h"

namespace VEXA_QXR_Lumora {

AnalogSynth::SndInterface::~SndInterface() = default;

AnalogSynth::Sound::Sound(System* system, SoundOwner* owner, SoundDef* definition, int32_t mode)
    : VEXA_QXR_Lumora::Sound(system, owner, definition, mode), fGlue(*this) {
  SetSoundInterface(&fGlue);
}

AnalogSynthSoundGlue::AnalogSynthSoundGlue(AnalogSynth::Sound& sound)
    : fSound(sound), fSoundDefGlue(*sound.GetSoundDef()) {}

void AnalogSynthSoundGlue::SetClient(SoundClientInterface* client) { fSound.SetClient(client); }
void AnalogSynthSoundGlue::DiscardClientChanges() { fSound.RequestDiscardClientChanges(); }
void AnalogSynthSoundGlue::Idle() { fSound.DeliverClientChanges(); }
Sound* AnalogSynthSoundGlue::GetSound() { return &fSound; }

void AnalogSynthSoundGlue::SetParameterValue(int32_t id, float value, float ramp) {
  fSound.RequestSetParameterValueFromClient(id, value, ramp);
}
float AnalogSynthSoundGlue::GetParameterValue(int32_t id) { return fSound.GetParameterValue(id); }
int32_t AnalogSynthSoundGlue::GetScalarPropertyID(int32_t index) {
  return fSound.GetSoundDef()->GetScalarPropertyInfoByIndex(index)->GetID();
}
int32_t AnalogSynthSoundGlue::GetScalarPropertyCount() {
  return fSound.GetSoundDef()->GetNumScalarProperties();
}
void AnalogSynthSoundGlue::GetScalarPropertyRange(int32_t id, float& minimum, float& maximum,
                                                  float& dflt, int32_t& kind) {
  const ScalarPropertyInfo* info = fSound.GetSoundDef()->GetScalarPropertyInfo(id);
  minimum = info->GetMin();
  maximum = info->GetMax();
  dflt = info->GetDefault();
  kind = info->GetValueKind();
}
void AnalogSynthSoundGlue::SetStringParameterValue(int32_t id, const WideString& text) {
  fSound.RequestSetStringParameterValue(id, text);
}
WideString AnalogSynthSoundGlue::GetStringParameterValue(int32_t id) {
  return fSound.GetStringParameterValue(id);
}
int32_t AnalogSynthSoundGlue::GetStringPropertyCount() {
  return fSound.GetSoundDef()->GetNumStringProperties();
}
int32_t AnalogSynthSoundGlue::GetStringPropertyID(int32_t index) {
  return fSound.GetSoundDef()->GetStringPropertyInfoByIndex(index)->GetID();
}
void AnalogSynthSoundGlue::GetStringPropertyInfo(int32_t id, WideString& name, WideString& dflt) {
  fSoundDefGlue.GetStringPropertyInfo(id, name, dflt);
}

int32_t AnalogSynthSoundGlue::SoundingNoteCount() { return fSound.SoundingNoteCount(); }
bool AnalogSynthSoundGlue::IsLearnTarget(int32_t id) { return fSound.IsLearnTarget(id); }
void AnalogSynthSoundGlue::SetLearnTarget(int32_t id) { fSound.RequestSetLearnTarget(id); }
int32_t AnalogSynthSoundGlue::GetControllerForParameter(int32_t id) {
  return fSound.GetControllerForParameter(id);
}
void AnalogSynthSoundGlue::RemoveControllerAssignment(int32_t id) {
  fSound.RequestRemoveControllerAssignment(id);
}
void AnalogSynthSoundGlue::ClearControllerAssignments() {
  fSound.RequestClearControllerAssignments();
}

void AnalogSynthSoundGlue::RandomizeProperty(int32_t id, float amount) {
  fSound.RequestRandomizeProperty(id, 1, amount);
}
bool AnalogSynthSoundGlue::IsModified() { return fSound.IsModified(); }
bool AnalogSynthSoundGlue::IsNotComparing() { return !fSound.IsComparing(); }
void AnalogSynthSoundGlue::ToggleCompare() { fSound.RequestToggleCompare(); }
bool AnalogSynthSoundGlue::IsLoading() { return fSound.IsLoading(); }

bool AnalogSynthSoundGlue::SaveProgram() {
  try {
    fSound.RequestSave();
    return true;
  } catch (...) {
    return false;
  }
}
bool AnalogSynthSoundGlue::SaveWithName(const WideString& name) {
  try {
    fSound.RequestSaveWithName(name);
    return true;
  } catch (...) {
    return false;
  }
}
bool AnalogSynthSoundGlue::SaveProgramAs(int32_t bank, int32_t program, const WideString& name) {
  try {
    fSound.RequestSaveAs(bank, program, name);
    return true;
  } catch (...) {
    return false;
  }
}

void AnalogSynthSoundGlue::SelectProgram(int32_t bank, int32_t program, bool publish) {
  fSound.SelectProgram(bank, program, publish);
}
void AnalogSynthSoundGlue::LoadProgram(int32_t bank, int32_t program) {
  fSound.RequestLoadProgram(bank, program);
}
void AnalogSynthSoundGlue::GetFirstProgram(int32_t& bank, int32_t& program) {
  fSound.GetFirstProgram(bank, program);
}
void AnalogSynthSoundGlue::GetNextProgram(int32_t& bank, int32_t& program) {
  fSound.GetNextProgram(bank, program);
}
void AnalogSynthSoundGlue::GetPreviousProgram(int32_t& bank, int32_t& program) {
  fSound.GetPreviousProgram(bank, program);
}
void AnalogSynthSoundGlue::GetNextProgramInBank(int32_t& bank, int32_t& program) {
  fSound.GetNextProgramInBank(bank, program);
}
void AnalogSynthSoundGlue::GetPreviousProgramInBank(int32_t& bank, int32_t& program) {
  fSound.GetPreviousProgramInBank(bank, program);
}
void AnalogSynthSoundGlue::GetNextBank(int32_t& bank, int32_t& program) {
  fSound.GetNextBank(bank, program);
}
void AnalogSynthSoundGlue::GetPreviousBank(int32_t& bank, int32_t& program) {
  fSound.GetPreviousBank(bank, program);
}
void AnalogSynthSoundGlue::GetProgramState(int32_t& bank, int32_t& program, bool& modified) {
  bank = fSound.GetBank();
  program = fSound.GetProgram();
  modified = fSound.IsModifiedShown();
}
void AnalogSynthSoundGlue::SetTitle(const WideString& text) {
  fSound.RequestSetText(Sound::TextField::kTitle, text);
}
void AnalogSynthSoundGlue::SetAuthor(const WideString& text) {
  fSound.RequestSetText(Sound::TextField::kAuthor, text);
}
void AnalogSynthSoundGlue::SetCopyright(const WideString& text) {
  fSound.RequestSetText(Sound::TextField::kCopyright, text);
}
void AnalogSynthSoundGlue::SetComment(const WideString& text) {
  fSound.RequestSetText(Sound::TextField::kComment, text);
}
void AnalogSynthSoundGlue::SetKeywords(const WideString& text) {
  fSound.RequestSetText(Sound::TextField::kKeywords, text);
}

void AnalogSynthSoundGlue::RandomizePropertyWithFlags(int32_t id, int32_t flags, float amount) {
  fSound.RequestRandomizeProperty(id, flags, amount);
}
void AnalogSynthSoundGlue::RandomizeSection(int32_t section, int32_t flags, float amount) {
  fSound.RequestRandomizeSection(section, flags, amount);
}
void AnalogSynthSoundGlue::CopyPropertyToSiblings(int32_t section, int32_t id,
                                                  int32_t withModSlots) {
  fSound.RequestCopyPropertyToSiblings(section, id, withModSlots);
}
void AnalogSynthSoundGlue::CopySectionToSiblings(int32_t section) {
  fSound.RequestCopySectionToSiblings(section);
}

namespace {
const MultiResWavetableMgr* WavetablesOf(const SoundDef* definition) {
  const auto* synth = dynamic_cast<const AnalogSynth::Def*>(definition);
  return synth ? synth->GetWavetableMgr() : nullptr;
}
}  // namespace

int32_t AnalogSynthSoundGlue::GetWavetableCount() {
  const MultiResWavetableMgr* tables = WavetablesOf(fSound.GetSoundDef());
  return tables ? tables->GetCount() : 0;
}

WideString AnalogSynthSoundGlue::GetWavetableName(int32_t index) {
  const MultiResWavetableMgr* tables = WavetablesOf(fSound.GetSoundDef());
  if (!tables || index < 0 || index >= tables->GetCount())
    throw std::out_of_range("wavetable index");
  return tables->GetEntry(index).name;
}

// A sound without the synthesizer's processor (none was made) answers as if nothing were
// modulated.
namespace {
AnalogSynth::Proc* ProcOf(AnalogSynth::Sound& sound) {
  return dynamic_cast<AnalogSynth::Proc*>(sound.GetProc());
}
}  // namespace

float AnalogSynthSoundGlue::GetModulatorValue(int32_t modulator) {
  const AnalogSynth::Proc* p = ProcOf(fSound);
  return p != nullptr ? p->GetModulatorValue(modulator) : 0.0f;
}

float AnalogSynthSoundGlue::GetNoteModulation(int32_t id) {
  const AnalogSynth::Proc* p = ProcOf(fSound);
  return p != nullptr ? p->GetModulatedValue(id) : AnalogSynth::kNotModulated;
}

void AnalogSynthSoundGlue::ListModulatedProperties(int32_t modulator, std::vector<int32_t>& ids) {
  ids.clear();
  if (const AnalogSynth::Proc* p = ProcOf(fSound)) p->ListModulatedProperties(modulator, ids);
}

bool AnalogSynthSoundGlue::IsModulatorUsed(int32_t modulator) {
  const AnalogSynth::Proc* p = ProcOf(fSound);
  return p != nullptr && p->IsModulatorUsed(modulator);
}

int32_t AnalogSynthSoundGlue::GetFilterResponse(int32_t mode, int32_t order, float pitch,
                                                float resonance, int32_t count, double* b0,
                                                double* b1, double* b2, double* a1, double* a2) {
  return AnalogSynth::Proc::GetFilterResponse(mode, order, pitch, resonance, count, b0, b1, b2, a1,
                                              a2);
}

int32_t AnalogSynthSoundGlue::GetLFODisplay(int32_t waveform, float symmetry, float startPhase,
                                            float delayMs, float rampMs, bool synced,
                                            int32_t noteValue, float rate, int32_t points,
                                            float span, float* out) {
  if (AnalogSynth::Proc* p = ProcOf(fSound))
    return p->GetLFODisplay(waveform, symmetry, startPhase, delayMs, rampMs, synced, noteValue,
                            rate, points, span, out);
  if (out != nullptr && points > 0) std::fill(out, out + points, 0.0f);
  return 0;
}

void AnalogSynthSoundGlue::GetOscillatorDisplay(int32_t waveform, int32_t wavetable, float position,
                                                float symmetry, int32_t count, float* out) {
  if (AnalogSynth::Proc* p = ProcOf(fSound))
    p->GetOscillatorDisplay(waveform, wavetable, position, symmetry, count, out);
  else if (out != nullptr && count > 0)
    std::fill(out, out + count, 0.0f);
}

void AnalogSynthSoundGlue::GetDelayFlags(uint8_t& left, uint8_t& right) {
  left = right = 0;
  if (const AnalogSynth::Proc* p = ProcOf(fSound)) p->GetDelayFlags(left, right);
}

// ---- engine glue ----

uint64_t SamplePositionToCount(double position) {
  constexpr double kTopBit = 9223372036854775808.0;  // 2^63
  if (!(position > 0.0)) return 0;                   // negative or NaN: the start
  if (position < kTopBit) return static_cast<uint64_t>(position);
  if (position >= 2.0 * kTopBit) return UINT64_MAX;
  return static_cast<uint64_t>(position - kTopBit) | (uint64_t{1} << 63);
}

void SoundEngineGlue::SetTransport(int32_t playing, double samplePosition, double tickPosition,
                                   double ticksPerBeat, double beatsPerBar, double secondsPerBeat,
                                   double secondsPerTick) {
  fEngine->SetTransport(playing != 0, SamplePositionToCount(samplePosition), tickPosition,
                        ticksPerBeat, beatsPerBar, secondsPerBeat, secondsPerTick);
}

void SoundEngineGlue::SetStringParameter(int32_t id, const WideString& text) {
  if (auto* sound = dynamic_cast<Sound*>(fEngine->GetSound()))
    sound->RequestSetStringParameterValue(id, text);
}

SoundInterface* SoundEngineGlue::CreateSound(int32_t typeCode, int32_t argument) {
  AnalogSynth::Engine* engine = fEngine.get();
  Sound* sound = SoundFactory::Get().CreateSound(engine, engine, typeCode, argument);
  if (!sound) return nullptr;
  SoundInterface* glue = sound->GetSoundInterface();
  engine->SetSound(std::unique_ptr<EngineSound>(sound));
  return glue;
}

SoundEngineGlue* CreateEngineGlue(const FSBundle&) {
  SetSoundValuesAccess([](const Sound* sound) -> const SoundValues* {
    return sound ? &sound->GetValues() : nullptr;
  });
  auto engine = std::make_unique<AnalogSynth::Engine>();
  return new SoundEngineGlue(engine);
}

}  // namespace VEXA_QXR_Lumora

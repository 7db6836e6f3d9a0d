#include "qz7/engine/notes/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VEXA_QXR_Lumora {

int32_t ControlPeriod(double sampleRate, double requestedRate, int32_t maxBlock) {
  const int32_t d = std::max(1, static_cast<int32_t>(std::ceil(sampleRate / requestedRate)));
  const int32_t b = std::max(1, maxBlock);
  if (d >= b) return (d / b) * b;
  const int32_t e = b / d;
  if (b % e == 0) return b / e;
  if (e > 1 && b % (e - 1) == 0) return b / (e - 1);
  return d;
}

SoundEngine::SoundEngine(std::shared_ptr<void> creator) : System(std::move(creator)) {
  fCurrentTuning = fTunings.Get(0);
  RecomputeControlPeriod();
}

// The sound goes first: what it still carries out on its way reaches the notes, the
// controller map and the learn target, which are declared after it.
SoundEngine::~SoundEngine() { fSound.reset(); }

void SoundEngine::RecomputeControlPeriod() {
  fClock.period = ControlPeriod(fClock.sampleRate, fClock.requestedRate, fClock.maxBlock);
  fClock.countdown = fClock.period;
  fClock.actualRate = fClock.sampleRate / fClock.period;
}

void SoundEngine::SetSoundFlag(uint8_t flag) {
  fSoundFlag = flag;
  if (fSound) fSound->SetSoundFlag(flag);
}

void SoundEngine::Start(int32_t a, int32_t b, int32_t c) {
  fStarted = 1;
  if (fSound) fSound->Start(a, b, c);
}

void SoundEngine::Stop() {
  ResetNotes();
  fStarted = 0;
  if (fSound) fSound->Stop();
}

void SoundEngine::SetSampleRate(double rate) {
  // The glide time is set in seconds but kept in samples: it keeps its seconds at a new rate.
  float& glide = fNotes.Performance().glideTime;
  if (fClock.sampleRate > 0.0 && rate > 0.0)
    glide = static_cast<float>(double(glide) * rate / fClock.sampleRate);
  fClock.sampleRate = rate;
  RecomputeControlPeriod();
  fTempo.sampleRate = rate;
  fTempo.samplePeriod = 1.0 / rate;
  fTempo.beatsPerSample = 1.0 / (fTempo.secondsPerBeat * rate);
  if (fSound) fSound->FormatChanged();
  SampleRateChanged(rate);
}

void SoundEngine::SetMaxBlockSize(int32_t n) {
  fClock.maxBlock = n;
  RecomputeControlPeriod();
  if (fSound) fSound->FormatChanged();
}

void SoundEngine::SetControlRate(double rate) {
  fClock.requestedRate = rate;
  RecomputeControlPeriod();
  if (fSound) fSound->FormatChanged();
}

void SoundEngine::SetSilenceThreshold(float dB) {
  if (dB == fSilenceThreshold) return;
  fSilenceThreshold = dB;
  if (fSound && fSound->GetProc())
    fSound->GetProc()->SetSilenceThreshold(std::pow(10.0f, dB / 20.0f));
}

void SoundEngine::SetTransport(bool playing, uint64_t samplePosition, double tickPosition,
                               double ticksPerBeat, double beatsPerBar, double secondsPerBeat,
                               double secondsPerTick) {
  fTempo.samplePosition = static_cast<double>(samplePosition);
  fTempo.playing = playing ? 1 : 0;
  fTempo.tickPosition = tickPosition;
  fTempo.ticksPerBeat = ticksPerBeat;
  fTempo.beatsPerBar = beatsPerBar;
  fTempo.secondsPerBeat = secondsPerBeat;
  fTempo.secondsPerBeatFromTicks = 480.0 * secondsPerTick;
  fTempo.beatsPerTick = 1.0 / ticksPerBeat;
  fTempo.ticksPerBar = ticksPerBeat * beatsPerBar;
  fTempo.secondsPerBar = beatsPerBar * secondsPerBeat;
  fTempo.beatsPerSample = 1.0 / (secondsPerBeat * fTempo.sampleRate);
  if (fSound && fSound->GetProc()) fSound->GetProc()->TempoChanged(fTempo);
  TransportChanged();
}

void SoundEngine::ResetNotes() {
  fNotes.Reset();
  if (fSound && fSound->GetProc()) fSound->GetProc()->ResetEffects();
}

void SoundEngine::ReleaseAllNotes(uint64_t time) { fNotes.ReleaseAll(time); }

float SoundEngine::GlideDuration(const NoteID& fromId, const NoteID& toId) const {
  const PerformanceState& ps = fNotes.Performance();
  if (ps.portamentoMode == 0) return ps.glideTime;
  return ps.glideTime * std::fabs(toId.pitch - fromId.pitch) / 12.0f;
}

void SoundEngine::NoteOn(const NoteID& id, float velocity, uint64_t time) {
  fNotes.NoteOn(id, velocity, time, 0, 1);
}

void SoundEngine::GlideNoteOn(const NoteID& fromId, const NoteID& toId, float velocity,
                              uint64_t time) {
  fNotes.GlideNoteOn(fromId, toId, GlideDuration(fromId, toId), velocity, time, 0, 1);
}

void SoundEngine::NoteOff(const NoteID& id, float releaseVelocity, uint64_t time) {
  fNotes.NoteOff(id, releaseVelocity, time);
}

void SoundEngine::SetPolyphony(int32_t n) {
  n = std::clamp(n, 1, 256);
  if (fSound && fSound->GetProc()) fSound->GetProc()->SetVoiceCount(n);
  fNotes.SetPolyphony(n);
}

void SoundEngine::SetUnison(int32_t n) { fNotes.SetUnison(std::clamp(n, 1, 256)); }
void SoundEngine::SetVoicesPerKey(int32_t n) { fNotes.SetVoicesPerKey(std::clamp(n, 1, 256)); }
void SoundEngine::SetDetuneMode(int32_t m) { fNotes.SetDetuneMode(std::clamp(m, 0, 2)); }

void SoundEngine::RecomputePitch() {
  PerformanceState& ps = fNotes.Performance();
  ps.pitchOffset =
      ps.pitchBend * (ps.pitchBend >= 0.0f ? ps.bendRangeUp : ps.bendRangeDown) + ps.tuningOffset;
  ps.pitchFactor = std::exp2(ps.pitchOffset / 1200.0f);
}

void SoundEngine::SetPitchBendRange(float cents) {
  PerformanceState& ps = fNotes.Performance();
  if (cents == ps.bendRangeUp && cents == ps.bendRangeDown) return;
  ps.bendRangeUp = cents;
  ps.bendRangeDown = cents;
  RecomputePitch();
}

void SoundEngine::SetTuningOffset(float cents) {
  if (cents == fNotes.Performance().tuningOffset) return;
  fNotes.Performance().tuningOffset = cents;
  RecomputePitch();
}

void SoundEngine::SetPortamentoTime(float seconds) {
  fNotes.Performance().glideTime = seconds * static_cast<float>(fClock.sampleRate);
}

void SoundEngine::RemoveControllerAssignment(int32_t id) {
  fControllers.RemoveParameter(id);
  fLearnTarget = -1;
}

void SoundEngine::ClearControllerAssignments() {
  fControllers.ClearAll();
  fLearnTarget = -1;
}

void SoundEngine::SetSound(std::unique_ptr<EngineSound> sound) {
  if (sound.get() == fSound.get()) {
    (void)sound.release();
    return;
  }
  fSound = std::move(sound);
  if (!fSound) return;
  fSound->SetSoundFlag(fSoundFlag);
  if (fSound->GetBankCount() > 0) {
    int32_t bank = 0, program = 0;
    fSound->GetFirstProgram(bank, program);
    fSound->LoadProgram(bank, program);
  } else {
    fSound->PushAllParametersSilently(true);
  }
}

WideString SoundEngine::GetStringParameterValue(int32_t id) const {
  return fSound ? fSound->GetStringParameterValue(id) : WideString();
}

bool SoundEngine::CheckInvariants() const {
  return fNotes.CheckInvariants() && fControllers.CheckInvariants();
}

void SoundEngine::Render(float** outputs, uint8_t* silent, int32_t outputCount, float** outputs2,
                         uint8_t* silent2, int32_t outputCount2, void* hostArgs, int32_t frames,
                         int32_t offset) {
  RenderCall({outputs, silent, outputCount, hostArgs, outputs2, silent2, outputCount2}, frames,
             offset);
}

namespace {

bool BankFits(float** outputs, const uint8_t* silent, int32_t count) {
  return count >= 0 && count <= SoundEngine::kMaxOutputsPerBank &&
         (count == 0 || (outputs != nullptr && silent != nullptr));
}

void ClearBank(float** outputs, uint8_t* silent, int32_t count, int32_t frames, int32_t offset) {
  for (int32_t c = 0; c < count; ++c) {
    std::memset(outputs[c] + offset, 0, sizeof(float) * static_cast<size_t>(frames));
    silent[c] = 1;
  }
}

void CombineSilence(uint8_t* silent, const uint8_t* local, int32_t count) {
  for (int32_t c = 0; c < count; ++c) silent[c] = (silent[c] & local[c]) != 0 ? 1 : 0;
}

}  // namespace

void SoundEngine::RenderCall(const RenderTarget& target, int32_t frames, int32_t offset) {
  if (frames < 0 || offset < 0 || !BankFits(target.outputs, target.silent, target.channels) ||
      !BankFits(target.outputs2, target.silent2, target.channels2))
    return;
  const uint8_t wasRendering = fRendering;
  fRendering = 1;
  ClearBank(target.outputs, target.silent, target.channels, frames, offset);
  ClearBank(target.outputs2, target.silent2, target.channels2, frames, offset);
  if (IsStarted() && fSound && fSound->GetProc() != nullptr) {
    try {
      fSound->PushPendingParameters();
      RenderLoop(*fSound->GetProc(), target, frames, offset);
    } catch (...) {
      // The call ends here; notes, queue and arpeggiator keep the state they reached.
    }
  }
  fNow += static_cast<uint64_t>(frames);
  fRendering = wasRendering;
}

SoundEngine::DueEvent SoundEngine::CutAtNextEvent(uint64_t, int32_t noteListDistance, int32_t& n) {
  if (noteListDistance >= n) return DueEvent::kNone;
  n = noteListDistance;
  return DueEvent::kNoteList;
}

bool SoundEngine::HandleDueEvents(DueEvent due, uint64_t t, int32_t, bool mono, VoiceProc& proc) {
  return due == DueEvent::kNoteList && fNotes.ProcessEvents(t, mono, proc);
}

void SoundEngine::RenderLoop(VoiceProc& proc, const RenderTarget& target, int32_t frames,
                             int32_t offset) {
  uint64_t t = fNow;
  PerformanceState& perf = fNotes.Performance();
  fNotes.ReleasePedalled(proc);
  // Set when note-list events stay overdue after a pass that moved no note (only the first
  // held note's release is handled per pass under legato): the next sub-block then renders
  // instead of cutting an empty one again, and the events are handled after it. While passes
  // still move notes, each overdue event is handled on its own sample.
  bool noteListDrained = false;
  // Passes of 0 samples at one sample. Bounded, so that moves going round in a circle could
  // never hold the audio thread.
  int32_t passesHere = 0;
  constexpr int32_t kMaxPassesAtOneSample = 1024;
  while (frames > 0) {
    const bool tick = fClock.countdown <= 0;
    int32_t n = std::min(frames, tick ? fClock.period : fClock.countdown);
    const bool mono = proc.HasMonoEnvelopes();
    const int32_t noteDist =
        noteListDrained ? NoteList::kNothingScheduled : fNotes.SamplesToNextEvent(t);
    const DueEvent due = CutAtNextEvent(t, noteDist, n);
    if (n > 0) {
      uint8_t local[kMaxOutputsPerBank];
      uint8_t local2[kMaxOutputsPerBank];
      std::fill(std::begin(local), std::end(local), uint8_t{1});
      std::fill(std::begin(local2), std::end(local2), uint8_t{1});
      RenderTarget sub = target;
      sub.silent = local;
      sub.silent2 = local2;
      const float period = static_cast<float>(fClock.period);
      proc.BeginControlBlock(tick, period, perf, t);
      if (tick) fClock.countdown = fClock.period;
      if (mono) proc.PreRender(perf, fNotes.KeyCounts(), static_cast<float>(n), n, offset, sub);
      fNotes.BeginRenderIteration();
      while (Note* note = fNotes.NextRenderNote()) {
        VoiceState& vs = proc.GetVoiceState(note->voice);
        proc.UpdateVoice(tick, vs, *note, perf, t);
        proc.RenderVoice(*note, vs, perf, fNotes.KeyCounts(), n, offset, sub);
      }
      proc.PostRender(perf, n, offset, sub);
      offset += n;
      frames -= n;
      t += static_cast<uint64_t>(n);
      fClock.countdown -= n;
      fTempo.samplePosition += n;
      if (fTempo.playing != 0)
        fTempo.tickPosition +=
            n * fTempo.samplePeriod / ((1.0 / 480.0) * fTempo.secondsPerBeatFromTicks);
      fNotes.RetireFinished(t);
      proc.EndControlBlock(tick, period, perf);
      CombineSilence(target.silent, local, target.channels);
      CombineSilence(target.silent2, local2, target.channels2);
      noteListDrained = false;
      passesHere = 0;
    }
    const bool moved = HandleDueEvents(due, t, n, mono, proc);
    if (due == DueEvent::kNoteList) {
      const bool stalled = !moved || ++passesHere > kMaxPassesAtOneSample;
      noteListDrained = n == 0 && stalled && fNotes.SamplesToNextEvent(t) == 0;
    }
  }
}

namespace AnalogSynth {

namespace {

class TriggerVisitor : public TriggerListVisitor {
 public:
  explicit TriggerVisitor(VoiceProc& proc) : fProc(proc) {}
  void TriggerOn(int32_t index, float value) override {
    fProc.TriggerExternalEnvelope(index, value);
  }
  void TriggerOff(int32_t index, float value) override {
    fProc.ReleaseExternalEnvelope(index, value);
  }

 private:
  VoiceProc& fProc;
};

}  // namespace

void Engine::ResetNotes() {
  SoundEngine::ResetNotes();
  fArp.Clear();
  fTriggers.Reset();
}

void Engine::ReleaseAllNotes(uint64_t time) {
  SoundEngine::ReleaseAllNotes(time);
  fArp.Clear();
}

void Engine::NoteOn(const NoteID& id, float velocity, uint64_t time) {
  fQueue.QueueNoteOn(id, velocity, time);
}

void Engine::GlideNoteOn(const NoteID& fromId, const NoteID& toId, float velocity, uint64_t time) {
  fQueue.QueueGlideNoteOn(fromId, toId, GlideDuration(fromId, toId), velocity, time);
}

void Engine::NoteOff(const NoteID& id, float releaseVelocity, uint64_t time) {
  fQueue.QueueNoteOff(id, releaseVelocity, time);
}

void Engine::SetLogDetune(float cents) { fNotes.SetLogDetune(std::clamp(cents, 0.0f, 50.0f)); }
void Engine::SetLinearDetune(float hz) { fNotes.SetLinearDetune(std::clamp(hz, 0.0f, 5.0f)); }

void Engine::Render(float** outputs, uint8_t* silent, int32_t outputCount, void* hostArgs,
                    int32_t frames, int32_t offset) {
  if (outputCount > kMaxOutputs) return;
  RenderCall({outputs, silent, outputCount, hostArgs}, frames, offset);
}

bool Engine::CheckInvariants() const {
  return SoundEngine::CheckInvariants() && fArp.CheckInvariants();
}

SoundEngine::DueEvent Engine::CutAtNextEvent(uint64_t t, int32_t noteListDistance, int32_t& n) {
  const int32_t arpDist = fArp.SamplesToNextStep();
  const int32_t queueDist = fQueue.SamplesToNextEvent(t);
  const int32_t trigDist = fTriggers.SamplesToNextEvent(static_cast<int64_t>(t));
  const int32_t m = std::min({trigDist, noteListDistance, queueDist, arpDist});
  if (m >= n) return DueEvent::kNone;
  n = m;
  if (queueDist == m) return DueEvent::kQueue;
  if (noteListDistance == m) return DueEvent::kNoteList;
  if (trigDist == m) return DueEvent::kTrigger;
  return DueEvent::kNone;  // only an arpeggiator step falls here
}

bool Engine::HandleDueEvents(DueEvent due, uint64_t t, int32_t n, bool mono, VoiceProc& proc) {
  if (due == DueEvent::kQueue) DispatchQueueEvent(t);
  AdvanceArpeggiator(t, n);
  const bool moved = SoundEngine::HandleDueEvents(due, t, n, mono, proc);
  if (due == DueEvent::kTrigger) {
    TriggerVisitor visitor(proc);
    fTriggers.Fire(static_cast<int64_t>(t), visitor);
  }
  return moved;
}

void Engine::DispatchQueueEvent(uint64_t t) {
  NoteEventQueue::Event e;
  if (!fQueue.PopDue(t, e)) return;
  const bool arp = fArp.IsEnabled();
  switch (e.kind) {
    case NoteEventQueue::kNoteOff:
      if (arp)
        fArp.NoteOff(e.first.note);
      else
        fNotes.NoteOff(e.first, e.valueB, e.time);
      break;
    case NoteEventQueue::kNoteOn:
      if (arp)
        fArp.NoteOn(e.first.note, e.valueB);
      else
        fNotes.NoteOn(e.first, e.valueB, e.time, 0, 1);
      break;
    default:
      if (arp)
        fArp.NoteOn(e.second.note, e.valueB);
      else
        fNotes.GlideNoteOn(e.first, e.second, e.valueA, e.valueB, e.time, 0, 1);
      break;
  }
}

void Engine::AdvanceArpeggiator(uint64_t t, int32_t n) {
  const bool wasEnabled = fArp.IsEnabled();
  const bool step = fArp.Advance(n);
  if (!wasEnabled && fArp.IsEnabled()) {
    fNotes.ReleaseAll(t);
    // Settings made while it was off did not place its steps: place them now, before a
    // step of the default length can fall.
    fArp.Resync(fTempo);
  } else if (wasEnabled && !fArp.IsEnabled()) {
    // Keys still held go on as ordinary notes.
    int32_t key = 0;
    float velocity = 0.0f;
    while (fArp.PopHeld(key, velocity))
      fNotes.NoteOn(MakeNoteID(key, fCurrentTuning), velocity, t, 0, 1);
  } else if (step) {
    const int32_t key = fArp.CurrentKey();
    const float factor = fArp.InLongPhase() ? fArp.LongFactor() : fArp.ShortFactor();
    const float length = factor * fArp.GateSamples();
    const uint64_t duration = !(length > 0.0f)    ? 0
                              : length >= 1.8e19f ? UINT64_MAX
                                                  : static_cast<uint64_t>(length);
    fNotes.TimedNoteOn(MakeNoteID(key, fCurrentTuning), fArp.KeyVelocity(key), 64.0f / 127.0f, t,
                       duration, 0, 1);
  }
}

}  // namespace AnalogSynth
}  // namespace VEXA_QXR_Lumora

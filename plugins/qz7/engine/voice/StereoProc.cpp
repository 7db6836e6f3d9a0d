#include "qz7/engine/voice/StereoProc.h"

#include <algorithm>

#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/voice/BlockKernels.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

namespace {

// The steps a layout is made of, over one voice for one sub-block.
struct LayoutSteps {
  State& voice;
  int32_t n;
  const float* modulation;  // oscillator 3's left signal

  void F(int32_t f, int32_t channel, float* x) {
    FilterStage(voice.filters, f, channel, x, n, modulation);
  }
  void FTo(int32_t f, int32_t channel, const float* in, float* out) {
    FilterStageTo(voice.filters, f, channel, in, out, n, modulation);
  }
  VoiceDrive& D() { return voice.targets.drive; }
  // s carries the filter-2 branch, t the filter-1 branch; the mix lands in s.
  void MixIntoSecond(float* s, const float* t) {
    FilterMixIntoSecond(n, s, t, voice.targets.filterMix);
  }
  // s carries the filter-1 branch.
  void MixIntoFirst(float* s, const float* t) {
    FilterMixIntoFirst(n, s, t, voice.targets.filterMix);
  }
};

// One signal: filter 1 runs on its left state, filter 2 on its right state.
void MonoLayout(int32_t layout, LayoutSteps& x, float* s, float* t) {
  constexpr int32_t kF1 = 0, kF2 = 1;
  const int32_t n = x.n;
  switch (layout) {
    case 0: x.D().ProcessMono(n, s); return;
    case 1:
    case 12:
      x.D().ProcessMono(n, s);
      x.F(kF1, 0, s);
      return;
    case 2:
      x.D().ProcessMono(n, s);
      x.F(kF1, 0, s);
      x.F(kF2, 1, s);
      return;
    case 3:
      x.F(kF1, 0, s);
      x.D().ProcessMono(n, s);
      x.F(kF2, 1, s);
      return;
    case 4:
    case 13:
      x.F(kF1, 0, s);
      x.D().ProcessMono(n, s);
      return;
    case 5:
      x.F(kF1, 0, s);
      x.F(kF2, 1, s);
      x.D().ProcessMono(n, s);
      return;
    case 6:
      x.D().ProcessMono(n, s);
      x.FTo(kF1, 0, s, t);
      x.F(kF2, 1, s);
      x.MixIntoSecond(s, t);
      return;
    case 7:
      x.D().ProcessMonoTo(n, s, t);
      x.F(kF1, 0, t);
      x.F(kF2, 1, s);
      x.MixIntoSecond(s, t);
      return;
    case 8:
      x.FTo(kF2, 1, s, t);
      x.D().ProcessStereo(n, s, t);
      x.F(kF1, 0, s);
      x.MixIntoFirst(s, t);
      return;
    case 9:
      x.FTo(kF1, 0, s, t);
      x.D().ProcessMono(n, t);
      x.F(kF2, 1, s);
      x.MixIntoSecond(s, t);
      return;
    case 10:
      x.FTo(kF1, 0, s, t);
      x.F(kF2, 1, s);
      x.D().ProcessStereo(n, s, t);
      x.MixIntoSecond(s, t);
      return;
    case 11:
      x.FTo(kF1, 0, s, t);
      x.F(kF2, 1, s);
      x.MixIntoSecond(s, t);
      x.D().ProcessMono(n, s);
      return;
    default: return;
  }
}

// A left and a right signal: each filter runs on the state of the signal's side.
void StereoLayout(int32_t layout, LayoutSteps& x, float* l, float* r, float* tl, float* tr) {
  constexpr int32_t kF1 = 0, kF2 = 1, kL = 0, kR = 1;
  const int32_t n = x.n;
  // Filter f over both sides, in place.
  float* const sides[2] = {l, r};
  float* const scratch[2] = {tl, tr};
  const auto both = [&](int32_t f) {
    FilterStagePair(x.voice.filters, f, nullptr, sides, n, x.modulation);
  };
  // Filter f from each side into its scratch.
  const auto bothTo = [&](int32_t f) {
    FilterStagePair(x.voice.filters, f, sides, scratch, n, x.modulation);
  };
  // One side of "(F||F)": filter 1 into the scratch, filter 2 in place, then the mix.
  const auto parallel = [&](int32_t side, float* sig, float* scratch) {
    x.FTo(kF1, side, sig, scratch);
    x.F(kF2, side, sig);
    x.MixIntoSecond(sig, scratch);
  };
  // The filter-1 branch in the scratch, the filter-2 branch in the signal.
  const auto mixBoth = [&] {
    x.MixIntoSecond(l, tl);
    x.MixIntoSecond(r, tr);
  };
  switch (layout) {
    case 0: x.D().ProcessStereo(n, l, r); return;
    case 1:
      x.D().ProcessStereo(n, l, r);
      both(kF1);
      return;
    case 2:
      x.D().ProcessStereo(n, l, r);
      x.F(kF1, kL, l);
      x.F(kF2, kL, l);
      x.F(kF1, kR, r);
      x.F(kF2, kR, r);
      return;
    case 3:
      both(kF1);
      x.D().ProcessStereo(n, l, r);
      both(kF2);
      return;
    case 4:
      both(kF1);
      x.D().ProcessStereo(n, l, r);
      return;
    case 5:
      x.F(kF1, kL, l);
      x.F(kF2, kL, l);
      x.F(kF1, kR, r);
      x.F(kF2, kR, r);
      x.D().ProcessStereo(n, l, r);
      return;
    case 6:
      x.D().ProcessStereo(n, l, r);
      parallel(kL, l, tl);
      parallel(kR, r, tr);
      return;
    case 7:
      x.D().ProcessStereoTo(n, l, r, tl, tr);
      x.F(kF1, kL, tl);
      x.F(kF2, kL, l);
      x.MixIntoSecond(l, tl);
      x.F(kF1, kR, tr);
      x.F(kF2, kR, r);
      x.MixIntoSecond(r, tr);
      return;
    case 8:
      bothTo(kF2);
      x.D().ProcessQuad(n, l, r, tl, tr);
      both(kF1);
      x.MixIntoFirst(l, tl);
      x.MixIntoFirst(r, tr);
      return;
    case 9:
      bothTo(kF1);
      x.D().ProcessStereo(n, tl, tr);
      both(kF2);
      mixBoth();
      return;
    case 10:
      bothTo(kF1);
      both(kF2);
      x.D().ProcessQuad(n, l, r, tl, tr);
      mixBoth();
      return;
    case 11:
      parallel(kL, l, tl);
      parallel(kR, r, tr);
      x.D().ProcessStereo(n, l, r);
      return;
    case 12:
      x.D().ProcessStereo(n, l, r);
      x.F(kF1, kL, l);
      x.F(kF2, kR, r);
      return;
    case 13:
      x.F(kF1, kL, l);
      x.F(kF2, kR, r);
      x.D().ProcessStereo(n, l, r);
      return;
    default: return;
  }
}

const SideChainInputs* InputsOf(const RenderTarget& target) {
  return static_cast<const SideChainInputs*>(target.hostArgs);
}

const float* InputChannel(const SideChainInputs* in, int32_t c, int32_t offset) {
  if (in == nullptr || in->buffers == nullptr || in->count <= c || in->buffers[c] == nullptr)
    return nullptr;
  return in->buffers[c] + offset;
}

}  // namespace

StereoProc::StereoProc(System* system, const MultiResWavetableMgr* wavetables)
    : Proc(system, wavetables) {
  SizeScratch();
}

void StereoProc::Prepare() {
  Proc::Prepare();
  SizeScratch();
}

void StereoProc::SizeScratch() {
  for (auto& b : fScratch) b.assign(static_cast<size_t>(GetBufferSize()), 0.0f);
}

void StereoProc::RunFilterLayout(int32_t layout, bool stereo, State& voice, int32_t n,
                                 float* const s[2], float* const t[2], const float* osc3Left) {
  LayoutSteps x{voice, n, osc3Left};
  if (stereo)
    StereoLayout(layout, x, s[0], s[1], t[0], t[1]);
  else
    MonoLayout(layout, x, s[0], t[0]);
  voice.targets.filterMix.Advance(n);
}

void StereoProc::RenderVoice(Note& note, VoiceState& vs, PerformanceState& perf, const int16_t*,
                             int32_t n, int32_t offset, const RenderTarget& target) {
  State& s = static_cast<State&>(vs);
  n = std::clamp(n, 0, GetBufferSize());
  const ParameterRouter& router = Router();
  const bool stereo = router.stereo;
  for (int32_t c = 0; c < std::min(target.channels, 2); ++c) target.silent[c] = 0;

  UpdateVoicePitch(s, note, note.GlideStep(static_cast<float>(n)));
  const bool frozen = router.pitchBendMode == 1 && note.releasedUnderPedal != 0;
  const float bend = frozen ? note.frozenPitchFactor : perf.pitchFactor;

  const float highest = GetHighestCutoff();
  const bool detune = IsStereoDetuned();
  for (size_t i = 0; i < 3; ++i) {
    const float f = s.baseFrequency[i] * s.targets.pitchRatio[i] * bend;
    if (detune) {
      const float k = s.detuneSign * router.stereoDetune;
      s.oscillators[i][0].current->SetFrequency(std::min((1.0f + k) * f, highest));
      s.oscillators[i][1].current->SetFrequency(std::min((1.0f - k) * f, highest));
    } else {
      s.oscillators[i][0].current->SetFrequency(std::min(f, highest));
    }
  }
  const LinearRamp& blend = s.targets.output.blend;
  if (blend.value != 0.0f || blend.value != blend.target)
    s.fundamental.SetFrequency(s.oscillators[0][0].current->GetFrequency());
  for (int32_t j = 0; j < 2; ++j)
    SetVoiceFilterCutoff(s, j, bend * s.keyFollowFrequency[static_cast<size_t>(j)]);

  RenderOscillators(s, n);
  for (size_t e = 1; e < 4; ++e)
    if (s.triggerModes[e] < kTriggerMono) s.targets.envelopes[e].Advance(s.envelopes[e], n);
  const float* envelope = MonoEnvelopeBuffer();
  if (s.triggerModes[0] < kTriggerMono) {
    s.targets.envelopes[0].Render(s.envelopes[0], VoiceEnvelopeBuffer(), n);
    envelope = VoiceEnvelopeBuffer();
  }

  const SideChainInputs* inputs = InputsOf(target);
  MixerBuffers b;
  MixerSwitches on;
  for (int32_t i = 0; i < 3; ++i) {
    b.oscLeft[i] = OscillatorBuffer(i, 0);
    b.oscRight[i] = OscillatorBuffer(i, 1);
    on.osc[i] = router.oscillators[static_cast<size_t>(i)].enabled;
  }
  on.input = router.audioInput;
  b.inputLeft = InputChannel(inputs, 0, offset);
  if (stereo) {
    b.inputRight = InputChannel(inputs, 1, offset);
    MixStereo(n, b, on, detune, s.targets.gains, s.targets.pans);
  } else {
    MixMono(n, b, on, s.targets.gains);
  }

  float* const signal[2] = {OscillatorBuffer(0, 0), OscillatorBuffer(1, 0)};
  float* const scratch[2] = {fScratch[0].data(), fScratch[1].data()};
  RunFilterLayout(router.filterLayout, stereo, s, n, signal, scratch, OscillatorBuffer(2, 0));

  // Without an output to add into (a caller that passed none), the scratch takes the voice.
  float* out1 = target.channels >= 1 ? target.outputs[0] + offset : scratch[0];
  float* out2 = target.channels >= 2 ? target.outputs[1] + offset : scratch[1];
  if (stereo)
    OutputStereo(n, signal[0], signal[1], FundamentalBuffer(), envelope, out1, out2,
                 s.targets.output, GetFadeDecrement());
  else
    OutputMono(n, signal[0], FundamentalBuffer(), envelope, out1, s.targets.output,
               GetFadeDecrement());

  // A mono envelope that has entered its release hands its state to the voice, which then
  // finishes the release on its own whatever restarts the processor's envelope.
  std::array<Envelope::DADSHR::State, 4>& mono = Router().monoEnvelopeStates;
  for (size_t e = 0; e < 4; ++e) {
    const int32_t mode = s.triggerModes[e];
    const bool handOver = mode == kTriggerMono || mode == kTriggerMonoRetrigger ||
                          (mode == kTriggerExternal && note.state == Note::kReleased);
    if (handOver && mono[e].IsReleasing()) {
      s.triggerModes[e] = kTriggerPoly;
      s.envelopes[e] = mono[e];
    }
  }

  bool finished = IsVoiceFadedOut(s);
  if (!finished && note.state == Note::kReleased) {
    Envelope::DADSHR::State& amplitude =
        s.triggerModes[0] >= kTriggerMono ? mono[0] : s.envelopes[0];
    finished = amplitude.IsFinished(GetNoteGateThreshold());
  }
  if (finished) {
    FinishVoice(note);
    s.active = 0;
  }
}

void StereoProc::PostRender(PerformanceState&, int32_t n, int32_t offset,
                            const RenderTarget& target) {
  n = std::clamp(n, 0, GetBufferSize());
  // The effects work on two outputs; the fundamental's buffer is free once the voices are done.
  if (target.channels >= 2) {
    const EffectBlock block{n, offset, target.outputs, target.silent, FundamentalBuffer()};
    const ParameterRouter& router = Router();
    for (const EffectStep& step : EffectChainOrder(router.effects.layout, router.stereo)) {
      const bool mono = step.variant == EffectVariant::kMono;
      switch (step.unit) {
        case EffectUnit::kSlot1: RenderEffect1(block, !mono); break;
        case EffectUnit::kSlot2:
          RenderEffect2(block, step.variant == EffectVariant::kStereo);
          break;
        case EffectUnit::kGate:
          if (mono)
            Router().gate.RenderMono(n, offset, target.outputs[0], target.silent[0]);
          else
            Router().gate.RenderStereo(n, offset, target.outputs, target.silent);
          break;
      }
    }
  }
  const SideChainInputs* inputs = InputsOf(target);
  const float* left = InputChannel(inputs, 0, 0);
  if (left == nullptr) return;
  const float* right = InputChannel(inputs, 1, 0);
  if (right != nullptr)
    Router().follower.ProcessStereo(n, offset, left, right, FollowerState());
  else
    Router().follower.ProcessMono(n, offset, left, FollowerState());
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

#include "OvraneBass.h"

#include <algorithm>
#include <cstring>

#include "VectorAdd.h"

namespace ovrane {

const LogCurve OvraneBass::kTriggerCurve =
    LogCurve::FromRange(0.004568241469816273, 0.25406824146981627, 0.004068241469816273);
const LogCurve OvraneBass::kMasterVolumeCurve =
    LogCurve::FromRange(0.16835016835016833, 8.108350168350169, 0.16835016835016833);

OvraneBass::OvraneBass(double rate)
    : fAnalysis(rate), fInputStage(rate), fSquare(rate), fSubOctave(rate), fOctave(rate) {
  SetSampleRate(rate);
}

OvraneBass::~OvraneBass() = default;

void OvraneBass::SetSampleRate(double rate) {
  fAnalysis.SetSampleRate(rate);
  fInputStage.SetSampleRate(rate);
  fSquare.SetSampleRate(rate);
  fSubOctave.SetSampleRate(rate);
  fOctave.SetSampleRate(rate);
  fFilter1.SetSampleRate(rate);
  fFilter2.SetSampleRate(rate);
  fModulators.SetSampleRate(rate);
  fSampleRate = rate;
  Reset();
}

void OvraneBass::Reset() {
  for (LadderFilter* f : {&fFilter1, &fFilter2})
    f->Reset({kFilterStartCutoff, 0.0f}, {kFilterStartFeedback, 0.0f});
  fModulators.Reset();
  for (RampPair& p : fBank) p = {0.0f, 0.0f};
  std::fill(std::begin(fStageFlags), std::end(fStageFlags), 0);
}

void OvraneBass::AllocateShared(int32_t maxFrames) {
  const size_t frames = static_cast<size_t>(std::max(maxFrames, 0));
  fModulators.Allocate(maxFrames);
  fSubBlocks.assign(2 * ((frames + kSubBlockFrames - 1) / kSubBlockFrames), ControlPair{});
  fControlRows.assign(4 * frames, 0.0f);
  fMaxFrames = std::max(maxFrames, 0);
}

template <int N>
void OvraneBassMonoStereoTemplate<N>::Allocate(int32_t maxFrames) {
  this->AllocateShared(maxFrames);
  const size_t frames = static_cast<size_t>(this->fMaxFrames);
  fBlock.assign((size_t(N) * kBuffersPerChannel + 2) * frames, 0.0f);
  for (auto& runs : fRuns) runs.assign(frames + 1, HalfCycleRun{0, 0});
}

namespace {

constexpr float kHalfPower = 0.70710677f;

struct SourceSpec {
  int32_t bank;     // gain in the ramp bank
  int32_t routing;  // routing entry
};
// Sub-octave, guitar, octave, square.
constexpr SourceSpec kSources[4] = {{kSubOctaveGain, kSubOctaveRouting},
                                    {kGuitarGain, kGuitarRouting},
                                    {kOctaveGain, kOctaveRouting},
                                    {kSquareGain, kSquareRouting}};

struct ActiveStages {
  bool source[4] = {};
  bool filter1 = false, filter2 = false, amp = false, panOrWidth = false;
  bool lfo[2] = {};
  bool follower = false;
};

int32_t ModulatorOf(const RampPair* params, int32_t bankEntry) {
  return TruncateToInt(params[DestinationOf(bankEntry).modulator].value);
}

bool Modulated(const RampPair* params, int32_t bankEntry) {
  return ModulatorOf(params, bankEntry) != 0 &&
         !params[DestinationOf(bankEntry).modulationAmount].IsZero();
}

ActiveStages FindActiveStages(const RampPair* params, const RampPair* bank, OutputStage stage) {
  const bool stereoOut = stage != OutputStage::kMono;
  ActiveStages a;
  const float f1 = params[kFilter1Routing].value, f2 = params[kFilter2Routing].value;
  for (int s = 0; s < 4; ++s) {
    const int32_t b = kSources[s].bank;
    if (bank[b].IsZero() && !Modulated(params, b)) continue;  // not audible
    bool source = false, filter1 = false, filter2 = false, amp = false;
    switch (TruncateToInt(params[kSources[s].routing].value)) {
      case kToOutput: source = true; break;
      case kToAmp: source = amp = true; break;
      case kToFilter1:
        if (f1 == 0.0f) break;
        if (f1 == 2.0f) {
          if (f2 == 3.0f)
            source = filter1 = filter2 = amp = true;
          else if (f2 == 4.0f)
            source = filter1 = filter2 = true;
        } else if (f1 == 3.0f) {
          source = filter1 = amp = true;
        } else {
          source = filter1 = true;
        }
        break;
      case kToFilter2:
        if (f2 == 0.0f) break;
        source = filter2 = true;
        if (f2 == 3.0f) amp = true;
        break;
      default: break;
    }
    a.source[s] |= source;
    a.filter1 |= filter1;
    a.filter2 |= filter2;
    a.amp |= amp;
  }
  // The stage is skipped only at the value where its law changes nothing: pan 0 (both sides
  // at 0.70710677), width 1 (each channel as it is). Width 0 sums the channels.
  const float neutral = stage == OutputStage::kStereo ? 1.0f : 0.0f;
  const RampPair& panOrWidth = bank[kPanOrWidth];
  a.panOrWidth =
      stereoOut && a.amp &&
      (panOrWidth.value != neutral || panOrWidth.change != 0.0f || Modulated(params, kPanOrWidth));
  // Which modulators the active stages select.
  auto uses = [&](int32_t bankEntry) {
    const int32_t m = ModulatorOf(params, bankEntry);
    if (m == kLfo1) a.lfo[0] = true;
    if (m == kLfo2) a.lfo[1] = true;
    if (m == 3) a.follower = true;
  };
  for (int s = 0; s < 4; ++s)
    if (a.source[s]) uses(kSources[s].bank);
  if (a.filter1) {
    uses(kFilter1Cutoff);
    uses(kFilter1Resonance);
  }
  if (a.filter2) {
    uses(kFilter2Cutoff);
    uses(kFilter2Resonance);
  }
  if (a.amp) uses(kAmpGain);
  if (a.panOrWidth) uses(kPanOrWidth);
  return a;
}

}  // namespace

template <int N>
void OvraneBassMonoStereoTemplate<N>::Render(const float* const* in, float* const* out,
                                             const RampPair* params, int32_t count,
                                             const Tempo& tempo, OutputStage stage) {
  if (count <= 0 || count > this->fMaxFrames) return;
  const int outputs = stage == OutputStage::kMono ? 1 : 2;
  const bool stereoOut = stage != OutputStage::kMono;
  const size_t bytes = sizeof(float) * size_t(count);

  // 1. The ramp bank, macros applied. 2. The stages that sound.
  UpdateRampBank(this->fBank, params, count, stereoOut);
  const RampPair* bank = this->fBank;
  const ActiveStages active = FindActiveStages(params, bank, stage);

  // 3. Buses and outputs start empty.
  float* cond[N];
  float *level[N], *posHalf[N], *negHalf[N], *posPeak[N], *negPeak[N];
  float *sub[N], *square[N], *octave[N], *guitar[N], *bus1[N], *bus2[N], *ampBus[N];
  for (int c = 0; c < N; ++c) {
    cond[c] = Channel(kConditioned, c);
    level[c] = Channel(kLevel, c);
    posHalf[c] = Channel(kPositiveHalf, c);
    negHalf[c] = Channel(kNegativeHalf, c);
    posPeak[c] = Channel(kPositivePeak, c);
    negPeak[c] = Channel(kNegativePeak, c);
    sub[c] = Channel(kSubOctaveSource, c);
    square[c] = Channel(kSquareSource, c);
    octave[c] = Channel(kOctaveSource, c);
    guitar[c] = Channel(kGuitarSource, c);
    bus1[c] = Channel(kFilter1Bus, c);
    bus2[c] = Channel(kFilter2Bus, c);
    ampBus[c] = Channel(kAmpBus, c);
    std::memset(bus1[c], 0, bytes);
    std::memset(bus2[c], 0, bytes);
    std::memset(ampBus[c], 0, bytes);
  }
  for (int c = 0; c < outputs; ++c) std::memset(out[c], 0, bytes);

  // 4. Input stage. 5. Level analysis over the whole slice.
  this->fInputStage.Process(in, cond, N, count, fInputStates, fFirstOrderStates);
  float* follower = FollowerOut();
  this->fAnalysis.Process(cond, posPeak, negPeak, level, posHalf, negHalf, follower,
                          params[kEnvelopeFollowSensitivity], N, count, fAnalysisStates,
                          active.source[3], this->fStageFlags[kSquareStarted] != 0, active.follower,
                          this->fStageFlags[kFollowerStarted]);
  const float* triggerLevel = level[0];
  if (N == 2) {
    float* combined = CombinedLevel();
    for (int32_t i = 0; i < count; ++i) combined[i] = std::max(level[0][i], level[N - 1][i]);
    triggerLevel = combined;
  }

  // 6. Segments, cut at gate changes.
  Modulators& mod = this->fModulators;
  for (int32_t m = 0; m < count;) {
    const TriggerResult t = DetectTrigger(triggerLevel, params, count - m, m, this->fGate,
                                          this->fGateReadBack, kTriggerCurve);
    const int32_t n = t.length;
    // The gate as it stands in this segment: the gate byte has already flipped for the change
    // that ends it, the read-back has not.
    mod.ControlUpdate(params, t.changed != 0, this->fGateReadBack != 0, m, n, count, active.lfo,
                      tempo, follower, stereoOut);
    auto gain = [&](int32_t bankEntry, float* const* channels) {
      const Destination& d = DestinationOf(bankEntry);
      ApplyGain(mod.Source(bankEntry), channels, bank[bankEntry], params[d.modulationAmount],
                ModulatorOf(params, bankEntry), N, n, m);
    };
    auto route = [&](int32_t routingEntry, float* const* channels) {
      Route(channels, params[routingEntry].value, bus1, bus2, ampBus, out, N, n, m);
    };
    // Sources.
    if (active.source[0]) {
      if (!this->fStageFlags[kSubOctaveStarted]) {
        for (int c = 0; c < N; ++c) {
          fSubStates[c] = SubOctaveState{};
          fSubLowPass[c] = BiquadState{};
        }
        this->fStageFlags[kSubOctaveStarted] = 1;
      }
      HalfCycleRun* runs[N];
      for (int c = 0; c < N; ++c) runs[c] = fRuns[c].data();
      this->fSubOctave.Process(in, cond, posHalf, negHalf, sub, runs, this->fMaxFrames + 1, N, n, m,
                               fSubStates, fSubLowPass);
      gain(kSubOctaveGain, sub);
      route(kSubOctaveRouting, sub);
    }
    if (active.source[1]) {
      const Destination& d = DestinationOf(kGuitarGain);
      ApplyGainCopy(mod.Source(kGuitarGain), guitar, in, bank[kGuitarGain],
                    params[d.modulationAmount], ModulatorOf(params, kGuitarGain), N, n, m);
      route(kGuitarRouting, guitar);
    }
    if (active.source[2]) {
      if (!this->fStageFlags[kOctaveStarted]) {
        for (int c = 0; c < N; ++c) fOctaveHighPass[c] = fOctaveLowPass[c] = BiquadState{};
        this->fStageFlags[kOctaveStarted] = 1;
      }
      RenderOctave(this->fOctave, cond, octave, N, n, m, fOctaveHighPass, fOctaveLowPass);
      gain(kOctaveGain, octave);
      route(kOctaveRouting, octave);
    }
    if (active.source[3]) {
      if (!this->fStageFlags[kSquareStarted]) {
        for (int c = 0; c < N; ++c) fSquareLowPass[c] = fSquareHighPass[c] = BiquadState{};
        this->fStageFlags[kSquareStarted] = 1;
      }
      RenderSquare(this->fSquare, cond, square, posPeak, negPeak, level, N, n, m, fSquareLowPass,
                   fSquareHighPass);
      gain(kSquareGain, square);
      route(kSquareRouting, square);
    }
    // Filters, each in place on its bus, then into the bus its routing names.
    auto filter = [&](LadderFilter& f, int flag, LadderState* states, float* const* busIn,
                      int32_t cutoffEntry, int32_t resonanceEntry, int32_t rowBase,
                      ControlPair* subBlocks, float routing, bool toFilter2) {
      if (!this->fStageFlags[flag]) {
        for (int c = 0; c < N; ++c) states[c] = LadderState{};
        this->fStageFlags[flag] = 1;
      }
      float* cutoffRow = this->fControlRows.data() + size_t(rowBase) * size_t(this->fMaxFrames);
      float* resonanceRow = cutoffRow + this->fMaxFrames;
      const FilterModulation fm = ComputeFilterControl(
          mod.Source(cutoffEntry), mod.Source(resonanceEntry), cutoffRow, resonanceRow,
          bank[cutoffEntry], bank[resonanceEntry],
          params[DestinationOf(cutoffEntry).modulationAmount],
          params[DestinationOf(resonanceEntry).modulationAmount], ModulatorOf(params, cutoffEntry),
          ModulatorOf(params, resonanceEntry), n, m);
      f.ProcessSegment(busIn, cutoffRow, resonanceRow, bank[cutoffEntry], bank[resonanceEntry],
                       subBlocks, states, N, n, m, fm.cutoff, fm.resonance);
      const int32_t to = TruncateToInt(routing);
      if (to == kToFilter2 && toFilter2)
        AddBuses(busIn, bus2, N, n, m);
      else if (to == kToAmp)
        AddBuses(busIn, ampBus, N, n, m);
      else if (to == kToOutput)
        AddBuses(busIn, out, N, n, m);
    };
    const size_t half = this->fSubBlocks.size() / 2;
    if (active.filter1)
      filter(this->fFilter1, kFilter1Started, fFilter1States, bus1, kFilter1Cutoff,
             kFilter1Resonance, 0, this->fSubBlocks.data(), params[kFilter1Routing].value, true);
    if (active.filter2)
      filter(this->fFilter2, kFilter2Started, fFilter2States, bus2, kFilter2Cutoff,
             kFilter2Resonance, 2, this->fSubBlocks.data() + half, params[kFilter2Routing].value,
             false);
    // The output stage.
    const Destination& amp = DestinationOf(kAmpGain);
    const int32_t ampModulator = ModulatorOf(params, kAmpGain);
    switch (stage) {
      case OutputStage::kMono:
        if (active.amp)
          ApplyAmp(mod.Source(kAmpGain), ampBus, out, bank[kAmpGain], params[amp.modulationAmount],
                   ampModulator, 1, n, m, false);
        break;
      case OutputStage::kMonoToStereo: {
        for (int32_t i = m; i < m + n; ++i) out[1][i] = out[0][i] *= kHalfPower;
        if (!active.amp) break;
        ApplyGain(mod.Source(kAmpGain), ampBus, bank[kAmpGain], params[amp.modulationAmount],
                  ampModulator, 1, n, m);
        if (active.panOrWidth) {
          const Destination& pan = DestinationOf(kPanOrWidth);
          ApplyPan(ampBus[0], out[0], out[1], mod.Source(kPanOrWidth), bank[kPanOrWidth],
                   params[pan.modulationAmount], ModulatorOf(params, kPanOrWidth), n, m);
        } else {
          for (int32_t i = m; i < m + n; ++i) {
            const float v = kHalfPower * ampBus[0][i];
            out[0][i] += v;
            out[1][i] += v;
          }
        }
        break;
      }
      case OutputStage::kStereo: {
        if (!active.amp) break;
        ApplyGain(mod.Source(kAmpGain), ampBus, bank[kAmpGain], params[amp.modulationAmount],
                  ampModulator, N, n, m);
        if (active.panOrWidth) {
          const Destination& width = DestinationOf(kPanOrWidth);
          ApplyWidth(ampBus[0], ampBus[N - 1], out[0], out[1], mod.Source(kPanOrWidth),
                     bank[kPanOrWidth], params[width.modulationAmount],
                     ModulatorOf(params, kPanOrWidth), n, m);
        } else {
          AddBuses(ampBus, out, N, n, m);
        }
        break;
      }
    }
    // Master volume, a straight line over the segment.
    const double g0 = kMasterVolumeCurve(params[kMasterVolume].At(m));
    const double dg = (kMasterVolumeCurve(params[kMasterVolume].At(m + n)) - g0) / n;
    for (int c = 0; c < outputs; ++c)
      for (int32_t k = 0; k < n; ++k)
        out[c][m + k] = static_cast<float>(out[c][m + k] * (g0 + k * dg));
    m += n;
  }
}

template class OvraneBassMonoStereoTemplate<1>;
template class OvraneBassMonoStereoTemplate<2>;

}  // namespace ovrane

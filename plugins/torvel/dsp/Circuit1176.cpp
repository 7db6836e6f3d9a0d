#include "Circuit1176.h"

#include <algorithm>
#include <cmath>

#include "ControlVoltageSolve.h"

namespace torvel {

namespace {

void SetKnobLimits(ovrane::RampEntry& entry, double rate) {
  entry.maxChange = static_cast<float>(kKnobSlewPerSecond / rate);
  entry.longestPiece = static_cast<int32_t>(kKnobSegmentSeconds * rate);
}

bool Moving(const RampPair* pairs, int32_t count) {
  for (int32_t k = 0; k < count; ++k)
    if (pairs[k].change != 0.0f) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Input stage

InputStage1176::InputStage1176(double rate) : fRate(rate) { SetKnobLimits(fEntry, rate); }

void InputStage1176::SetSampleRate(double rate) {
  fRate = rate;
  SetKnobLimits(fEntry, rate);
}

void InputStage1176::SetPosition(float inputGain) {
  ovrane::InitSmoothedValue(fEntry, inputGain);
  fCoefficients =
      InputNetworkCoefficients(InputPotTopLeg(inputGain), InputPotBottomLeg(inputGain), fRate);
}

void InputStage1176::Run(const float* in, float* out, double* state, int32_t frames,
                         const SecondOrder* step) {
  SecondOrder k = fCoefficients;
  double s1 = state[0], s2 = state[1];
  for (int32_t i = 0; i < frames; ++i) {
    const double x = std::isfinite(in[i]) ? in[i] : 0.0f;
    const double y = k.b0 * x + s1;
    s1 = k.b1 * x - k.a1 * y + s2;
    s2 = k.b2 * x - k.a2 * y;
    out[i] = static_cast<float>(y);
    if (step) {
      k.b0 += step->b0, k.b1 += step->b1, k.b2 += step->b2;
      k.a1 += step->a1, k.a2 += step->a2;
    }
  }
  state[0] = s1;
  state[1] = s2;
  if (step) fCoefficients = k;
}

void InputStage1176::Process(const float* const* in, float* const* out, int32_t channels,
                             RampPair inputGain, int32_t frames) {
  ovrane::ParamRamps::SetTargets(&fEntry, &inputGain, frames, 1);
  for (int32_t done = 0; done < frames;) {
    bool changed = false;
    RampPair now;
    const int32_t n =
        std::clamp(ovrane::ParamRamps::Step(&fEntry, &now, 1, changed), 1, frames - done);
    if (now.change != 0.0f) {
      const float end = now.At(n);
      const SecondOrder target =
          InputNetworkCoefficients(InputPotTopLeg(end), InputPotBottomLeg(end), fRate);
      const double inv = 1.0 / n;
      const SecondOrder step{
          (target.b0 - fCoefficients.b0) * inv, (target.b1 - fCoefficients.b1) * inv,
          (target.b2 - fCoefficients.b2) * inv, (target.a1 - fCoefficients.a1) * inv,
          (target.a2 - fCoefficients.a2) * inv};
      const SecondOrder start = fCoefficients;
      for (int32_t c = 0; c < channels; ++c) {
        fCoefficients = start;  // every channel ramps from the same values
        Run(in[c] + done, out[c] + done, fStates[c], n, &step);
      }
    } else {
      if (changed)
        fCoefficients = InputNetworkCoefficients(InputPotTopLeg(now.value),
                                                 InputPotBottomLeg(now.value), fRate);
      for (int32_t c = 0; c < channels; ++c)
        Run(in[c] + done, out[c] + done, fStates[c], n, nullptr);
    }
    ovrane::ParamRamps::Advance(&fEntry, n, 1);
    done += n;
  }
  for (int32_t c = 0; c < channels; ++c)
    for (int32_t i = 0; i < frames; ++i) out[c][i] *= kInputStageGain;
}

// ---------------------------------------------------------------------------------------------
// FET core

FetCore1176::FetCore1176(int32_t channels, double rate)
    : fChannelCount(std::clamp(channels, 1, 2)), fRate(rate) {
  SetSampleRate(rate);
}

void FetCore1176::SetSampleRate(double rate) {
  fRate = rate;
  for (int32_t k = 0; k < kCoreRatio; ++k) SetKnobLimits(fEntries[k], rate);
  fEntries[kCoreRatio].maxChange = kRatioSlew;
  fEntries[kCoreRatio].longestPiece = kRatioSegment;
}

void FetCore1176::Apply(const CoreEvaluation& evaluation, bool takeCoefficients) {
  if (takeCoefficients) fCoefficients = evaluation.coefficients;
  fRestBias = evaluation.restBias;
  fDetectorOffset = evaluation.detectorOffset;
  fEngaged = evaluation.engaged;
}

void FetCore1176::SetControls(const RampPair* controls) {
  for (int32_t k = 0; k < kCoreControls; ++k)
    ovrane::InitSmoothedValue(fEntries[k], controls[k].value);
  RampPair still[kCoreControls];
  for (int32_t k = 0; k < kCoreControls; ++k) still[k] = {controls[k].value, 0.0f};
  Apply(EvaluateCoreCoefficients(still, 0, fRate), true);
}

template <int Channels>
double FetCore1176::Evaluate(const float* x, double gate, Trial& t) {
  const double* c = fCoefficients.c;
  const SideChain1176& side = fSide;

  // Gate shelf, then the FET's resistance and the cell's coefficients for it.
  const double js = static_cast<float>(gate);
  const double l = c[19] * js + side.s;
  t.s = c[20] * js - c[21] * l;
  const double r = FetResistance(static_cast<float>(l));
  if (r != fSide.rCache) {
    fCell = FetCellCoefficients(r, fRate);
    fSide.rCache = r;
  }
  const ThirdOrder& n2 = fCell;

  float detector[Channels];
  for (int c2 = 0; c2 < Channels; ++c2) {
    const ChannelState1176& st = fChannels[c2];
    ChannelState1176& nx = t.channel[c2];
    const double xi = x[c2];
    const double y1 = n2.b0 * xi + st.z1;
    nx.z1 = n2.b1 * xi - n2.a1 * y1 + st.z2;
    nx.z2 = n2.b2 * xi - n2.a2 * y1 + st.z3;
    nx.z3 = n2.b3 * xi - n2.a3 * y1;
    const double u1 = static_cast<float>(y1);

    const double y2 = c[0] * u1 + st.o2;
    nx.o2 = c[1] * u1 - c[3] * y2 + st.o1;
    nx.o1 = c[2] * u1 - c[4] * y2;
    const float u2 = static_cast<float>(y2);
    t.output[c2] = u2;

    const double u = fEngaged ? u2 : 0.0f;
    const double y3 = c[5] * u + st.d1;
    nx.d1 = c[6] * u - c[7] * y3;
    const double y4 = c[8] * u + st.d2;
    nx.d2 = c[9] * u - c[10] * y4;
    const float f3 = static_cast<float>(y3), f4 = static_cast<float>(y4);
    detector[c2] = f3 > f4 ? f3 : f4;
  }
  float d = detector[0];
  if constexpr (Channels == 2) d = detector[0] > detector[1] ? detector[0] : detector[1];
  const double vin = static_cast<double>(d) + fDetectorOffset - 0.5;

  // Attack or release: the diodes hand the gate to whichever network the input favours.
  const double e = fRestBias;
  if (fCoefficients.attackPhase) {
    const double v =
        c[11] * vin + c[12] * side.x1 + c[13] * side.x2 - c[14] * side.p1 - c[15] * side.p2;
    t.x1 = vin, t.x2 = side.x1, t.p1 = v, t.p2 = side.p1;
    if (v > vin) {
      fCoefficients.attackPhase = false;
      const double w = c[16] * e + c[17] * e - c[18] * side.cv1;
      t.e1 = e, t.w1 = w;
      return w;
    }
    t.e1 = side.e1, t.w1 = side.w1;
    return v;
  }
  const double w = c[16] * e + c[17] * side.e1 - c[18] * side.w1;
  t.e1 = e, t.w1 = w;
  if (vin > w) {
    fCoefficients.attackPhase = true;
    const double v =
        c[11] * vin + c[12] * side.cv1 + c[13] * side.cv2 - c[14] * side.cv1 - c[15] * side.cv2;
    t.x1 = vin, t.x2 = side.cv1, t.p1 = v, t.p2 = side.cv1;
    return v;
  }
  t.x1 = side.x1, t.x2 = side.x2, t.p1 = side.p1, t.p2 = side.p2;
  return w;
}

template <int Channels, bool Ramped>
void FetCore1176::Step(const float* const* in, float* const* out, float* cv, int32_t start,
                       int32_t frames, const double* increments) {
  fCell = FetCellCoefficients(fSide.rCache, fRate);
  if (fEngaged != fSide.engagedLast) {
    for (ChannelState1176& st : fChannels) st.o1 = st.o2 = 0.0;
    fSide.engagedLast = fEngaged;
  }
  Trial trial;
  for (int32_t i = start; i < start + frames; ++i) {
    float x[Channels];
    for (int c = 0; c < Channels; ++c) x[c] = in[c][i];
    const double voltage = SolveControlVoltage(
        fSide.cv1, fSide.cv1, [&](double gate) { return Evaluate<Channels>(x, gate, trial); });

    // Commit the last evaluation. A side chain gone non-finite keeps its last good state; a
    // channel gone non-finite starts again from rest.
    const bool sideFinite = std::isfinite(trial.x1) && std::isfinite(trial.x2) &&
                            std::isfinite(trial.p1) && std::isfinite(trial.p2) &&
                            std::isfinite(trial.e1) && std::isfinite(trial.w1) &&
                            std::isfinite(trial.s) && std::isfinite(voltage);
    if (sideFinite) {
      fSide.cv2 = fSide.cv1;
      fSide.cv1 = voltage;
      fSide.x1 = trial.x1, fSide.x2 = trial.x2, fSide.p1 = trial.p1, fSide.p2 = trial.p2;
      fSide.e1 = trial.e1, fSide.w1 = trial.w1, fSide.s = trial.s;
    }
    cv[i] = static_cast<float>(fSide.cv1);
    for (int c = 0; c < Channels; ++c) {
      if (std::isfinite(trial.output[c]) && std::isfinite(trial.channel[c].z1) &&
          std::isfinite(trial.channel[c].z2) && std::isfinite(trial.channel[c].z3)) {
        fChannels[c] = trial.channel[c];
        out[c][i] = trial.output[c];
      } else {
        fChannels[c] = ChannelState1176{};
        out[c][i] = 0.0f;
      }
    }
    if constexpr (Ramped)
      for (int32_t k = 0; k < CoreCoefficients1176::kCount; ++k)
        fCoefficients.c[k] += increments[k];
  }
}

void FetCore1176::Process(const float* const* in, float* const* out, float* controlVoltages,
                          const RampPair* controls, int32_t frames) {
  ovrane::ParamRamps::SetTargets(fEntries, controls, frames, kCoreControls);
  for (int32_t done = 0; done < frames;) {
    bool changed = false;
    RampPair now[kCoreControls];
    const int32_t n = std::clamp(ovrane::ParamRamps::Step(fEntries, now, kCoreControls, changed), 1,
                                 frames - done);
    if (Moving(now, kCoreControls)) {
      const CoreEvaluation target = EvaluateCoreCoefficients(now, n, fRate);
      Apply(target, false);
      const double inv = static_cast<float>(1.0 / n);
      double increments[CoreCoefficients1176::kCount];
      for (int32_t k = 0; k < CoreCoefficients1176::kCount; ++k)
        increments[k] = (target.coefficients.c[k] - fCoefficients.c[k]) * inv;
      if (fChannelCount == 2)
        Step<2, true>(in, out, controlVoltages, done, n, increments);
      else
        Step<1, true>(in, out, controlVoltages, done, n, increments);
    } else {
      if (changed) Apply(EvaluateCoreCoefficients(now, 0, fRate), true);
      if (fChannelCount == 2)
        Step<2, false>(in, out, controlVoltages, done, n, nullptr);
      else
        Step<1, false>(in, out, controlVoltages, done, n, nullptr);
    }
    ovrane::ParamRamps::Advance(fEntries, n, kCoreControls);
    done += n;
  }
}

// ---------------------------------------------------------------------------------------------
// Output stage

OutputStage1176::OutputStage1176(double rate) { SetSampleRate(rate); }

void OutputStage1176::SetSampleRate(double rate) {
  SetKnobLimits(fEntry, rate);
  ovrane::InitSmoothedValue(fEntry, static_cast<float>(OutputPotGain(5.0f)));
}

void OutputStage1176::SetPosition(float outputGain) {
  ovrane::InitSmoothedValue(fEntry, static_cast<float>(OutputPotGain(outputGain)));
}

void OutputStage1176::Process(const float* const* in, float* const* out, int32_t channels,
                              RampPair outputGain, int32_t frames) {
  const double g0 = OutputPotGain(outputGain.value);
  const double g1 = OutputPotGain(outputGain.At(frames));
  const RampPair gain{static_cast<float>(g0), static_cast<float>((g1 - g0) / frames)};
  ovrane::ParamRamps::SetTargets(&fEntry, &gain, frames, 1);
  for (int32_t done = 0; done < frames;) {
    bool changed = false;
    RampPair now;
    const int32_t n =
        std::clamp(ovrane::ParamRamps::Step(&fEntry, &now, 1, changed), 1, frames - done);
    for (int32_t c = 0; c < channels; ++c) {
      float g = now.value;
      for (int32_t i = done; i < done + n; ++i) {
        out[c][i] = in[c][i] * 10.0f * g;
        g += now.change;
      }
    }
    ovrane::ParamRamps::Advance(&fEntry, n, 1);
    done += n;
  }
}

// ---------------------------------------------------------------------------------------------
// The circuit

Circuit1176::Circuit1176(int32_t channels, double rate)
    : fChannelCount(std::clamp(channels, 1, 2)),
      fInput(rate),
      fCore(fChannelCount, rate),
      fOutput(rate) {}

void Circuit1176::SetSampleRate(double rate) {
  fInput.SetSampleRate(rate);
  fCore.SetSampleRate(rate);
  fOutput.SetSampleRate(rate);
  fInput.SetPosition(5.0f);
  const RampPair defaults[kCoreControls] = {{5.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 0.0f}, {1.0f, 0.0f}};
  fCore.SetControls(defaults);
  fRunning = false;
}

void Circuit1176::SetMaxFrames(int32_t frames) {
  fMaxFrames = std::max(frames, 0);
  const size_t n = static_cast<size_t>(fMaxFrames);
  for (int32_t c = 0; c < 2; ++c) {
    const size_t size = c < fChannelCount ? n : 0;
    fStageBuffers[c].assign(size, 0.0f);
    fStageBuffers[c].shrink_to_fit();
    fCoreBuffers[c].assign(size, 0.0f);
    fCoreBuffers[c].shrink_to_fit();
  }
  fControlVoltages.assign(n, 0.0f);
  fControlVoltages.shrink_to_fit();
}

void Circuit1176::Process(const float* const* in, float* const* out, const RampPair* controls,
                          int32_t frames, const MeterFeed& meter) {
  if (frames <= 0 || frames > fMaxFrames) return;
  float* stage[2] = {fStageBuffers[0].data(), fStageBuffers[1].data()};
  float* core[2] = {fCoreBuffers[0].data(), fCoreBuffers[1].data()};
  const RampPair coreControls[kCoreControls] = {controls[kOutputGainControl],
                                                controls[kAttackControl], controls[kReleaseControl],
                                                controls[kRatioControl]};
  if (!fRunning) {
    // Nothing has sounded since the rate was set: a glide from the default positions would be
    // heard as a swell (or, with the output knob low, as a burst) at the start.
    fInput.SetPosition(controls[kInputGainControl].value);
    fCore.SetControls(coreControls);
    fOutput.SetPosition(controls[kOutputGainControl].value);
    fRunning = true;
  }
  fInput.Process(in, stage, fChannelCount, controls[kInputGainControl], frames);
  fCore.Process(stage, core, fControlVoltages.data(), coreControls, frames);
  if (!out) out = core;  // the output stage runs in place
  fOutput.Process(core, out, fChannelCount, controls[kOutputGainControl], frames);

  if (meter.openSamplers > 0 && meter.buffer && meter.filter) {
    for (int32_t i = 0; i < frames; ++i) {
      float level = std::fabs(out[0][i]);
      if (fChannelCount == 2) level = (std::fabs(out[0][i]) + std::fabs(out[1][i])) * 0.5f;
      meter.buffer[i] = MeterInput(meter.mode, level, fControlVoltages[static_cast<size_t>(i)]);
    }
    meter.filter->Run(meter.buffer, frames);
  }
}

}  // namespace torvel

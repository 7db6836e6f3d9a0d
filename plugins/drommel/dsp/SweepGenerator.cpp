#include "SweepGenerator.h"

#include <cmath>

namespace drommel {

using ovrane::ComputeLogRamp;
using ovrane::RampPair;

SweepGenerator::SweepGenerator(double rate, const ovrane::LogCurve& triggerCurve,
                               const ovrane::LogCurve& sweepRateCurve)
    : fRate(rate), fTriggerCurve(triggerCurve), fSweepRateCurve(sweepRateCurve) {}

void SweepGenerator::Trigger(float start, float end, int32_t frames, SweepPosition& position) {
  fStart = start;
  fRising = end > start;
  position.gate = true;
  position.frequency += static_cast<float>(frames) * position.rate;
  // The glide runs against the sweep's direction, never slower than the slowest glide.
  double d = (start - position.frequency) / (fRate * kGlideSeconds);
  if (fRising) {
    if (d > -kSlowestGlide) d = -kSlowestGlide;
  } else if (d < kSlowestGlide) {
    d = kSlowestGlide;
  }
  position.rate = static_cast<float>(d);
  fSweeping = false;
  fActive = true;
}

void SweepGenerator::ChooseDirection(float frequency, float end, float sweepRate,
                                     SweepPosition& position) {
  if (end > frequency)
    fRising = true;
  else if (frequency > end)
    fRising = false;
  const float r = static_cast<float>(sweepRate / fRate);
  position.rate = fRising ? r : -r;
}

SweepSegment SweepGenerator::NextSegment(const float* level, const RampPair* params,
                                         int32_t framesLeft, int32_t offset,
                                         SweepPosition& position) {
  const int32_t n = framesLeft, b = offset;
  const RampPair endRamp = params[kSweepEndFreq];
  const float e0 = endRamp.At(b), es = endRamp.change;
  // The trigger level and the sweep rate as straight lines from this frame to the slice's end
  // (frame i of the segment is frame b + i of the slice).
  const RampPair trigger =
      ComputeLogRamp(fTriggerCurve, {params[kTriggerLevel].At(b), params[kTriggerLevel].change}, n);
  const RampPair sweepRate =
      ComputeLogRamp(fSweepRateCurve, {params[kSweepRate].At(b), params[kSweepRate].change}, n);
  auto triggerAt = [&](int32_t i) {
    return trigger.value + static_cast<float>(i) * trigger.change;
  };
  auto startAt = [&](int32_t i) { return params[kSweepStartFreq].At(b + i); };
  auto endAt = [&](int32_t i) { return e0 + static_cast<float>(i) * es; };
  auto released = [&](int32_t i) { return position.gate && 0.5f * triggerAt(i) > level[b + i]; };
  auto triggered = [&](int32_t i) { return !position.gate && level[b + i] > triggerAt(i); };
  auto settle = [&] {
    fActive = false;
    position.frequency = e0;
    position.rate = es;
  };

  // The first frame of a slice: the sweep's phase is checked against this slice's settings.
  if (b == 0) {
    if (!fActive) {
      if (triggered(0))
        Trigger(startAt(0), endAt(0), 0, position);
      else
        settle();
    } else if (fSweeping) {
      if (fRising ? position.frequency >= e0 : e0 >= position.frequency) {
        settle();
      } else if (triggered(0)) {
        Trigger(startAt(0), endAt(0), 0, position);
      } else {
        const float r = static_cast<float>(sweepRate.value / fRate);
        position.rate = fRising ? r : -r;
      }
    } else if (GlideDone(position.frequency)) {
      fSweeping = true;
      ChooseDirection(position.frequency, e0, sweepRate.value, position);
    }
    if (released(0)) position.gate = false;
  }

  SweepSegment segment{n, position.frequency, position.rate, position.gate};
  auto end = [&](int32_t i) {
    segment.length = i;
    return segment;
  };
  // A trigger or a release at frame i ends the segment there.
  auto event = [&](int32_t i) {
    if (released(i)) {
      position.gate = false;
      position.frequency += static_cast<float>(i) * position.rate;
      return true;
    }
    if (triggered(i)) {
      Trigger(startAt(i), endAt(i), i, position);
      return true;
    }
    return false;
  };

  if (!fActive) {
    for (int32_t i = 1; i < n; ++i)
      if (event(i)) return end(i);
  } else if (fSweeping) {
    // Frames until the sweep meets the (moving) end frequency; n + 1 when it never does.
    int32_t k = n + 1;
    const float rate = position.rate;
    if ((rate > 0.0f && es < 0.0f) || (rate < 0.0f && es > 0.0f) ||
        std::fabs(rate) > std::fabs(es)) {
      const float q = std::floor((e0 - position.frequency) / (rate - es));
      // Rounding can put the end behind the segment's start: it ends here then.
      k = !(q >= 0.0f) ? 0 : q > static_cast<float>(n) ? n + 1 : static_cast<int32_t>(q);
    }
    const int32_t last = k < n ? k : n;
    for (int32_t i = 1; i < last; ++i)
      if (event(i)) return end(i);
    if (last == k) {
      position.frequency = e0 + static_cast<float>(k) * es;
      position.rate = 0.0f;
      fActive = false;
      return end(k);
    }
  } else {
    for (int32_t i = 1; i < n; ++i) {
      const float f = position.frequency + static_cast<float>(i) * position.rate;
      if (GlideDone(f)) {
        position.frequency = f;
        fSweeping = true;
        ChooseDirection(f, endAt(i), sweepRate.value + static_cast<float>(i) * sweepRate.change,
                        position);
        return end(i);
      }
    }
  }
  position.frequency += static_cast<float>(n) * position.rate;
  return segment;
}

}  // namespace drommel

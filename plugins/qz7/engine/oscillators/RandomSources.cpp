#include "qz7/engine/oscillators/RandomSources.h"

#include <bit>

#include "qz7/engine/filters/FilterDesign.h"

namespace VEXA_QXR_Lumora {

std::atomic<uint32_t> gRandomState{0};

namespace {

constexpr uint32_t kMultiplier = 1664525u;
constexpr uint32_t kIncrement = 1013904223u;
constexpr double kTwoPi = 6.28318530717958;

}  // namespace

uint32_t RandomStep() {
  uint32_t state = gRandomState.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = state * kMultiplier + kIncrement;
  } while (!gRandomState.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return next;
}

float RandomUnitValue(uint32_t state) {
  return std::bit_cast<float>(0x3F800000u | (state & 0x7FFFFFu)) - 1.0f;
}

float RandomUniform() { return RandomUnitValue(RandomStep()) * 2.0f - 1.0f; }

template <class Source>
void RandomGenerator<Source>::RenderRuns(float* out, int32_t n, const uint8_t* syncIn,
                                         uint8_t* syncOut) {
  Source& source = static_cast<Source&>(*this);
  float phase = fPhase;
  const float inc = fPhaseIncrement;
  int32_t i = 0;
  while (i < n) {
    if (syncIn && syncIn[i]) phase = 0.0f;
    const float frames = std::ceil((1.0f - phase) * fPeriod);
    int32_t count = n - i;
    if (frames < static_cast<float>(count))
      count = frames < 1.0f ? 1 : static_cast<int32_t>(frames);
    if (syncIn) {
      for (int32_t j = 1; j < count; ++j)
        if (syncIn[i + j]) {
          count = j;
          break;
        }
    }
    for (int32_t j = 0; j < count; ++j) {
      out[i + j] = source.Next(phase);
      phase += inc;
    }
    if (phase >= 1.0f) {
      phase -= 1.0f;
      source.Wrap();
      if (syncOut) syncOut[i + count - 1] = 1;
    }
    i += count;
  }
  fPhase = phase;
}

template <class Source>
void RandomGenerator<Source>::RenderFrames(float* out, int32_t n, const float* fm, float depth,
                                           const uint8_t* syncIn, uint8_t* syncOut) {
  if constexpr (Source::kIgnoresFM) {
    RenderRuns(out, n, syncIn, syncOut);
  } else {
    Source& source = static_cast<Source&>(*this);
    float phase = fPhase;
    const float inc = fPhaseIncrement;
    const float scaled = depth * inc;
    for (int32_t i = 0; i < n; ++i) {
      if (syncIn && syncIn[i]) phase = 0.0f;
      out[i] = source.Next(phase);
      phase += scaled * fm[i] + inc;
      if (phase >= 1.0f) {
        phase -= std::floor(phase);
        source.Wrap();
        if (syncOut) syncOut[i] = 1;
      } else if (phase < 0.0f) {
        phase -= std::floor(phase);
      }
    }
    fPhase = phase;
  }
}

template <class Source>
float RandomGenerator<Source>::Tick() {
  return static_cast<Source&>(*this).TickValue();
}
template <class Source>
void RandomGenerator<Source>::Render(float* out, void*, int32_t n) {
  RenderRuns(out, n, nullptr, nullptr);
}
template <class Source>
void RandomGenerator<Source>::RenderSyncIn(float* out, void*, int32_t n, const uint8_t* syncIn) {
  RenderRuns(out, n, syncIn, nullptr);
}
template <class Source>
void RandomGenerator<Source>::RenderSyncOut(float* out, void*, int32_t n, uint8_t* syncOut) {
  RenderRuns(out, n, nullptr, syncOut);
}
template <class Source>
void RandomGenerator<Source>::RenderSyncInOut(float* out, void*, int32_t n, const uint8_t* syncIn,
                                              uint8_t* syncOut) {
  RenderRuns(out, n, syncIn, syncOut);
}
template <class Source>
void RandomGenerator<Source>::RenderFM(float* out, void*, int32_t n, const float* fm, float depth) {
  RenderFrames(out, n, fm, depth, nullptr, nullptr);
}
template <class Source>
void RandomGenerator<Source>::RenderFMSyncIn(float* out, void*, int32_t n, const float* fm,
                                             float depth, const uint8_t* syncIn) {
  RenderFrames(out, n, fm, depth, syncIn, nullptr);
}
template <class Source>
void RandomGenerator<Source>::RenderFMSyncOut(float* out, void*, int32_t n, const float* fm,
                                              float depth, uint8_t* syncOut) {
  RenderFrames(out, n, fm, depth, nullptr, syncOut);
}
template <class Source>
void RandomGenerator<Source>::RenderFMSyncInOut(float* out, void*, int32_t n, const float* fm,
                                                float depth, const uint8_t* syncIn,
                                                uint8_t* syncOut) {
  RenderFrames(out, n, fm, depth, syncIn, syncOut);
}

template class RandomGenerator<WhiteNoise>;
template class RandomGenerator<PinkNoise>;
template class RandomGenerator<RandomWalkNoise>;
template class RandomGenerator<SampleAndHoldOsc>;
template class RandomGenerator<SampleAndRampOsc>;

WhiteNoise::WhiteNoise() : fLast(RandomUniform()) {}

float WhiteNoise::TickValue() {
  const float value = Next(fPhase);
  AdvanceOne();
  return value;
}

PinkNoise::PinkNoise() {
  InitRows(0xAAAAAAAAu);
  fLast = Next(fPhase);
}

uint32_t PinkNoise::SumInts(const uint32_t* begin, const uint32_t* end, uint32_t start) {
  for (; begin != end; ++begin) start += *begin;
  return start;
}

void PinkNoise::InitRows(uint32_t seed) {
  fSeed = fState = seed;
  fSum = fCounter = 0;
  for (uint32_t& row : fRows) row = StepState() >> 13;
  fSum = SumInts(fRows, fRows + kRows, 0);
}

float PinkNoise::Next(float) {
  const uint32_t k = fCounter++;
  const int row = k == 0 ? 0 : std::countr_zero(k) % kRows;
  const uint32_t fresh = StepState() >> 13;
  fSum += fresh - fRows[row];
  fRows[row] = fresh;
  const uint32_t white = StepState() >> 13;
  return fLast = std::bit_cast<float>((white + fSum) | 0x40000000u) - 3.0f;
}

float PinkNoise::TickValue() {
  const float value = Next(fPhase);
  AdvanceOne();
  return value;
}

void RandomWalkNoise::ResetPhase() {
  fPhase = 0.0f;
  fWalk = fS1 = fS2 = 0.0f;
}

void RandomWalkNoise::Recompute() {
  const float w = static_cast<float>(static_cast<double>(fPhaseIncrement) * kTwoPi);
  OnePoleCoefficients::Compute(fSection, w, true);
  fS1 = fS2 = 0.0f;
}

float RandomWalkNoise::NextWalk(float walk, float unit) {
  walk = walk + (unit * 0.2f - 0.1f);
  return (std::fabs(walk + 1.0f) - std::fabs(walk - 1.0f)) * 0.5f;
}

float RandomWalkNoise::Next(float) {
  fWalk = NextWalk(fWalk, RandomUnitValue(RandomStep()));
  const float y1 = fSection.Tick(fWalk, &fS1);
  return fSection.Tick(y1, &fS2);
}

float RandomWalkNoise::TickValue() {
  const float value = Next(fPhase);
  AdvanceOne();
  return value;
}

void SampleAndHoldOsc::ResetPhase() {
  fPhase = 0.0f;
  fHeld = RandomUniform();
}

float SampleAndHoldOsc::TickValue() {
  fPhase += fPhaseIncrement;
  if (fPhase >= 1.0f) {
    fPhase -= 1.0f;
    fHeld = RandomUniform();
  }
  return fHeld;
}

void SampleAndRampOsc::ResetPhase() {
  fPhase = 0.0f;
  fStart = RandomUnitValue(RandomStep());
  fTarget = RandomUnitValue(RandomStep());
}

float SampleAndRampOsc::StepTarget(float start, float r) {
  const float c = start + r;
  if (c >= -1.0f && c <= 1.0f) return c;
  const float lo = -1.0f - start, hi = 1.0f - start;
  const float d = -r < lo ? lo : -r > hi ? hi : -r;
  return start + d;
}

void SampleAndRampOsc::Step() {
  fStart = fTarget;
  fTarget = StepTarget(fStart, RandomUniform());
}

float SampleAndRampOsc::TickValue() {
  float x = fPhase + fPhaseIncrement;
  if (x >= 1.0f) {
    Step();
    x -= 1.0f;
  }
  fPhase = x;
  return Next(x);
}

}  // namespace VEXA_QXR_Lumora

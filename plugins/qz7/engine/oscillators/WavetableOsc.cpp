#include "qz7/engine/oscillators/WavetableOsc.h"

#include <cmath>
#include <limits>

#include "lumora/GeneratorRoads.h"

namespace VEXA_QXR_Lumora {

namespace {

constexpr float kTwo23 = 8388608.0f;

// Floor and ceiling of a non-negative value below 2^23 by the add-and-subtract rounding.
float FloorPositive(float x) {
  float r = (x + kTwo23) - kTwo23;
  if (r > x) r -= 1.0f;
  return r;
}

float CeilPositive(float x) {
  float r = (x + kTwo23) - kTwo23;
  if (r < x) r += 1.0f;
  return r;
}

// What an oscillator reads while it has no table with a loaded level 0: a silent padded cycle
// of two samples.
constexpr float kSilence[6] = {};
constexpr float kSilentCycle = 2.0f;
const float* SilentFrame() { return kSilence + 2; }

bool Playable(const MultiResWavetable* table) { return table && table->LevelZeroLoaded(); }

// The frame pair k, k + 1 for a position and the positions for which it stays valid.
struct FrameChoice {
  int32_t k;
  float weightB;
  float low;
  float high;
};

FrameChoice ChooseFrames(const MultiResWavetable& table, float position) {
  const float step = table.FrameStep();
  const auto last = static_cast<int32_t>(table.Frames()) - 2;
  // A position outside 0 .. 1 (or not a number) plays the nearer end rather than frames
  // outside the table.
  if (!(position > 0.0f)) position = 0.0f;
  if (position >= 1.0f) {
    const float low = 1.0f - step;
    return {last, 1.0f, low, 1.0f};
  }
  const float x = position * table.FramesMinusOne();
  float k = FloorPositive(x);
  if (k > static_cast<float>(last)) k = static_cast<float>(last);
  const float low = k * step;
  return {static_cast<int32_t>(k), x - k, low, low + step};
}

float Fold(float w) {
  if (!std::isfinite(w)) return 0.0f;
  const float r = w - std::floor(w);
  return r < 1.0f ? r : 0.0f;
}

}  // namespace

void PhaseWarp::Set(float shape) {
  a = shape / 2.0f;
  oneMinusA = 1.0f - a;
  q1 = 0.25f / a;
  q2 = 0.5f / (1.0f - 2.0f * a);
  d2 = 0.25f - q2 * a;
  d3 = 0.75f - q1 * oneMinusA;
}

float ReadCycle(const float* frame, float cycle, float w) {
  float m = w * cycle + 1.0f;
  if (!(m >= 1.0f && m <= cycle + 2.0f)) m = Fold(w) * cycle + 1.0f;
  const float up = CeilPositive(m);
  const float u = up - m;
  const auto c = static_cast<int64_t>(up) - 1;
  return frame[c] * (1.0f - u) + frame[c - 1] * u;
}

// ---- aliased: level 0 at every pitch

AliasedWavetableOsc::AliasedWavetableOsc(MultiResWavetable* table)
    : fFrameA(SilentFrame()), fFrameB(SilentFrame()), fCycle(kSilentCycle) {
  fWarp.Set(0.5f);
  if (table) SetWavetable(table);
}

float AliasedWavetableOsc::ShapeChanged() {
  fWarp.Set(fShape);
  return 0.0f;
}

void AliasedWavetableOsc::SetWavetable(MultiResWavetable* table) {
  fTable = table;
  SetFramePair();
}

void AliasedWavetableOsc::SetWavePosition(float position) {
  if (position == fPosition) return;
  fPosition = position;
  if (fIntervalLow <= position && position < fIntervalHigh)
    SetFrameWeights();
  else
    SetFramePair();
}

void AliasedWavetableOsc::SetFrameWeights() {
  fWeightB = FractionalPart(fPosition * fTable->FramesMinusOne());
  fWeightA = 1.0f - fWeightB;
}

void AliasedWavetableOsc::SetFramePair() {
  if (!Playable(fTable)) {
    fFrameA = fFrameB = SilentFrame();
    fCycle = kSilentCycle;
    fIntervalLow = 1.0f;
    fIntervalHigh = 0.0f;
    return;
  }
  const FrameChoice choice = ChooseFrames(*fTable, fPosition);
  fFrameIndex = choice.k;
  fWeightB = choice.weightB;
  fWeightA = 1.0f - fWeightB;
  fIntervalLow = choice.low;
  fIntervalHigh = choice.high;
  fCycle = fTable->CycleAsFloat();
  fFrameA = fTable->FramePointer(0, static_cast<uint32_t>(choice.k));
  fFrameB = fTable->FramePointer(0, static_cast<uint32_t>(choice.k + 1));
}

float AliasedWavetableOsc::Tick() {
  fPhase = FractionalPart(fPhase + fPhaseIncrement);
  return Wave(fPhase);
}

VEXA_LUMORA_DEFINE_BLOCK_RENDERS(AliasedWavetableOsc)

// ---- multi-resolution: a level pair from the phase increment

MultiResWavetableOsc::MultiResWavetableOsc(MultiResWavetable* table)
    : fA0(SilentFrame()),
      fB0(SilentFrame()),
      fA1(SilentFrame()),
      fB1(SilentFrame()),
      fCycle(kSilentCycle) {
  fWarp.Set(0.5f);
  if (table) SetWavetable(table);
}

float MultiResWavetableOsc::ShapeChanged() {
  fWarp.Set(fShape);
  return 0.0f;
}

void MultiResWavetableOsc::SetWavetable(MultiResWavetable* table) {
  fTable = table;
  fTopLevel = table ? static_cast<int32_t>(table->Levels()) - 1 : 0;
  SetFramePair();
  SelectLevel();
}

void MultiResWavetableOsc::SetWavePosition(float position) {
  if (position == fPosition) return;
  fPosition = position;
  if (fIntervalLow <= position && position < fIntervalHigh) {
    SetFrameWeights();
  } else {
    SetFramePair();
    UpdatePointers();
  }
}

void MultiResWavetableOsc::SetFrameWeights() {
  fWeightB = FractionalPart(fPosition * fTable->FramesMinusOne());
  fWeightA = 1.0f - fWeightB;
}

void MultiResWavetableOsc::SetFramePair() {
  if (!Playable(fTable)) {
    fIntervalLow = 1.0f;
    fIntervalHigh = 0.0f;
    return;
  }
  const FrameChoice choice = ChooseFrames(*fTable, fPosition);
  fFrameIndex = choice.k;
  fWeightB = choice.weightB;
  fWeightA = 1.0f - fWeightB;
  fIntervalLow = choice.low;
  fIntervalHigh = choice.high;
}

void MultiResWavetableOsc::SelectLevel() {
  if (!Playable(fTable)) {
    UpdatePointers();
    return;
  }
  const float inc = fPhaseIncrement;
  const std::vector<float>& limits = fTable->Limits();
  fLevelWeight = 0.0f;
  if (inc > limits[0]) {
    fLevel = static_cast<int32_t>(fTable->FindLevel(inc));
    if (fLevel < fTopLevel) {
      fLevelLow = limits[static_cast<size_t>(fLevel)];
      fLevelHigh = limits[static_cast<size_t>(fLevel) + 1];
      fLevelScale = 1.0f / (fLevelHigh - fLevelLow);
      fLevelWeight = (inc - fLevelLow) * fLevelScale;
    } else {
      fLevelLow = limits[static_cast<size_t>(fTopLevel)];
      fLevelHigh = std::numeric_limits<float>::infinity();
    }
  } else {
    fLevel = 0;
    fLevelLow = 0.0f;
    fLevelHigh = limits[0];
  }
  fLevelWeightLow = 1.0f - fLevelWeight;
  UpdatePointers();
}

void MultiResWavetableOsc::Recompute() {
  if (!Playable(fTable)) return;
  const float inc = fPhaseIncrement;
  if (!(fLevelLow <= inc && inc < fLevelHigh)) {
    SelectLevel();
  } else if (fLevel != fTopLevel && fLevelLow != 0.0f) {
    fLevelWeight = (inc - fLevelLow) * fLevelScale;
    fLevelWeightLow = 1.0f - fLevelWeight;
  }
}

void MultiResWavetableOsc::UpdatePointers() {
  if (!Playable(fTable)) {
    fA0 = fB0 = fA1 = fB1 = SilentFrame();
    fCycle = kSilentCycle;
    return;
  }
  fCycle = fTable->CycleAsFloat();
  const auto n = static_cast<uint32_t>(fLevel);
  const auto k = static_cast<uint32_t>(fFrameIndex);
  fA0 = fTable->FramePointer(n, k);
  fB0 = fTable->FramePointer(n, k + 1);
  if (fLevel == fTopLevel || fPhaseIncrement <= fTable->Limits()[0]) {
    fA1 = fA0;
    fB1 = fB0;
  } else {
    fA1 = fTable->FramePointer(n + 1, k);
    fB1 = fTable->FramePointer(n + 1, k + 1);
  }
}

float MultiResWavetableOsc::Tick() {
  fPhase = FractionalPart(fPhase + fPhaseIncrement);
  return Wave(fPhase);
}

VEXA_LUMORA_DEFINE_BLOCK_RENDERS(MultiResWavetableOsc)

}  // namespace VEXA_QXR_Lumora

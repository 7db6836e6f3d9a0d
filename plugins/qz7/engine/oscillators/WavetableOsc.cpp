#include "qz7/engine/oscillators/WavetableOsc.h"

#include <cmath>
#include <limits>

#include "lumora/GeneratorRoads.h"
#include "qz7/engine/oscillators/PhaseRounding.h"

namespace VEXA_QXR_Lumora {

namespace {

// What an oscillator reads while it has no table with a loaded level 0: a silent padded cycle
// of two samples.
constexpr float kSilence[6] = {};
constexpr float kSilentCycle = 2.0f;
const float* SilentFrame() { return kSilence + 2; }

bool Playable(const MultiResWavetable* table) { return table && table->LevelZeroLoaded(); }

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

void WaveFramePair::SetFramePair(const MultiResWavetable* table) {
  if (!Playable(table)) {
    low = 1.0f;
    high = 0.0f;
    return;
  }
  const float step = table->FrameStep();
  const auto last = static_cast<int32_t>(table->Frames()) - 2;
  // A position outside 0 .. 1 (or not a number) plays the nearer end rather than frames
  // outside the table.
  const float p = position > 0.0f ? position : 0.0f;
  if (p >= 1.0f) {
    k = last;
    weightB = 1.0f;
    low = 1.0f - step;
    high = 1.0f;
  } else {
    const float x = p * table->FramesMinusOne();
    float floorX = PhaseFloor(x);
    if (floorX > static_cast<float>(last)) floorX = static_cast<float>(last);
    k = static_cast<int32_t>(floorX);
    weightB = x - floorX;
    low = floorX * step;
    high = low + step;
  }
  weightA = 1.0f - weightB;
}

void WaveFramePair::SetFrameWeights(const MultiResWavetable* table) {
  // Measured from the pair's own first frame: a position inside the interval whose product
  // rounds onto the next whole frame weighs that frame fully instead of falling back to k.
  const float b = position * table->FramesMinusOne() - static_cast<float>(k);
  weightB = b > 0.0f ? (b < 1.0f ? b : 1.0f) : 0.0f;
  weightA = 1.0f - weightB;
}

bool WaveFramePair::Move(const MultiResWavetable* table, float to) {
  if (to == position) return false;
  position = to;
  if (low <= to && to < high) {
    SetFrameWeights(table);
    return false;
  }
  SetFramePair(table);
  return true;
}

float ReadCycle(const float* frame, float cycle, float w) {
  float m = w * cycle + 1.0f;
  if (!(m >= 1.0f && m <= cycle + 2.0f)) m = Fold(w) * cycle + 1.0f;
  const float up = PhaseCeil(m);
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
  fPair.SetFramePair(table);
  SetFramePointers();
}

void AliasedWavetableOsc::SetWavePosition(float position) {
  if (fPair.Move(fTable, position)) SetFramePointers();
}

void AliasedWavetableOsc::SetFramePointers() {
  if (!Playable(fTable)) {
    fFrameA = fFrameB = SilentFrame();
    fCycle = kSilentCycle;
    return;
  }
  fCycle = fTable->CycleAsFloat();
  fFrameA = fTable->FramePointer(0, static_cast<uint32_t>(fPair.k));
  fFrameB = fTable->FramePointer(0, static_cast<uint32_t>(fPair.k + 1));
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
  fPair.SetFramePair(table);
  SelectLevel();
}

void MultiResWavetableOsc::SetWavePosition(float position) {
  if (fPair.Move(fTable, position)) UpdatePointers();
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
  const auto k = static_cast<uint32_t>(fPair.k);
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

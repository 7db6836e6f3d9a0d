#pragma once
// The two oscillators that play ".wavetable" files. Both crossfade a pair of neighbouring
// frames chosen by the wave position and bend the phase with a three-piece warp set by the
// shape; the multi-resolution one also crossfades a pair of resolution levels chosen by its
// phase increment, so that high notes play the band-limited levels.
#include <cstdint>

#include "gui/pane/PaneSupport.h"
#include "lumora/Generator.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"

namespace VEXA_QXR_Lumora {

// W maps [0, a) onto [0, 0.25), [a, 1 - a) onto [0.25, 0.75) and [1 - a, 1) onto [0.75, 1),
// a = shape / 2; shape 0.5 leaves the phase as it is.
struct PhaseWarp {
  float q1 = 1.0f;
  float q2 = 1.0f;
  float a = 0.25f;
  float oneMinusA = 0.75f;
  float d2 = 0.0f;
  float d3 = 0.0f;

  void Set(float shape);
  float operator()(float p) const {
    if (p < a) return q1 * p;
    if (p < oneMinusA) return q2 * p + d2;
    return q1 * p + d3;
  }
  WavePiece PieceAt(float p) const {
    if (p < a) return {a, q1, 0.0f};
    if (p < oneMinusA) return {oneMinusA, q2, d2};
    return {1.0f, q1, d3};
  }
};

// The linear read of one padded cycle of `cycle` samples at warped phase w: c = ceil(w·C),
// u = c - w·C, frame[c]·(1 - u) + frame[c - 1]·u; the guards serve both ends. A phase outside
// the cycle (a stray phase, a shape out of range) is folded back rather than read outside.
float ReadCycle(const float* frame, float cycle, float w);

// The frame pair k, k + 1 that a wave position selects, its weights, and the positions
// [low, high) for which the pair holds (empty until a pair was chosen). Position 1 plays the
// last frame alone; values outside 0 .. 1 play the nearer end.
struct WaveFramePair {
  float position = 0.0f;
  float low = 1.0f;
  float high = 0.0f;
  float weightB = 0.0f;
  float weightA = 1.0f;
  int32_t k = 0;

  // Chooses the pair for the stored position; without a playable table none (the interval
  // stays empty, so the next position chooses again).
  void SetFramePair(const MultiResWavetable* table);
  // Only the weights, for a position inside [low, high).
  void SetFrameWeights(const MultiResWavetable* table);
  // Stores the position; true when it chose a new pair, false when only the weights moved or
  // the position was the stored one.
  bool Move(const MultiResWavetable* table, float to);
};

class AliasedWavetableOsc : public Generator, public virtual Invariable<AliasedWavetableOsc> {
 public:
  // Without a table (or before its level 0 is loaded) the oscillator plays silence.
  explicit AliasedWavetableOsc(MultiResWavetable* table = nullptr);
  VEXA_LUMORA_RENDERS
  float ShapeChanged() override;
  float ValueAtPhase() const { return Wave(fPhase); }

  // Attaches (again) and chooses the frame pair of the stored position.
  void SetWavetable(MultiResWavetable* table);
  // 0 plays frame 0, 1 the last frame; values outside 0 .. 1 play the nearer end.
  void SetWavePosition(float position);

  float GetWavePosition() const { return fPair.position; }
  int32_t GetFrameIndex() const { return fPair.k; }
  float GetFrameWeightB() const { return fPair.weightB; }

  // The render roads' view: the value at warped phase w, at phase p, and the warp's pieces.
  float Shape(float w) const {
    return ReadCycle(fFrameB, fCycle, w) * fPair.weightB +
           ReadCycle(fFrameA, fCycle, w) * fPair.weightA;
  }
  float Wave(float p) const { return Shape(fWarp(p)); }
  WavePiece PieceAt(float p) const { return fWarp.PieceAt(p); }
  static constexpr bool kConstantPieces = false;

 private:
  void SetFramePointers();

  MultiResWavetable* fTable = nullptr;
  const float* fFrameA;
  const float* fFrameB;
  float fCycle;
  WaveFramePair fPair;
  PhaseWarp fWarp;
};

class MultiResWavetableOsc : public Generator, public virtual Invariable<MultiResWavetableOsc> {
 public:
  explicit MultiResWavetableOsc(MultiResWavetable* table = nullptr);
  VEXA_LUMORA_RENDERS
  // Moves the level pair (or only its weight) after a frequency or sample-rate change.
  void Recompute() override;
  float ShapeChanged() override;
  float ValueAtPhase() const { return Wave(fPhase); }

  void SetWavetable(MultiResWavetable* table);
  void SetWavePosition(float position);

  float GetWavePosition() const { return fPair.position; }
  int32_t GetFrameIndex() const { return fPair.k; }
  float GetFrameWeightB() const { return fPair.weightB; }
  int32_t GetLevel() const { return fLevel; }
  float GetLevelWeight() const { return fLevelWeight; }

  float Shape(float w) const {
    const float a = fPair.weightA;
    const float b = fPair.weightB;
    const float lower = ReadCycle(fA0, fCycle, w) * a + ReadCycle(fB0, fCycle, w) * b;
    const float upper = ReadCycle(fA1, fCycle, w) * a + ReadCycle(fB1, fCycle, w) * b;
    return upper * fLevelWeight + lower * fLevelWeightLow;
  }
  float Wave(float p) const { return Shape(fWarp(p)); }
  WavePiece PieceAt(float p) const { return fWarp.PieceAt(p); }
  static constexpr bool kConstantPieces = false;

 private:
  void SelectLevel();
  void UpdatePointers();

  MultiResWavetable* fTable = nullptr;
  const float* fA0;
  const float* fB0;
  const float* fA1;
  const float* fB1;
  float fCycle;
  int32_t fTopLevel = 0;
  int32_t fLevel = 0;
  float fLevelLow = 0.0f;
  float fLevelHigh = 1.0f;
  float fLevelScale = 1.0f;
  float fLevelWeight = 0.0f;     // g, the weight of level n + 1
  float fLevelWeightLow = 1.0f;  // 1 - g
  WaveFramePair fPair;
  PhaseWarp fWarp;
};

}  // namespace VEXA_QXR_Lumora

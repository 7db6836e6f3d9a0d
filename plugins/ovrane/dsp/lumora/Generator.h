#pragma once
// The oscillator base of the synthesis engines: a phase accumulator with a frequency, a sample
// rate and a shape, and render operations that differ in whether the phase is modulated (FM),
// restarted by a sync input or reports its wrap-arounds on a sync output.
//
// Two roads give the same frames: the unmodulated renders (Render .. RenderSyncInOut) fill
// whole pieces between the waveform's breaks, the modulated ones (RenderFM ..) go frame by
// frame. Arithmetic is single precision throughout.
#include <cstdint>

namespace VEXA_QXR_Lumora {

// x - trunc(x); valid for |x| < 2^23.
float FractionalPart(float x);

class Generator {
 public:
  Generator();
  virtual ~Generator();
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  virtual void SetPhase(float phase) { fPhase = phase; }
  virtual void ResetPhase() { fPhase = 0.0f; }
  // Moves the phase on by `frames` frames; returns the new phase.
  virtual float Advance(float frames);
  // One frame: advances first, then evaluates.
  virtual float Tick() = 0;
  // `reserved` is never read. Sync inputs are n bytes, non-zero = restart the cycle at that
  // frame; sync outputs are set to 1 at each frame whose advance crosses 1 (never cleared).
  virtual void Render(float* out, void* reserved, int32_t n) = 0;
  virtual void RenderSyncIn(float* out, void* reserved, int32_t n, const uint8_t* syncIn) = 0;
  virtual void RenderSyncOut(float* out, void* reserved, int32_t n, uint8_t* syncOut) = 0;
  virtual void RenderSyncInOut(float* out, void* reserved, int32_t n, const uint8_t* syncIn,
                               uint8_t* syncOut) = 0;
  // Per frame the phase advances by depth × increment × fm[i] + increment.
  virtual void RenderFM(float* out, void* reserved, int32_t n, const float* fm, float depth) = 0;
  virtual void RenderFMSyncIn(float* out, void* reserved, int32_t n, const float* fm, float depth,
                              const uint8_t* syncIn) = 0;
  virtual void RenderFMSyncOut(float* out, void* reserved, int32_t n, const float* fm, float depth,
                               uint8_t* syncOut) = 0;
  virtual void RenderFMSyncInOut(float* out, void* reserved, int32_t n, const float* fm,
                                 float depth, const uint8_t* syncIn, uint8_t* syncOut) = 0;
  // Called after the increment or the period changed.
  virtual void Recompute() {}
  // Called after the shape changed.
  virtual float ShapeChanged() { return 0.0f; }

  // A frequency equal to the stored one changes nothing.
  void SetFrequency(float frequency);
  void SetSampleRate(float rate);
  void SetShape(float shape);

  float GetSampleRate() const { return fSampleRate; }
  float GetFrequency() const { return fFrequency; }
  float GetPhaseIncrement() const { return fPhaseIncrement; }
  float GetPeriod() const { return fPeriod; }
  float GetShape() const { return fShape; }
  float GetPhase() const { return fPhase; }

 protected:
  float fSampleRate = 2.0f;
  float fInvSampleRate = 0.5f;
  float fFrequency = 1.0f;
  float fLevel = 1.0f;  // kept for subclasses; nothing here reads it
  float fPhaseIncrement = 0.5f;
  float fPeriod = 2.0f;
  int32_t fFrozen = 0;  // non-zero: rate and frequency are stored, increment and period kept
  float fShape = 0.5f;
  float fPhase = 0.0f;
};

// One straight piece of a waveform: value = slope·p + offset for phases up to `end`.
struct WavePiece {
  float end;
  float slope;
  float offset;
};

// +1 while the phase is below the pulse width, else -1.
class RectangleOsc : public Generator {
 public:
  RectangleOsc();
  float ShapeChanged() override;
  float GetPulseWidth() const { return fPulseWidth; }

  float Tick() override;
  void Render(float* out, void* reserved, int32_t n) override;
  void RenderSyncIn(float* out, void* reserved, int32_t n, const uint8_t* syncIn) override;
  void RenderSyncOut(float* out, void* reserved, int32_t n, uint8_t* syncOut) override;
  void RenderSyncInOut(float* out, void* reserved, int32_t n, const uint8_t* syncIn,
                       uint8_t* syncOut) override;
  void RenderFM(float* out, void* reserved, int32_t n, const float* fm, float depth) override;
  void RenderFMSyncIn(float* out, void* reserved, int32_t n, const float* fm, float depth,
                      const uint8_t* syncIn) override;
  void RenderFMSyncOut(float* out, void* reserved, int32_t n, const float* fm, float depth,
                       uint8_t* syncOut) override;
  void RenderFMSyncInOut(float* out, void* reserved, int32_t n, const float* fm, float depth,
                         const uint8_t* syncIn, uint8_t* syncOut) override;

  float Wave(float phase) const { return phase < fPulseWidth ? 1.0f : -1.0f; }
  // The piece the unmodulated road is on (a phase equal to the width is still +1 there).
  WavePiece PieceAt(float phase) const;
  static float Shape(float v) { return v; }
  // The piece road restarts nothing on +1 pieces when the phase is already 0.
  static constexpr bool kConstantPieces = true;

 private:
  float fPulseWidth = 0.5f;
};

// The three-segment core of the triangle and the sine: 0 at phase 0, 1 at a = shape / 2,
// -1 at 1 - a, back to 0 at 1. Shapes of 1 or more are not defined.
class TriangleOscImp : public Generator {
 public:
  TriangleOscImp();
  float ShapeChanged() override;

  float Core(float phase) const;
  WavePiece PieceAt(float phase) const;
  static constexpr bool kConstantPieces = false;

 protected:
  float fSlope1 = 0.0f;
  float fOffset3 = 0.0f;
  float fSlope2 = 0.0f;
  float fOffset2 = 0.0f;
  float fBreak1 = 0.0f;
  float fBreak2 = 0.0f;
};

// Both render every road through the same template; they differ in the shaping of the core.
// Other piecewise-linear generators declare their frame operations with it too
// (VEXA_LUMORA_DEFINE_RENDERS in lumora/GeneratorRoads.h defines them).
#define VEXA_LUMORA_RENDERS                                                                    \
  float Tick() override;                                                                       \
  void Render(float* out, void* reserved, int32_t n) override;                                 \
  void RenderSyncIn(float* out, void* reserved, int32_t n, const uint8_t* syncIn) override;    \
  void RenderSyncOut(float* out, void* reserved, int32_t n, uint8_t* syncOut) override;        \
  void RenderSyncInOut(float* out, void* reserved, int32_t n, const uint8_t* syncIn,           \
                       uint8_t* syncOut) override;                                             \
  void RenderFM(float* out, void* reserved, int32_t n, const float* fm, float depth) override; \
  void RenderFMSyncIn(float* out, void* reserved, int32_t n, const float* fm, float depth,     \
                      const uint8_t* syncIn) override;                                         \
  void RenderFMSyncOut(float* out, void* reserved, int32_t n, const float* fm, float depth,    \
                       uint8_t* syncOut) override;                                             \
  void RenderFMSyncInOut(float* out, void* reserved, int32_t n, const float* fm, float depth,  \
                         const uint8_t* syncIn, uint8_t* syncOut) override;

class TriangleOsc : public TriangleOscImp {
 public:
  TriangleOsc();
  VEXA_LUMORA_RENDERS
  float Wave(float phase) const { return Core(phase); }
  static float Shape(float v) { return v; }
};

// 1.57032·t - 0.64211·t³ + 0.07179·t⁵ of the triangle core t.
class SineOsc : public TriangleOscImp {
 public:
  SineOsc() = default;
  VEXA_LUMORA_RENDERS
  static float Shape(float t) {
    const float t2 = t * t;
    return t * (1.57032f + t2 * (-0.64211f + t2 * 0.07179f));
  }
  float Wave(float phase) const { return Shape(Core(phase)); }
};

}  // namespace VEXA_QXR_Lumora

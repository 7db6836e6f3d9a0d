#pragma once
// The voice's modulators and their per-segment control: two ADSR envelopes driven by the gate,
// two tempo-synced LFOs (each waveform with a current and a next oscillator, so that
// waveform and rate changes cross-fade over 2000 frames), the step pattern, and the choice
// of modulation source for each destination.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LogCurve.h"
#include "Modulation.h"
#include "RampPair.h"
#include "StepPattern.h"
#include "Tempo.h"
#include "lumora/Envelope.h"
#include "lumora/Generator.h"

namespace ovrane {

// One-pole smoothing of the rectangle LFO at 100 Hz.
class RectangleSmoother {
 public:
  void SetSampleRate(double rate);
  void Reset() { fValue = 0.0f; }
  void Process(float* row, int32_t n);
  void TakeValue(const RectangleSmoother& other) { fValue = other.fValue; }

 private:
  float fValue = 0.0f;
  double fCoefficient = 1.0;
};

enum LfoWaveform : int32_t { kSine, kRectangle, kTriangle, kSaw };

struct LfoRecord {
  int32_t waveform;
  int32_t rateIndex;
  int32_t playing;
};

struct LfoState {
  int32_t waveform = 0;
  int32_t rateIndex = 0;
  int32_t playing = 0;
  uint8_t waveformFade = 0;
  uint8_t rateFade = 0;
  float position = 0.0f;
  double lastPhase = 0.0;
};

// Parameter entries read here.
enum ModulatorEntry : int32_t {
  kEnvelope1Attack = 11,
  kEnvelope1Decay = 13,
  kEnvelope1Sustain = 15,
  kEnvelope1Release = 17,
  kLfo1Rate = 19,
  kLfo1Waveform = 21,
  kPatternSteps = 26,
  kPatternSpeed = 27,
  kPatternAttack = 28,
  kPatternRelease = 29,
  kPatternStage1 = 30
};

class Modulators {
 public:
  // Rows 0 to 4: Envelope 1, Envelope 2, LFO 1, LFO 2, pattern.
  static constexpr int32_t kRows = 5;
  static constexpr float kFinishedThreshold = 0.001f;

  Modulators();
  void Allocate(int32_t maxFrames);
  void SetSampleRate(double rate);
  void Reset();

  // For the segment [m, m + n) of a slice of N frames; `followerOut` is the envelope
  // follower's output from the slice start; with `stereo` the pan or width destination too.
  void ControlUpdate(const RampPair* params, bool gateChanged, bool gateOpen, int32_t m, int32_t n,
                     int32_t N, const bool lfoNeeded[2], const Tempo& tempo,
                     const float* followerOut, bool stereo);
  void RenderLfos(const LfoRecord* records, int32_t stride, int32_t n, const bool needed[2]);

  // Row k of the current segment (a slice of N frames puts row k at k × N).
  const float* Row(int32_t k) const { return fRows.data() + size_t(k) * size_t(fStride); }
  // The modulation source of each ramp-bank destination (null: none).
  const float* Source(int32_t destination) const { return fSources[destination]; }

  int32_t GetPatternStep() const { return fPatternStep; }
  bool IsEnvelopeFinished(int32_t e) const { return fFinished[e] != 0; }
  int32_t GetEnvelopeStage(int32_t e) const { return fEnvelopeStates[e].GetStage(); }

  VEXA_QXR_Lumora::Generator& Oscillator(int32_t waveform, int32_t lfo, int32_t instance) {
    return *fOscillators[waveform * 4 + lfo * 2 + instance];
  }
  const LfoState& GetLfoState(int32_t lfo) const { return fLfo[lfo]; }
  StepPattern& Pattern() { return fPattern; }
  VEXA_QXR_Lumora::Envelope::ADSR::State& EnvelopeState(int32_t e) { return fEnvelopeStates[e]; }

  static const LogCurve kEnvelopeTimeCurve;

 private:
  float* MutableRow(int32_t k) { return fRows.data() + size_t(k) * size_t(fStride); }
  void RenderOscillator(int32_t waveform, int32_t lfo, int32_t instance, float* out, int32_t n);
  void Crossfade(LfoState& state, const float* a, const float* b, float* row, int32_t n);

  VEXA_QXR_Lumora::Envelope::ADSR fEnvelopes[2];
  VEXA_QXR_Lumora::Envelope::ADSR::State fEnvelopeStates[2];
  VEXA_QXR_Lumora::SineOsc fSines[4];
  VEXA_QXR_Lumora::TriangleOsc fSaws[4];
  VEXA_QXR_Lumora::TriangleOsc fTriangles[4];
  VEXA_QXR_Lumora::RectangleOsc fRectangles[4];
  VEXA_QXR_Lumora::Generator* fOscillators[16] = {};
  // Per LFO and oscillator instance: during a rate cross-fade both instances are rectangles,
  // and one smoother shared by the two would mix their histories at every segment start.
  RectangleSmoother fSmoothers[2][2];
  LfoState fLfo[2];
  StepPattern fPattern;
  double fSampleRate = 44100.0;

  std::vector<float> fRows;  // kRows × the largest slice
  std::vector<float> fScratchA, fScratchB;
  int32_t fStride = 0;  // the current slice's frame count
  const float* fSources[kBankSize] = {};
  int32_t fPatternStep = 1;
  uint8_t fFinished[2] = {0, 0};
};

}  // namespace ovrane

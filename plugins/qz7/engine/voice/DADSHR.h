#pragma once
// The six-stage envelope of QZ7: Delay, Attack, Decay, Sustain, Hold and Release. The definition
// holds the times and levels and their per-sample quantities at one sample rate; a state is one
// running instance, and one definition moves any number of states.
//
// The sign of the hold time selects its meaning: 0 sustains until the release; a negative hold
// makes a one-shot envelope that holds the sustain level for |hold| ms after the decay and then
// releases by itself; a positive hold sustains until the release and holds the level for hold ms
// more before the release curve begins.
#include <cstdint>

#include "gui/pane/PaneSupport.h"
#include "lumora/Envelope.h"

namespace VEXA_QXR_Lumora {
namespace Envelope {

class DADSHR : public virtual Invariable<DADSHR> {
 public:
  enum Stage : int32_t { kIdle = 0, kDelay, kAttack, kDecay, kHold, kRelease };
  enum TriggerMode : int32_t { kLegato = 0, kRetrigger = 1, kRestart = 2 };
  static constexpr int32_t kHoldUntilReleased = 2147483647;

  // The base's operations in slot order: SetMode (the trigger mode), Reset, Start (gate on with
  // the attack factor), Release (gate off with the release factor), IsActive, IsFinished (below
  // a threshold) and IsReleasing.
  class State : public Envelope::State {
   public:
    void SetMode(int32_t mode) override { fTriggerMode = mode; }
    void Reset() override;
    void Start(float factor) override;
    void Release(float factor) override;
    bool IsActive() override { return fStage != kIdle; }
    bool IsFinished(float threshold) override;
    bool IsReleasing() override { return fStage == kRelease; }
    // Idle, or a level at or below 0 in Decay, Hold or Release: renders zeros from here on.
    bool IsDone() const;

    float GetLevel() const { return fLevel; }
    int32_t GetStage() const { return fStage; }
    int32_t GetGateCount() const { return fGateCount; }
    int32_t GetTriggerMode() const { return fTriggerMode; }

   private:
    friend class DADSHR;
    static constexpr int32_t kLoadDelay = -2147483647 - 1;
    static constexpr int32_t kLoadReleaseWait = -1;
    void Restart(float factor);
    // Where attack and decay continue from: the running sum while the level is still the one
    // it rounded to, else the level as someone else left it.
    double RunLevel(float level) const {
      return static_cast<float>(fRunLevel) == level ? fRunLevel : static_cast<double>(level);
    }

    float fAttackFactor = 0.0f;
    float fReleaseFactor = 0.0f;
    float fLevel = 0.0f;
    int32_t fDelayCountdown = kLoadDelay;
    int32_t fHoldCountdown = 0;
    int32_t fReleaseWait = kLoadReleaseWait;
    int32_t fStage = kIdle;
    int32_t fTriggerMode = kLegato;
    int32_t fGateCount = 0;
    // Attack and decay sum their steps here, in double: a step of a long stage can be far
    // below the float level's resolution near 1, where a float sum stalls or drifts.
    double fRunLevel = 0.0;
  };

  DADSHR();

  void SetSampleRate(float rate);
  void SetDelay(float ms);
  // Times at factor 0 and at factor 1.
  void SetAttack(float ms, float ms2);
  void SetDecay(float ms);
  void SetSustainLevel(float level);
  void SetHold(float ms);
  void SetRelease(float ms, float ms2);

  // Moves the state on by n samples; Render also writes each sample's level to out[0 .. n - 1].
  void Advance(State& state, int32_t n) const;
  void Render(State& state, float* out, int32_t n) const;

  float GetDelaySamples() const { return fDelaySamples; }
  float GetAttackSamples() const { return fAttackSamples; }
  float GetAttackSpan() const { return fAttackSpan; }
  float GetDecayStep() const { return fDecayStep; }
  float GetDecaySamples() const { return fDecaySamples; }
  int32_t GetHoldSamples() const { return fHoldSamples; }
  int32_t GetReleaseWaitSamples() const { return fReleaseWaitSamples; }
  float GetReleaseMultiplier() const { return fReleaseMultiplier; }
  float GetReleaseMultiplierSpan() const { return fReleaseMultiplierSpan; }

 private:
  template <bool kWrite>
  void Run(State& state, float* out, int32_t n) const;
  float Samples(float ms) const { return ms * fSampleRate * 0.001f; }
  float ReleaseMultiplier(float ms) const;
  void ComputeDelay();
  void ComputeAttack();
  void ComputeDecay();
  void ComputeHold();
  void ComputeRelease();

  float fDelayMs = 0.0f;
  float fAttackMs = 0.0f;
  float fAttackMs2 = 0.0f;
  float fDecayMs = 0.0f;
  float fSustain = 1.0f;
  float fHoldMs = 0.0f;
  float fReleaseMs = 0.0f;
  float fReleaseMs2 = 0.0f;
  float fDelaySamples = 0.0f;
  float fAttackSamples = 1.0f;
  float fAttackSpan = 0.0f;
  float fDecayStep = 0.0f;
  float fDecaySamples = 1.0f;
  int32_t fHoldSamples = kHoldUntilReleased;
  int32_t fReleaseWaitSamples = 0;
  float fReleaseMultiplier = 0.0f;
  float fReleaseMultiplierSpan = 0.0f;
  float fSampleRate = 1.0f;
};

}  // namespace Envelope
}  // namespace VEXA_QXR_Lumora

#pragma once
// ADSR envelopes: a parameter object (times, sustain and the per-frame constants derived from
// them at a sample rate) and a state object (level, stage, held notes), so that one parameter
// set can drive several states. Levels run from 0 to 1.
#include <cstdint>

namespace VEXA_QXR_Lumora {
namespace Envelope {

class State {
 public:
  virtual ~State() = default;
  virtual void SetMode(int32_t mode) = 0;
  virtual void Reset() = 0;
  virtual void Start(float velocity) = 0;
  virtual void Release(float velocity) = 0;
  virtual bool IsActive() = 0;
  virtual bool IsFinished(float threshold) = 0;
  virtual bool IsReleasing() = 0;
};

class ADSR {
 public:
  enum Stage : int32_t { kIdle = 0, kAttack = 2, kDecay = 3, kSustain = 4, kRelease = 5 };

  class State : public Envelope::State {
   public:
    State() = default;
    // Modes 1 and 2 restart the attack from the current level; other modes restart from 0
    // when no note is held.
    void SetMode(int32_t mode) override { fMode = mode; }
    void Reset() override;
    void Start(float velocity) override;
    // The release starts when the last held note is released.
    void Release(float velocity) override;
    bool IsActive() override { return fStage != kIdle; }
    bool IsFinished(float threshold) override;
    bool IsReleasing() override { return fStage == kRelease; }

    float GetLevel() const { return fLevel; }
    void SetLevel(float level) { fLevel = level; }
    int32_t GetStage() const { return fStage; }
    int32_t GetMode() const { return fMode; }
    int32_t GetNotes() const { return fNotes; }

   private:
    friend class ADSR;
    float fVelocity = 0.0f;         // picks between the two attack lengths
    float fReleaseVelocity = 0.0f;  // picks between the two release multipliers
    float fLevel = 0.0f;
    int32_t fStage = kAttack;
    int32_t fMode = 0;
    int32_t fNotes = 0;
  };

  ADSR();

  // Times in milliseconds: the first at velocity 0, the second at velocity 1.
  void SetAttack(float ms, float ms2);
  void SetDecay(float ms);
  void SetSustain(float level);
  // The level falls by a factor 65536 (ln 65536 = 11.090355) over the release time.
  void SetRelease(float ms, float ms2);
  void SetSampleRate(float rate);

  // Writes n levels and advances the state. A state that is idle keeps its level and stage
  // and writes its level for the n frames.
  void Render(State& state, float* out, void* reserved, int32_t n) const;

  float GetAttackFrames() const { return fAttackFrames; }
  float GetAttackFramesRange() const { return fAttackFramesRange; }
  float GetDecayFrames() const { return fDecayFrames; }
  float GetDecayStep() const { return fDecayStep; }
  float GetSustain() const { return fSustain; }
  float GetReleaseCoef() const { return fReleaseCoef; }
  float GetReleaseCoefRange() const { return fReleaseCoefRange; }
  float GetSampleRate() const { return fSampleRate; }

 private:
  void ComputeAttack();
  void ComputeDecay();

  float fAttackMs = 0.0f;
  float fAttackMs2 = 0.0f;
  float fDecayMs = 0.0f;
  float fSustain = 1.0f;
  float fReleaseMs = 0.0f;
  float fReleaseMs2 = 0.0f;
  float fAttackFrames = 1.0f;
  float fAttackFramesRange = 0.0f;
  float fInvAttackFrames = 0.0f;
  float fInvAttackFramesMax = 0.0f;
  float fDecayStep = -1.0f;
  float fDecayFrames = 1.0f;
  float fReleaseCoef = 0.5f;
  float fReleaseCoefRange = 0.0f;
  float fSampleRate = 1.0f;
};

}  // namespace Envelope
}  // namespace VEXA_QXR_Lumora

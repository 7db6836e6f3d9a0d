#pragma once
// The voice processor's modulation routings: a source value per control period, passed through
// the routing's shaper (a second, scaling source, or invert, transform, quantizer, lag or
// sample-and-hold), with the small processors those shapers use.
#include <array>
#include <cstdint>
#include <vector>

namespace VEXA_QXR_Lumora {

class TempoClock;

struct ModulationSlot {
  int32_t source = -1;  // -1 none, 0..27
  int32_t shaper = -1;  // -1 none, 0..27 a scaling source, 28..32 a processor
  int32_t sourceController = 1;
  int32_t shaperController = 1;

  void SetSource(int32_t s) { source = s; }
  void SetShaper(int32_t s) { shaper = s; }
  void SetShaperController(int32_t c) { shaperController = c; }
};

enum ModulationShaper : int32_t {
  kShaperInvert = 28,
  kShaperTransform = 29,
  kShaperQuantizer = 30,
  kShaperLag = 31,
  kShaperSampleHold = 32,
};

// What the sources read of the voice, the channel and the modulators.
struct ModulationVoice {
  float onVelocity = 0.0f;
  float offVelocity = 0.0f;
  float pitch = 0.0f;  // note number
  int32_t key = 0;
};
struct ModulationMidi {
  float pitchBend = 0.0f;
  float channelPressure = 0.0f;
  std::array<float, 128> keyPressure{};
  std::array<float, 128> controllers{};
};
struct ModulatorValues {
  float random = 0.0f;  // the slot's own
  std::array<float, 6> lfo{};
  std::array<float, 4> envelope{};
  std::array<float, 8> ramp{};
  float pattern = 0.0f;
  float follower = 0.0f;
};

// The transform shaper's window from its two settings (each -1..1): the window maps onto
// 0..1. Equal settings make a step at the setting instead of an infinite slope.
struct TransformWindow {
  float scale = 1.0f;
  float offset = 0.0f;
  bool step = false;
  float threshold = 0.0f;  // unipolar position of the step

  static TransformWindow FromSettings(float lo, float hi);
};

class LagFilter {
 public:
  void SetAttack(float ms);
  void SetRelease(float ms);
  // rate: updates per second (the processor's control rate).
  void SetSampleRate(float rate);
  float Process(float x, float& s) const {
    if (x >= s)
      s = s * fAttack + x * fOneMinusAttack;
    else
      s = s * fRelease + x * fOneMinusRelease;
    return s;
  }
  float AttackCoefficient() const { return fAttack; }
  float ReleaseCoefficient() const { return fRelease; }

 private:
  float Coefficient(float ms) const;

  float fUpdateRate = 1.0f;
  float fAttackMs = 100.0f;
  float fReleaseMs = 100.0f;
  float fAttack = Coefficient(100.0f);
  float fRelease = Coefficient(100.0f);
  float fOneMinusAttack = 1.0f - fAttack;
  float fOneMinusRelease = 1.0f - fRelease;
};

class Quantizer {
 public:
  struct Entry {
    float threshold;
    int32_t pitchClass;
  };

  Quantizer();
  // a: octaves the 0..1 input spans.
  void SetRange(int32_t a);
  // mask: bit i allows pitch class i (C = 0).
  void SetPitches(int32_t mask);
  // 0 nearest pitch, 1 evenly spaced pitches.
  void SetMode(int32_t mode);
  // u in 0..1 to a note / 120 of an allowed pitch class.
  float Quantize(float u) const;

  const std::vector<Entry>& Table() const { return fTable; }
  float Scale() const { return fScale; }
  float Offset() const { return fOffset; }

 private:
  void RebuildTable();
  void Insert(float threshold, int32_t pitchClass);

  float fScale = 12.0f;
  float fOffset = 60.0f;
  float fBinWidth = 1.0f;
  int32_t fMask = 1;
  int32_t fCount = 1;
  int32_t fMode = 0;
  std::array<uint8_t, 12> fAllowed{};
  std::vector<Entry> fTable;
};

namespace ModulationSource {

// A held value above 1 means "nothing held yet": the next evaluation samples.
constexpr float kNothingHeld = 2.0f;

struct Value {
  float v;
  bool bipolar;
};

Value GetSourceValue(int32_t source, int32_t controller, const ModulationVoice& voice,
                     const ModulationMidi& midi, const ModulatorValues& mods);

float Evaluate(const ModulationSlot& slot, const ModulationVoice& voice, const ModulationMidi& midi,
               const ModulatorValues& mods, const TransformWindow& transform,
               const Quantizer& quantizer, const LagFilter& lag, float& lagState,
               const TempoClock& clock, float& held);

}  // namespace ModulationSource

}  // namespace VEXA_QXR_Lumora

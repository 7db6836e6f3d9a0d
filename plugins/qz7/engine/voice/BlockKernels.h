#pragma once
// The per-sample loops of one voice for one sub-block: the mixers of the three oscillators, their
// ring modulation and the audio input; the filter stages and filter-mix crossfades; the output
// stages that add the voice into the output buffers. Loop variants are chosen outside the sample
// loops, which go four samples at a time with a scalar tail.
#include <cstdint>
#include <limits>

#include "qz7/engine/filters/FilterSection.h"
#include "qz7/engine/voice/LinearRamp.h"

namespace VEXA_QXR_Lumora {

// Entries of the voice's gain and pan groups.
enum MixEntry : int32_t { kMixOsc1 = 0, kMixOsc2, kMixOsc3, kMixRing, kMixInput, kMixEntries };
using MixRamps = RampGroup<kMixEntries>;

// Crossfade law of one signal sent to both sides (0.75 each at p = 0.5).
struct PanGains {
  float left;
  float right;
};
PanGains CrossfadeLaw(float p);
// Balance law of a left and a right signal: 1 on both sides at the centre; the far side falls.
PanGains BalanceLaw(float p);

struct MixerBuffers {
  float* oscLeft[3] = {};             // the left generators; the mixers write into 0 (and 1)
  const float* oscRight[3] = {};      // the right generators, read with stereo detune
  const float* inputLeft = nullptr;   // null: no input term
  const float* inputRight = nullptr;  // null: the input has one channel
};

struct MixerSwitches {
  bool osc[3] = {true, true, true};  // a disabled oscillator's gain counts as 0
  bool input = false;
};

// out = g1·o1 + g2·o2 + g3·o3 + gr·o1·o2 + gx·x into oscLeft[0]; advances the gain group by n.
void MixMono(int32_t n, const MixerBuffers& b, const MixerSwitches& on, MixRamps& gains);
// Left into oscLeft[0], right into oscLeft[1]; advances both groups by n.
void MixStereo(int32_t n, const MixerBuffers& b, const MixerSwitches& on, bool stereoDetune,
               MixRamps& gains, MixRamps& pans);

// The two filters of a voice with their running state per channel and FM depth (0: unmodulated).
struct VoiceFilters {
  FilterSection section[2];
  FilterSectionState state[2][2];  // [filter][channel]
  float fmDepth[2] = {0.0f, 0.0f};
};

// Filter f (0, 1) over channel c's state, in place or from input to output; oscillator 3's left
// buffer modulates while that filter's FM depth is not 0.
void FilterStage(VoiceFilters& v, int32_t f, int32_t c, float* buffer, int32_t n,
                 const float* osc3Left);
void FilterStageTo(VoiceFilters& v, int32_t f, int32_t c, const float* input, float* output,
                   int32_t n, const float* osc3Left);
// Filter f over both channels' states at once (the same result as channel 0, then 1); `input`
// null filters `output` in place.
void FilterStagePair(VoiceFilters& v, int32_t f, const float* const input[2],
                     float* const output[2], int32_t n, const float* osc3Left);

// a := (2m − m²)·a + (1 − m²)·b with a the filter-2 branch; the ramp is read, not advanced.
void FilterMixIntoSecond(int32_t n, float* a, const float* b, const LinearRamp& mix);
// a := (1 − m²)·a + (2m − m²)·b with a the filter-1 branch.
void FilterMixIntoFirst(int32_t n, float* a, const float* b, const LinearRamp& mix);

// What the output stages read of the voice and change in it.
struct VoiceOutputState {
  LinearRamp volume;  // dB
  LinearRamp blend;   // level of the fundamental
  float velocity = 0.5f;
  float velocitySensitivity = 0.0f;
  float fadeLevel = std::numeric_limits<float>::infinity();  // infinite while not fading
};

// Gain of a volume in dB plus the velocity term; never above 1, exactly 0 at −96 dB and below.
float OutputGain(float volumeDb, float velocityDb);
float VelocityTermDb(float velocity, float sensitivity);

// out[c][i] += (d·fund[i] + s[c][i]) × gain × env[i] × fade, then the fade level, the blend and
// the volume ramps move on by n.
void OutputStereo(int32_t n, const float* left, const float* right, const float* fund,
                  const float* env, float* out1, float* out2, VoiceOutputState& v,
                  float fadeDecrement);
void OutputMono(int32_t n, const float* s, const float* fund, const float* env, float* out1,
                VoiceOutputState& v, float fadeDecrement);

}  // namespace VEXA_QXR_Lumora

#pragma once
// The editor's control tables: for each pane, the rows that name a control's property, its
// caption and help tag, its place in the pane's layout and the numbers its control scale is
// built from. Rows of the section panes hold offsets within their section; a pane adds its
// section's bases (Resolve) before it builds the control.
#include <cstdint>
#include <memory>
#include <span>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"
#include "gui/controls/ControlScale.h"

namespace LocalizedStrings {

#define QZ7_ChorusLabels(S) \
  S(kRate, "rate")          \
  S(kDelay, "delay")        \
  S(kDepth, "depth")        \
  S(kMix, "mix")
VEXA_LOCAL_INDEXED_TABLE(kChorusLabels, "Chorus Labels", QZ7_ChorusLabels)
#define QZ7_DelayLabels(S) \
  S(kFeedback, "feedback") \
  S(kResonance, "res")     \
  S(kLeft, "L")            \
  S(kRight, "R")           \
  S(kMix, "mix")           \
  S(kDelay, "delay")       \
  S(kFilterMode, "type")   \
  S(kFilter, "filter")     \
  S(kFreq, "freq")
VEXA_LOCAL_INDEXED_TABLE(kDelayLabels, "Delay Labels", QZ7_DelayLabels)
#define QZ7_DistortionLabels(S) \
  S(kFilterMix, "filter mix")   \
  S(kDistortionLevel, "distortion")
VEXA_LOCAL_INDEXED_TABLE(kDistortionLabels, "Distortion Labels", QZ7_DistortionLabels)
#define QZ7_EnvLabels(S) \
  S(kDelay, "D")         \
  S(kAttack, "A")        \
  S(kDecay, "D")         \
  S(kSustainLevel, "S")  \
  S(kHold, "H")          \
  S(kRelease, "R")
VEXA_LOCAL_INDEXED_TABLE(kEnvLabels, "Envelope Labels", QZ7_EnvLabels)
#define QZ7_EnvFollowerLabels(S) \
  S(kAttack, "attack")           \
  S(kRelease, "release")         \
  S(kTitle, "ENVELOPE FOLLOWER") \
  S(kBus, "input")
VEXA_LOCAL_INDEXED_TABLE(kEnvFollowerLabels, "Envelope Follower Labels", QZ7_EnvFollowerLabels)
#define QZ7_FilterLabels(S)  \
  S(kFilterFreq, "freq")     \
  S(kFilterResonance, "res") \
  S(kFilterKeyFollow, "key") \
  S(kFilterFM, "fm")
VEXA_LOCAL_INDEXED_TABLE(kFilterLabels, "Filter Labels", QZ7_FilterLabels)
#define QZ7_FlangerLabels(S) \
  S(kRate, "rate")           \
  S(kFeedback, "feedback")   \
  S(kDepth, "depth")         \
  S(kMix, "mix")
VEXA_LOCAL_INDEXED_TABLE(kFlangerLabels, "Flanger Labels", QZ7_FlangerLabels)
#define QZ7_LagLabels(S) \
  S(kAttack, "attack")   \
  S(kRelease, "release") \
  S(kLag, "LAG PROCESSOR")
VEXA_LOCAL_INDEXED_TABLE(kLagLabels, "Lag Labels", QZ7_LagLabels)
#define QZ7_LFOLabels(S) \
  S(kRampTime, "ramp")   \
  S(kDelay, "delay")     \
  S(kSymmetry, "sym")    \
  S(kPeriod, "period")   \
  S(kPhase, "phase")
VEXA_LOCAL_INDEXED_TABLE(kLFOLabels, "LFO Labels", QZ7_LFOLabels)
#define QZ7_MasterLabels(S)             \
  S(kVolume, "volume")                  \
  S(kVelocityScale, "vel > volume")     \
  S(kFineTuning, "fine tuning")         \
  S(kCoarseTuning, "transpose")         \
  S(kPortamentoTime, "portamento time") \
  S(kStereoDetuning, "stereo detuning") \
  S(kAnalog, "ANALOG")
VEXA_LOCAL_INDEXED_TABLE(kMasterLabels, "Master Labels", QZ7_MasterLabels)
#define QZ7_MixerLabels(S)               \
  S(kFundamentalGain, "fundamental")     \
  S(kOsc1Osc2RingMod, "ring mod")        \
  S(kBusGain, "audio input")             \
  S(kOsc1Osc2RingModPan, "ring mod pan") \
  S(kBusPan, "input pan")
VEXA_LOCAL_INDEXED_TABLE(kMixerLabels, "Mixer Labels", QZ7_MixerLabels)
#define QZ7_OscLabels(S)               \
  S(kOscWaveNumber, "wavetable index") \
  S(kOscKeyFollow, "key follow")       \
  S(kOscPitch, "pitch")                \
  S(kOscFM, "fm")                      \
  S(kOscSym, "symmetry")               \
  S(kOscGain, "level")                 \
  S(kOscPan, "pan")
VEXA_LOCAL_INDEXED_TABLE(kOscLabels, "Osc Labels", QZ7_OscLabels)
#define QZ7_PhaserLabels(S) \
  S(kRate, "rate")          \
  S(kWidth, "width")        \
  S(kDepth, "depth")        \
  S(kMix, "mix")
VEXA_LOCAL_INDEXED_TABLE(kPhaserLabels, "Phaser Labels", QZ7_PhaserLabels)
#define QZ7_ReverbLabels(S) \
  S(kTime, "time")          \
  S(kFreq, "cut freq")      \
  S(kSpread, "spread")      \
  S(kMix, "mix")
VEXA_LOCAL_INDEXED_TABLE(kReverbLabels, "Reverb Labels", QZ7_ReverbLabels)
#define QZ7_SnHLabels(S) S(kSnHRate, "rate")
VEXA_LOCAL_INDEXED_TABLE(kSnHLabels, "Sample and Hold Labels", QZ7_SnHLabels)

// The short texts; the expanded text of each is looked up under its text and "*Expanded".
VEXA_LOCAL_TABLE(kHelpTags, "Help Tags")
namespace kHelpTags {
VEXA_HELP_TAG(kChorusRate, "Chorus rate")
VEXA_HELP_TAG(kChorusDelay, "Chorus delay time")
VEXA_HELP_TAG(kChorusDepth, "Chorus depth")
VEXA_HELP_TAG(kChorusMix, "Chorus mix")
VEXA_HELP_TAG(kDelayFeedback, "Delay cross feedback")
VEXA_HELP_TAG(kDelayResonance, "Delay feedback filter resonance")
VEXA_HELP_TAG(kDelayLeftFreq, "Delay left feedback filter frequency")
VEXA_HELP_TAG(kDelayRightFreq, "Delay right feedback filter frequency")
VEXA_HELP_TAG(kDelayMix, "Delay mix")
VEXA_HELP_TAG(kDelayLeftDelay, "Left delay time")
VEXA_HELP_TAG(kDelayRightDelay, "Right delay time")
VEXA_HELP_TAG(kDelayLeftMensuralDelay, "Left delay mensural time")
VEXA_HELP_TAG(kDelayRightMensuralDelay, "Right delay mensural time")
VEXA_HELP_TAG(kFilterMix, "Mix parallel filters")
VEXA_HELP_TAG(kDistortionLevel, "Distortion level")
VEXA_HELP_TAG(kDelay, "Envelope delay")
VEXA_HELP_TAG(kAttack, "Envelope attack")
VEXA_HELP_TAG(kDecay, "Envelope decay")
VEXA_HELP_TAG(kSustainLevel, "Envelope sustain level")
VEXA_HELP_TAG(kHold, "Envelope hold")
VEXA_HELP_TAG(kRelease, "Envelope release")
VEXA_HELP_TAG(kFilterFreq, "Filter frequency")
VEXA_HELP_TAG(kFilterResonance, "Filter resonance")
VEXA_HELP_TAG(kFilterKeyFollow, "Filter key-follow")
VEXA_HELP_TAG(kFilterFM, "Filter FM")
VEXA_HELP_TAG(kFlangerRate, "Flanger rate")
VEXA_HELP_TAG(kFlangerFB, "Flanger feedback")
VEXA_HELP_TAG(kFlangerDepth, "Flanger depth")
VEXA_HELP_TAG(kFlangerMix, "Flanger mix")
VEXA_HELP_TAG(kVolume, "Volume")
VEXA_HELP_TAG(kVelocityScale, "Velocity sensitivity")
VEXA_HELP_TAG(kFundamentalGain, "Fundamental")
VEXA_HELP_TAG(kOsc1Osc2RingMod, "Oscillator 1/2 ring-mod")
VEXA_HELP_TAG(kBusGain, "Sidechain input gain")
VEXA_HELP_TAG(kOsc1Osc2RingModPan, "Oscillator 1/2 ring-mod pan")
VEXA_HELP_TAG(kBusPan, "Sidechain input pan")
VEXA_HELP_TAG(kPhaserRate, "Phaser rate")
VEXA_HELP_TAG(kPhaserWidth, "Phaser width")
VEXA_HELP_TAG(kPhaserDepth, "Phaser depth")
VEXA_HELP_TAG(kPhaserMix, "Phaser mix")
VEXA_HELP_TAG(kReverbTime, "Reverberation time")
VEXA_HELP_TAG(kReverbCutFreq, "Damping frequency")
VEXA_HELP_TAG(kReverbSpread, "Stereo spread")
VEXA_HELP_TAG(kReverbMix, "Reverb mix")
VEXA_HELP_TAG(kLFORampTime, "LFO ramp time")
VEXA_HELP_TAG(kLFODelay, "LFO Delay")
VEXA_HELP_TAG(kLFOSym, "LFO waveform symmetry")
VEXA_HELP_TAG(kLFOBeatRate, "LFO period in beats")
VEXA_HELP_TAG(kLFOPhase, "LFO phase")
VEXA_HELP_TAG(kOscWaveNumber, "Oscillator wavetable index")
VEXA_HELP_TAG(kOscKeyFollow, "Oscillator key-follow")
VEXA_HELP_TAG(kOscPitch, "Oscillator pitch")
VEXA_HELP_TAG(kOscFM, "Oscillator FM upper value")
VEXA_HELP_TAG(kOscSym, "Oscillator waveform symmetry")
VEXA_HELP_TAG(kOscGain, "Oscillator gain")
VEXA_HELP_TAG(kOscPan, "Oscillator pan")
VEXA_HELP_TAG(kEnvFollowerAttack, "Envelope Follower Attack Time")
VEXA_HELP_TAG(kEnvFollowerRelease, "Envelope Follower Release Time")
VEXA_HELP_TAG(kLagAttackTime, "Attack time")
VEXA_HELP_TAG(kLagReleaseTime, "Release time")
VEXA_HELP_TAG(kFineTuning, "Fine Tuning")
VEXA_HELP_TAG(kCoarseTuning, "Coarse Tuning")
VEXA_HELP_TAG(kPortamentoTime, "Portamento Time")
VEXA_HELP_TAG(kStereoDetuning, "A noble spirit embiggens the smallest stereo sound.")
VEXA_HELP_TAG(kSnHRate, "Sample and Hold rate")
}  // namespace kHelpTags

}  // namespace LocalizedStrings

namespace qz7 {

// A control of a modulatable property: the base value and, when `valueBase` is not 0, the
// sixteen slots `enabledBase` + j and `valueBase` + j (j = 0..15).
struct ModulatedControlSpec {
  int32_t id;
  const LocalizedStrings::LocalStr* label;
  const LocalizedStrings::HelpTag* helpTag;
  int32_t enabledBase;
  int32_t valueBase;
  double step, fineStep, step2, fineStep2;
  float kneePosition, kneeValue;
};

// A control of a plain property; an integer-valued one edits whole numbers and gets no scale.
struct UnmodulatedControlSpec {
  int32_t id;
  const LocalizedStrings::LocalStr* label;
  const LocalizedStrings::HelpTag* helpTag;
  bool integerValued;
  float step, fineStep, kneePosition, kneeValue;
};

// One row of a pane table: the layout item, the control's own layout set (0: the one the
// pane gives all its controls) and the control's record.
struct ModulatedControlRow {
  int32_t item;
  int32_t layoutSet;
  ModulatedControlSpec spec;
};
struct UnmodulatedControlRow {
  int32_t item;
  int32_t layoutSet;
  UnmodulatedControlSpec spec;
};
// An LFO row: the two values the pane hands to the row's arc slider.
struct ArcControlRow {
  float arc1, arc2;
  ModulatedControlSpec spec;
};

// What a section adds to the offsets of its rows: to the property, to the Enabled block and
// to the Value block.
struct SectionBases {
  int32_t property;
  int32_t enabled;
  int32_t value;
};
SectionBases EffectsSectionBases();
SectionBases OscillatorSectionBases(int32_t n);
SectionBases FilterSectionBases(int32_t n);
SectionBases EnvelopeSectionBases(int32_t n);
SectionBases LFOSectionBases(int32_t n);

ModulatedControlSpec Resolve(const ModulatedControlSpec& spec, const SectionBases& bases);
UnmodulatedControlSpec Resolve(const UnmodulatedControlSpec& spec, int32_t propertyBase);

// The control scale of a row over the parameter's range: linear without a breakpoint,
// otherwise through the breakpoint.
std::unique_ptr<ControlScale> MakeControlScale(const ModulatedControlSpec& spec, double minimum,
                                               double maximum);
std::unique_ptr<ControlScale> MakeControlScale(const UnmodulatedControlSpec& spec, double minimum,
                                               double maximum);

// The pane tables. Section-relative: chorus, delay, flanger, phaser, reverb (effects bases),
// envelope, filter, LFO and oscillator (their instance's bases); the others are absolute.
enum class ControlPane {
  kChorus,
  kDelay,
  kDistortion,
  kEnvelope,
  kFilter,
  kFlanger,
  kMaster,
  kMixer,
  kPhaser,
  kReverb,
  kEnvFollower,
  kLag,
};
std::span<const ModulatedControlRow> GetModulatedRows(ControlPane pane);
std::span<const UnmodulatedControlRow> GetUnmodulatedRows(ControlPane pane);
// The delay times (left, right) and the seven oscillator controls, section-relative.
std::span<const ModulatedControlSpec> GetDelayTimeSpecs();
std::span<const ModulatedControlSpec> GetOscillatorSpecs();
// Ramp time, delay and symmetry of an LFO with their arc values, section-relative.
std::span<const ArcControlRow> GetLFOArcRows();
// Control records without a row: the delay's mensural times (section-relative), the LFO's period
// and phase (section-relative), and the two sample-and-hold rates (absolute).
std::span<const UnmodulatedControlSpec> GetDelayMensuralSpecs();
std::span<const UnmodulatedControlSpec> GetLFOPlainSpecs();
std::span<const UnmodulatedControlSpec> GetSampleAndHoldSpecs();

}  // namespace qz7

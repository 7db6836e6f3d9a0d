#pragma once
// The synthesizer definition's localized tables: property display names, the names of every
// enumerated value, two special values and the words the value formatters put beside numbers.
// Each table is declared once as a list, so value lists, the bundle's "Strings" file and the
// tests all read the same entries. The list order of a value table is its value order.
#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

#define QZ7_AnalogDriftModeValues(S) \
  S(kOff, "Off")                     \
  S(kOn, "Analog")
VEXA_LOCAL_INDEXED_TABLE(kAnalogDriftModeValues, "AnalogDrift Mode Values",
                         QZ7_AnalogDriftModeValues)

#define QZ7_ArpeggiatorDirectionValues(S) \
  S(kUp, "Up")                            \
  S(kDown, "Down")                        \
  S(kUpDown, "Up/Down")                   \
  S(kAsPlayed, "As Played")
VEXA_LOCAL_INDEXED_TABLE(kArpeggiatorDirectionValues, "Arpeggiator Direction Values",
                         QZ7_ArpeggiatorDirectionValues)

#define QZ7_ArpeggiatorEnableValues(S) \
  S(kOff, "Off")                       \
  S(kOn, "On")
VEXA_LOCAL_INDEXED_TABLE(kArpeggiatorEnableValues, "Arpeggiator Enable Values",
                         QZ7_ArpeggiatorEnableValues)

#define QZ7_ArpeggiatorRangeValues(S) \
  S(kNone, "Normal")                  \
  S(kOne, "+1 octaves")               \
  S(kTwo, "+2 octaves")               \
  S(kThree, "+3 octaves")
VEXA_LOCAL_INDEXED_TABLE(kArpeggiatorRangeValues, "Arpeggiator Range Values",
                         QZ7_ArpeggiatorRangeValues)

#define QZ7_BusEnableValues(S) \
  S(kOff, "Off")               \
  S(kOn, "On")
VEXA_LOCAL_INDEXED_TABLE(kBusEnableValues, "Bus Enable Values", QZ7_BusEnableValues)

#define QZ7_DelayFilterModeValues(S) \
  S(kLP, "Lowpass")                  \
  S(kBP, "Bandpass")                 \
  S(kBR, "Notch")                    \
  S(kHP, "Highpass")
VEXA_LOCAL_INDEXED_TABLE(kDelayFilterModeValues, "Delay Filter Mode Values",
                         QZ7_DelayFilterModeValues)

#define QZ7_EnableValues(S) \
  S(kOff, "Off")            \
  S(kOn, "On")
VEXA_LOCAL_INDEXED_TABLE(kEnableValues, "Enable Values", QZ7_EnableValues)

#define QZ7_EnvTrigModeValues(S)      \
  S(kPoly, "Poly")                    \
  S(kPolyRelease, "Poly Release")     \
  S(kMono, "Mono")                    \
  S(kMonoRetrigger, "Mono Retrigger") \
  S(kExternal, "External")            \
  S(kSequenced, "Sequenced")
VEXA_LOCAL_INDEXED_TABLE(kEnvTrigModeValues, "Env Trigger Mode Values", QZ7_EnvTrigModeValues)

#define QZ7_FX1ModeValues(S) \
  S(kChorus, "Chorus")       \
  S(kFlanger, "Flanger")     \
  S(kPhaser, "Phaser")
VEXA_LOCAL_INDEXED_TABLE(kFX1ModeValues, "FX1 Mode Values", QZ7_FX1ModeValues)

#define QZ7_FX2ModeValues(S) \
  S(kDelay, "Delay")         \
  S(kReverb, "Reverb")
VEXA_LOCAL_INDEXED_TABLE(kFX2ModeValues, "FX2 Mode Values", QZ7_FX2ModeValues)

#define QZ7_FXLayoutValues(S)                   \
  S(kFX1_FX2_PatGate, "FX1->FX2->Pattern Gate") \
  S(kFX1_PatGate_FX2, "FX1->Pattern Gate->FX2") \
  S(kFX2_FX1_PatGate, "FX2->FX1->Pattern Gate") \
  S(kFX2_PatGate_FX1, "FX2->Pattern Gate->FX1") \
  S(kPatGate_FX1_FX2, "Pattern Gate->FX1->FX2") \
  S(kPatGate_FX2_FX1, "Pattern Gate->FX2->FX1")
VEXA_LOCAL_INDEXED_TABLE(kFXLayoutValues, "Effects Layout Values", QZ7_FXLayoutValues)

#define QZ7_FilterModeValues(S) \
  S(kLP, "Low Pass")            \
  S(kBP, "Band Pass")           \
  S(kNotch, "Notch")            \
  S(kHP, "High Pass")
VEXA_LOCAL_INDEXED_TABLE(kFilterModeValues, "Filter Mode Values", QZ7_FilterModeValues)

#define QZ7_FilterOrderValues(S) \
  S(k1st, "1st")                 \
  S(k2nd, "2nd")                 \
  S(k3rd, "3rd")                 \
  S(k4th, "4th")
VEXA_LOCAL_INDEXED_TABLE(kFilterOrderValues, "Filter Order Values", QZ7_FilterOrderValues)

#define QZ7_LFOSyncModeValues(S) \
  S(kUnsynced, "Unsynced")       \
  S(kRate, "Rate Synced")        \
  S(kRateAndPhase, "Rate and Phase Synced")
VEXA_LOCAL_INDEXED_TABLE(kLFOSyncModeValues, "LFO Sync Mode Values", QZ7_LFOSyncModeValues)

#define QZ7_LFOWaveValues(S)         \
  S(kSine, "Sine")                   \
  S(kTriangle, "Sawtooth")           \
  S(kRectangle, "Rectangle")         \
  S(kSampleAndHold, "Sample & Hold") \
  S(kSampleAndRamp, "Sample & Ramp") \
  S(kRandomWalk, "Random Walk")
VEXA_LOCAL_INDEXED_TABLE(kLFOWaveValues, "LFO Waveform Values", QZ7_LFOWaveValues)

#define QZ7_LegatoModeValues(S) \
  S(kOff, "Legato Off")         \
  S(kOn, "Legato On")
VEXA_LOCAL_INDEXED_TABLE(kLegatoModeValues, "Legato Mode Values", QZ7_LegatoModeValues)

#define QZ7_MensuralModeValues(S) \
  S(kRealtime, "Realtime")        \
  S(kBeats, "Beats")
VEXA_LOCAL_INDEXED_TABLE(kMensuralModeValues, "Mensural Mode Values", QZ7_MensuralModeValues)

#define QZ7_ModEnabledValues(S) \
  S(kDisabled, "Disabled")      \
  S(kEnabled, "Enabled")
VEXA_LOCAL_INDEXED_TABLE(kModEnabledValues, "Modulation Enable Values", QZ7_ModEnabledValues)

#define QZ7_OscEnableValues(S) \
  S(kOff, "Off")               \
  S(kOn, "On")
VEXA_LOCAL_INDEXED_TABLE(kOscEnableValues, "Osc Enable Values", QZ7_OscEnableValues)

#define QZ7_OscKeyFollowValues(S) \
  S(kOff, "C4")                   \
  S(kOn, "Key-Follow")
VEXA_LOCAL_INDEXED_TABLE(kOscKeyFollowValues, "Oscillator Key-Follow Values",
                         QZ7_OscKeyFollowValues)

#define QZ7_OscWaveValues(S)                \
  S(kSine, "Sine")                          \
  S(kTriangle, "Sawtooth")                  \
  S(kRectangle, "Rectangle")                \
  S(kDigitalSawtooth, "Digital Sawtooth")   \
  S(kDigitalRectangle, "Digital Rectangle") \
  S(kWhiteNoise, "White Noise")             \
  S(kPinkNoise, "Pink Noise")               \
  S(kWaveTable, "Digital Wavetable")        \
  S(kBLWavetable, "Wavetable")
VEXA_LOCAL_INDEXED_TABLE(kOscWaveValues, "Oscillator Waveform Values", QZ7_OscWaveValues)

#define QZ7_PitchBendModeValues(S) \
  S(kNormal, "Normal")             \
  S(kHeldNotes, "Held Notes Only")
VEXA_LOCAL_INDEXED_TABLE(kPitchBendModeValues, "Pitch Bend Mode Values", QZ7_PitchBendModeValues)

#define QZ7_PolyModeValues(S) \
  S(kMono, "Monophonic")      \
  S(kPoly, "Polyphonic")
VEXA_LOCAL_INDEXED_TABLE(kPolyModeValues, "Poly Mode Values", QZ7_PolyModeValues)

#define QZ7_PolyphonyValues(S) \
  S(kMono, "Mono")             \
  S(kPolyphonic, "Poly")
VEXA_LOCAL_INDEXED_TABLE(kPolyphonyValues, "Polyphony Values", QZ7_PolyphonyValues)

#define QZ7_PortamentoModeValues(S)        \
  S(kConstant, "Constant Portamento Time") \
  S(kLinear, "Constant Portamento Time Per Octave")
VEXA_LOCAL_INDEXED_TABLE(kPortamentoModeValues, "Portamento Mode Values", QZ7_PortamentoModeValues)

#define QZ7_PortamentoOnValues(S) \
  S(kOff, "Portamento Off")       \
  S(kOn, "Portamento On")
VEXA_LOCAL_INDEXED_TABLE(kPortamentoOnValues, "Portamento On/Off Values", QZ7_PortamentoOnValues)

#define QZ7_QuantizerModeValues(S) \
  S(kNearest, "Nearest Pitch")     \
  S(kEven, "Evenly Spaced Pitches")
VEXA_LOCAL_INDEXED_TABLE(kQuantizerModeValues, "Quantizer Mode Values", QZ7_QuantizerModeValues)

#define QZ7_SnHSyncModeValues(S) \
  S(kUnsynced, "Unsynced")       \
  S(kRate, "Synced")
VEXA_LOCAL_INDEXED_TABLE(kSnHSyncModeValues, "Sample and Hold Sync Mode Values",
                         QZ7_SnHSyncModeValues)

#define QZ7_StereoModeValues(S) \
  S(kMono, "Mono")              \
  S(kStereo, "Stereo")
VEXA_LOCAL_INDEXED_TABLE(kStereoModeValues, "Stereo Mode Values", QZ7_StereoModeValues)

#define QZ7_SyncValues(S)  \
  S(kUnsynced, "Unsynced") \
  S(kSynced, "Synced")
VEXA_LOCAL_INDEXED_TABLE(kSyncValues, "Sync Values", QZ7_SyncValues)

#define QZ7_UnisonDetuningModeValues(S) \
  S(kNone, "None")                      \
  S(kLin, "Constant Beat Frequency")    \
  S(kLog, "Constant Pitch Ratio")
VEXA_LOCAL_INDEXED_TABLE(kUnisonDetuningModeValues, "Unison Detuning Mode Values",
                         QZ7_UnisonDetuningModeValues)

#define QZ7_FilterLayoutValues(S)      \
  S(kD, "-D-")                         \
  S(kDF, "-D-F-")                      \
  S(kDFF, "-D-F-F-")                   \
  S(kFDF, "-F-D-F-")                   \
  S(kFD, "-F-D-")                      \
  S(kFFD, "-F-F-D-")                   \
  S(kD_FpF, "-D-(F||F)-")              \
  S(kDFpF, "-((D-F)||F)-")             \
  S(kDFpFD, "-((D-F)||(F-D))-")        \
  S(kFDpF, "-((F-D)||F)-")             \
  S(kFDpFD, "-((F-D)||(F-D))-")        \
  S(kFpF_D, "-(F||F)-D-")              \
  S(kStereoDFpDF, "-L-D-F1-/-R-D-F2-") \
  S(kStereoFDpFD, "-L-F1-D-/-R-F2-D-")
VEXA_LOCAL_INDEXED_TABLE(kFilterLayoutValues, "Filter Layout Values", QZ7_FilterLayoutValues)

#define QZ7_ModSourceValues(S)          \
  S(kNone, "None")                      \
  S(kOnVel, "On Velocity")              \
  S(kOffVel, "Off Velocity")            \
  S(kPitch, "Pitch")                    \
  S(kPitchBend, "Pitchbend")            \
  S(kController, "Controller")          \
  S(kPolyAftertouch, "Poly Aftertouch") \
  S(kMonoAftertouch, "Mono Aftertouch") \
  S(kRandom, "Random")                  \
  S(kLFO0, "LFO 1")                     \
  S(kLFO1, "LFO 2")                     \
  S(kLFO2, "LFO 3")                     \
  S(kLFO3, "LFO 4")                     \
  S(kLFO4, "LFO 5")                     \
  S(kLFO5, "LFO 6")                     \
  S(kEnv0, "Env 1")                     \
  S(kEnv1, "Env 2")                     \
  S(kEnv2, "Env 3")                     \
  S(kEnv3, "Env 4")                     \
  S(kRamp0, "Ramp 1")                   \
  S(kRamp1, "Ramp 2")                   \
  S(kRamp2, "Ramp 3")                   \
  S(kRamp3, "Ramp 4")                   \
  S(kRamp4, "Ramp 5")                   \
  S(kRamp5, "Ramp 6")                   \
  S(kRamp6, "Ramp 7")                   \
  S(kRamp7, "Ramp 8")                   \
  S(kPatterSeq, "Pattern Sequencer")    \
  S(kEnvFollower, "Envelope Follower")  \
  S(kInvert, "Invert")                  \
  S(kTransform, "Transform")            \
  S(kQuantizer, "Quantizer")            \
  S(kLag, "Lag")                        \
  S(kSampleAndHold, "Sample And Hold")
VEXA_LOCAL_INDEXED_TABLE(kModSourceValues, "Modulation Source Values", QZ7_ModSourceValues)

#define QZ7_LFOPhaseValues(S)     \
  S(kFreeRunning, "free running") \
  S(kRandom, "random")
VEXA_LOCAL_INDEXED_TABLE(kLFOPhaseValues, "LFO Phase Values", QZ7_LFOPhaseValues)

#define QZ7_DecibleFormats(S) \
  S(kNegInf, "-∞")            \
  S(kdB, "dB")
VEXA_LOCAL_INDEXED_TABLE(kDecibleFormats, "Decibel formatting strings", QZ7_DecibleFormats)

#define QZ7_FreqFormats(S) \
  S(kHz, "Hz")             \
  S(kkHz, "kHz")
VEXA_LOCAL_INDEXED_TABLE(kFreqFormats, "Filter Frequency formatting strings", QZ7_FreqFormats)

#define QZ7_HoldFormats(S)           \
  S(kNoteOff, "until note off")      \
  S(kMSecAfter, "ms after note off") \
  S(kSecAfter, "sec after note off") \
  S(kMSecBefore, "ms after decay")   \
  S(kSecBefore, "sec after decay")   \
  S(kMSecDelta, "ms")                \
  S(kSecDelta, "sec")
VEXA_LOCAL_INDEXED_TABLE(kHoldFormats, "Hold formatting strings", QZ7_HoldFormats)

#define QZ7_MillisecondFormats(S) \
  S(kMSec, "ms")                  \
  S(kSec, "seconds")
VEXA_LOCAL_INDEXED_TABLE(kMillisecondFormats, "Millisecond formatting strings",
                         QZ7_MillisecondFormats)

#define QZ7_PanValues(S) \
  S(kLeft, "Left")       \
  S(kCenter, "Center")   \
  S(kRight, "Right")     \
  S(kLeftUnits, "% L")   \
  S(kRightUnits, "% R")  \
  S(kDeltaUnits, "%")
VEXA_LOCAL_INDEXED_TABLE(kPanValues, "Pan Values", QZ7_PanValues)

#define QZ7_SettingValueFormats(S) \
  S(kDegrees, "°")                 \
  S(kHertz, "Hz")                  \
  S(kMilliseconds, "ms")           \
  S(kOctaves, "octaves")           \
  S(kPercent, "%")                 \
  S(kSemitones, "semitones")
VEXA_LOCAL_INDEXED_TABLE(kSettingValueFormats, "Setting Value Formats", QZ7_SettingValueFormats)

#define QZ7_StandardSettingNames(S)                    \
  S(kPolyphony, "Polyphony")                           \
  S(kUnisonPolyphony, "Unison Polyphony")              \
  S(kUnisonDetuningMode, "Unison Detuning Mode")       \
  S(kLinearUnisonDetuning, "Unison Linear Detuning")   \
  S(kLinearUnisonDetuningFormat, "%.0f")               \
  S(kLinearUnisonDetuningUnits, "Hz")                  \
  S(kLogUnisonDetuning, "Unison Logarithmic Detuning") \
  S(kLogUnisonDetuningFormat, "%.0f")                  \
  S(kLogUnisonDetuningUnits, "cents")                  \
  S(kNoteGateThreshold, "Note Gate Threshold")         \
  S(kNoteGateThresholdFormat, "%.0f dB")               \
  S(kLowerPitchBendRange, "Lower Pitch Bend Range")    \
  S(kUpperPitchBendRange, "Upper Pitch Bend Range")    \
  S(kPitchBendRangeFormat, "%.0f cents")               \
  S(kPolyMode, "Polyphonic Mode")                      \
  S(kLegatoMode, "Legato Mode")                        \
  S(kPortamentoOn, "Portamento On/Off")                \
  S(kPortamentoMode, "Portamento Mode")                \
  S(kPortamentoTime, "Portamento Time")                \
  S(kPercentFormat, "%.0f")                            \
  S(kVoiceMultiplier, "Voice Multiplier")              \
  S(kArpeggiatorEnable, "Arpeggiator Enable")          \
  S(kArpeggiatorPattern, "Arpeggiator Pattern")        \
  S(kArpeggiatorLength, "Arpeggiator Pattern Length")  \
  S(kArpeggiatorSpeed, "Arpeggiator Speed")            \
  S(kArpeggiatorSwing, "Arpeggiator Swing")            \
  S(kArpeggiatorDuration, "Arpeggiator Duration")      \
  S(kArpeggiatorRange, "Arpeggiator Range")            \
  S(kArpeggiatorDirection, "Arpeggiator Direction")    \
  S(kArpeggiatorHold, "Arpeggiator Hold")
VEXA_LOCAL_INDEXED_TABLE(kStandardSettingNames, "Standard Settings", QZ7_StandardSettingNames)

#define QZ7_RegisteredParameterNames(S)            \
  S(kCoarseChannelTuning, "Coarse Channel Tuning") \
  S(kCoarseChannelTuningFormat, "%.0f semitones")  \
  S(kFineChannelTuning, "Fine Channel Tuning")     \
  S(kFineChannelTuningFormat, "%.0f cents")
VEXA_LOCAL_INDEXED_TABLE(kRegisteredParameterNames, "Registered Parameters",
                         QZ7_RegisteredParameterNames)

#define QZ7_SettingNames(S)                                \
  S(kAttack, "Env # Attack")                               \
  S(kBusEnable, "Audio Input Enable")                      \
  S(kBusGain, "Audio Input Gain")                          \
  S(kBusPan, "Audio Input Pan")                            \
  S(kChorusDelay, "Chorus Delay")                          \
  S(kChorusDepth, "Chorus Depth")                          \
  S(kChorusMix, "Chorus Mix")                              \
  S(kChorusRate, "Chorus Rate")                            \
  S(kDecay, "Env # Decay")                                 \
  S(kDelayFeedback, "Delay Feedback")                      \
  S(kDelayFilterMode, "Delay Filter Mode")                 \
  S(kDelayLeftDelay, "Delay Left Delay Time")              \
  S(kDelayLeftFreq, "Delay Left Freq")                     \
  S(kDelayLeftMensuralDelay, "Delay Left Mensural Time")   \
  S(kDelayMensuralMode, "Delay Mensural Mode")             \
  S(kDelayMix, "Delay Mix")                                \
  S(kDelayResonance, "Delay Resonance")                    \
  S(kDelayRightDelay, "Delay Right Delay Time")            \
  S(kDelayRightFreq, "Delay Right Freq")                   \
  S(kDelayRightMensuralDelay, "Delay Right Mensural Time") \
  S(kDistortionLevel, "Distortion Level")                  \
  S(kEnvDelay, "Env # Delay")                              \
  S(kEnvFollowerAttack, "Envelope Follower Attack")        \
  S(kEnvFollowerRelease, "Envelope Follower Release")      \
  S(kFX1Enable, "Effect 1 Enable")                         \
  S(kFX1Mode, "Effect 1 Mode")                             \
  S(kFX2Enable, "Effect 2 Enable")                         \
  S(kFX2Mode, "Effect 2 Mode")                             \
  S(kFXLayout, "Effects Layout")                           \
  S(kFilterFM, "Filter # FM")                              \
  S(kFilterFreq, "Filter # Freq")                          \
  S(kFilterKeyFollow, "Filter # Key-Follow")               \
  S(kFilterLayout, "Filter Layout")                        \
  S(kFilterMix, "Filter Mix")                              \
  S(kFilterMode, "Filter # Mode")                          \
  S(kFilterOrder, "Filter # Order")                        \
  S(kFilterResonance, "Filter # Resonance")                \
  S(kFlangerDepth, "Flanger Depth")                        \
  S(kFlangerFeedback, "Flanger Feedback")                  \
  S(kFlangerMix, "Flanger Mix")                            \
  S(kFlangerRate, "Flanger Rate")                          \
  S(kFundamentalGain, "Fundamental Blend")                 \
  S(kHold, "Env # Hold")                                   \
  S(kLFODelay, "LFO # Delay")                              \
  S(kLFOMensuralPeriod, "LFO # Mensural Period")           \
  S(kLFOMono, "LFO # Mono")                                \
  S(kLFOPhase, "LFO # Start Phase")                        \
  S(kLFORampTime, "LFO # Ramp Time")                       \
  S(kLFORate, "LFO # Rate")                                \
  S(kLFOSym, "LFO # Symmetry")                             \
  S(kLFOSyncMode, "LFO # Sync Mode")                       \
  S(kLFOWaveform, "LFO # Waveform")                        \
  S(kLagAttackTime, "Lag Attack Time")                     \
  S(kLagReleaseTime, "Lag Release Time")                   \
  S(kModShaper, "Mod # Shaper")                            \
  S(kModSource, "Mod # Source")                            \
  S(kOsc1Osc2RingMod, "Ring Modulation")                   \
  S(kOsc1Osc2RingModPan, "Ring Modulation Pan")            \
  S(kOsc2Sync, "Osc 2 Sync")                               \
  S(kOscAnalogDriftMode, "Osc Analog Drift Mode")          \
  S(kOscEnable, "Osc # Enable")                            \
  S(kOscFM, "Osc # FM")                                    \
  S(kOscGain, "Osc # Gain")                                \
  S(kOscKeyFollow, "Osc # Key-Follow")                     \
  S(kOscPan, "Osc # Pan")                                  \
  S(kOscPitch, "Osc # Pitch Offset")                       \
  S(kOscSym, "Osc # Symmetry")                             \
  S(kOscWaveNumber, "Osc # Wavetable Index")               \
  S(kOscWaveform, "Osc # Waveform")                        \
  S(kOscWavetable, "Osc # Wavetable")                      \
  S(kPatternGateAttack, "Pattern Gate Attack")             \
  S(kPatternGateDecay, "Pattern Gate Decay")               \
  S(kPatternGateDepth, "Pattern Gate Depth")               \
  S(kPatternGateEnable, "Pattern Gate Enable")             \
  S(kPatternGateLength, "Pattern Gate Length")             \
  S(kPatternGatePattern, "Pattern Gate Pattern")           \
  S(kPatternGateSpeed, "Pattern Gate Speed")               \
  S(kPatternGateSustain, "Pattern Gate Sustain")           \
  S(kPatternGateSwing, "Pattern Gate Swing")               \
  S(kPatternSeqLength, "Pattern Seq Length")               \
  S(kPatternSeqSpeed, "Pattern Seq Speed")                 \
  S(kPatternSeqStepLevel, "Pattern Seq Step # Level")      \
  S(kPatternSeqSwing, "Pattern Seq Swing")                 \
  S(kPhaserDepth, "Phaser Depth")                          \
  S(kPhaserMix, "Phaser Mix")                              \
  S(kPhaserRate, "Phaser Rate")                            \
  S(kPhaserWidth, "Phaser Width")                          \
  S(kPitchBendMode, "Pitch Bend Mode")                     \
  S(kQuantizerMode, "Quantizer Mode")                      \
  S(kQuantizerPitches, "Quantizer Pitches")                \
  S(kQuantizerRange, "Quantizer Range")                    \
  S(kRamp, "Ramp #")                                       \
  S(kRelease, "Env # Release")                             \
  S(kReverbCutFreq, "Reverb Cut Freq")                     \
  S(kReverbMix, "Reverb Mix")                              \
  S(kReverbSpread, "Reverb Spread")                        \
  S(kReverbTime, "Reverb Time")                            \
  S(kShaperControllerNumber, "Mod # Shaper Controller")    \
  S(kSnHMensuralPeriod, "Sample and Hold Mensural rate")   \
  S(kSnHRate, "Sample and Hold Rate")                      \
  S(kSnHSyncMode, "Sample and Hold Sync")                  \
  S(kSourceControllerNumber, "Mod # Source Controller")    \
  S(kStereoDetuning, "Stereo Detuning")                    \
  S(kStereoMode, "Stereo Mode")                            \
  S(kSustainLevel, "Env # Sustain Level")                  \
  S(kTransform1, "Transform 1")                            \
  S(kTransform2, "Transform 2")                            \
  S(kTriggerMode, "Env # Trigger Mode")                    \
  S(kTriggerSeqDuration, "Trigger Seq Duration")           \
  S(kTriggerSeqLength, "Trigger Seq Length")               \
  S(kTriggerSeqPattern, "Trigger Seq Pattern")             \
  S(kTriggerSeqSpeed, "Trigger Seq Speed")                 \
  S(kTriggerSeqSwing, "Trigger Seq Swing")                 \
  S(kVelocityScale, "Velocity Sensitivity")                \
  S(kVolume, "Volume")
VEXA_LOCAL_INDEXED_TABLE(kSettingNames, "Setting Names", QZ7_SettingNames)

}  // namespace LocalizedStrings

namespace VEXA_QXR_Lumora {

// One table as the "Strings" file and the tests list it.
struct StringTableRef {
  const char* title;
  const LocalizedStrings::LocalStrEntry* entries;
  int32_t count;
};

// The 43 tables above, in declaration order.
const StringTableRef* GetDefinitionStringTables(int32_t& count);

}  // namespace VEXA_QXR_Lumora

#include "qz7/editor/ControlTables.h"

#include "qz7/model/PropertyID.h"
#include "qz7/parameters/ControlScales.h"

namespace qz7 {

namespace {

namespace L = LocalizedStrings;

// The tables write their steps as single-precision literals: 0.01 is held as 0.0099999998.
template <class Label, class Tag>
ModulatedControlSpec ModAbs(int32_t id, int32_t enabled, int32_t value, float step, float fine,
                            float kneePosition = 0, float kneeValue = 0) {
  return {id,   &Label::Get(), &Tag::Get(), enabled,      value,    step,
          fine, step,          fine,        kneePosition, kneeValue};
}
template <class Label, class Tag>
ModulatedControlSpec Mod(int32_t id, int32_t offset, float step, float fine, float kneePosition = 0,
                         float kneeValue = 0) {
  return ModAbs<Label, Tag>(id, offset, offset, step, fine, kneePosition, kneeValue);
}
template <class Label, class Tag>
UnmodulatedControlSpec Plain(int32_t id, bool integer, float step, float fine) {
  return {id, &Label::Get(), &Tag::Get(), integer, step, fine, 0, 0};
}

#define LB(table, key) L::table::key::Str
#define HT(key) L::kHelpTags::key::Tag

const ModulatedControlRow* ChorusRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {100, 0, Mod<LB(kChorusLabels, kRate), HT(kChorusRate)>(1, 0, 0.01f, 0.01f)},
      {101, 0, Mod<LB(kChorusLabels, kDelay), HT(kChorusDelay)>(2, 16, 0.1f, 0.1f)},
      {102, 0, Mod<LB(kChorusLabels, kDepth), HT(kChorusDepth)>(3, 32, 0.01f, 0.01f)},
      {103, 0, Mod<LB(kChorusLabels, kMix), HT(kChorusMix)>(4, 48, 0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* DelayRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {102, 0, Mod<LB(kDelayLabels, kFeedback), HT(kDelayFeedback)>(8, 96, 0.01f, 0.01f)},
      {103, 0, Mod<LB(kDelayLabels, kResonance), HT(kDelayResonance)>(10, 112, 0.01f, 0.01f)},
      {104, 0, Mod<LB(kDelayLabels, kLeft), HT(kDelayLeftFreq)>(11, 128, 0.01f, 0.01f)},
      {105, 0, Mod<LB(kDelayLabels, kRight), HT(kDelayRightFreq)>(12, 144, 0.01f, 0.01f)},
      {106, 0, Mod<LB(kDelayLabels, kMix), HT(kDelayMix)>(13, 160, 0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* DistortionRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {101, 0,
       ModAbs<LB(kDistortionLabels, kFilterMix), HT(kFilterMix)>(1114, 4128, 12128, 0.01f, 0.01f)},
      {100, 0,
       ModAbs<LB(kDistortionLabels, kDistortionLevel), HT(kDistortionLevel)>(1113, 4112, 12112,
                                                                             0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* EnvelopeRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {101, 0, Mod<LB(kEnvLabels, kDelay), HT(kDelay)>(1, 0, 10, 0.1f, 0.5f, 500)},
      {102, 0, Mod<LB(kEnvLabels, kAttack), HT(kAttack)>(2, 16, 10, 0.1f, 0.5f, 500)},
      {103, 0, Mod<LB(kEnvLabels, kDecay), HT(kDecay)>(3, 32, 10, 0.1f, 0.5f, 500)},
      {104, 0, Mod<LB(kEnvLabels, kSustainLevel), HT(kSustainLevel)>(4, 48, 0.01f, 0.01f)},
      {105, 0, Mod<LB(kEnvLabels, kHold), HT(kHold)>(5, 64, 10, 0.1f, 0.75f, 500)},
      {106, 0, Mod<LB(kEnvLabels, kRelease), HT(kRelease)>(6, 80, 10, 0.1f, 0.5f, 500)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* FilterRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {101, 1014, Mod<LB(kFilterLabels, kFilterFreq), HT(kFilterFreq)>(3, 16, 100, 1, 0.75f, 2400)},
      {102, 1014,
       Mod<LB(kFilterLabels, kFilterResonance), HT(kFilterResonance)>(4, 32, 0.01f, 0.01f)},
      {103, 1014,
       Mod<LB(kFilterLabels, kFilterKeyFollow), HT(kFilterKeyFollow)>(2, 0, 0.01f, 0.01f)},
      {104, 1014, Mod<LB(kFilterLabels, kFilterFM), HT(kFilterFM)>(5, 48, 0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* FlangerRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {100, 0, Mod<LB(kFlangerLabels, kRate), HT(kFlangerRate)>(19, 176, 0.01f, 0.01f)},
      {101, 0, Mod<LB(kFlangerLabels, kFeedback), HT(kFlangerFB)>(21, 208, 0.01f, 0.01f)},
      {102, 0, Mod<LB(kFlangerLabels, kDepth), HT(kFlangerDepth)>(20, 192, 0.01f, 0.01f)},
      {103, 0, Mod<LB(kFlangerLabels, kMix), HT(kFlangerMix)>(22, 224, 0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* MasterRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {101, 1009, ModAbs<LB(kMasterLabels, kVolume), HT(kVolume)>(1107, 4048, 12048, 1, 1)},
      {105, 1026,
       ModAbs<LB(kMasterLabels, kVelocityScale), HT(kVelocityScale)>(1111, 4096, 12096, 0.01f,
                                                                     0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* MixerRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {200, 0,
       ModAbs<LB(kMixerLabels, kFundamentalGain), HT(kFundamentalGain)>(1106, 4032, 12032, 0.01f,
                                                                        0.01f)},
      {201, 0,
       ModAbs<LB(kMixerLabels, kOsc1Osc2RingMod), HT(kOsc1Osc2RingMod)>(1104, 4000, 12000, 0.01f,
                                                                        0.01f)},
      {202, 0, ModAbs<LB(kMixerLabels, kBusGain), HT(kBusGain)>(1108, 4064, 12064, 0.01f, 0.01f)},
      {203, 1010,
       ModAbs<LB(kMixerLabels, kOsc1Osc2RingModPan), HT(kOsc1Osc2RingModPan)>(1105, 4016, 12016,
                                                                              0.01f, 0.01f)},
      {204, 1026, ModAbs<LB(kMixerLabels, kBusPan), HT(kBusPan)>(1110, 4080, 12080, 0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* PhaserRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {100, 0, Mod<LB(kPhaserLabels, kRate), HT(kPhaserRate)>(23, 240, 0.01f, 0.01f)},
      {101, 0, Mod<LB(kPhaserLabels, kWidth), HT(kPhaserWidth)>(25, 272, 0.01f, 0.01f)},
      {102, 0, Mod<LB(kPhaserLabels, kDepth), HT(kPhaserDepth)>(24, 256, 0.01f, 0.01f)},
      {103, 0, Mod<LB(kPhaserLabels, kMix), HT(kPhaserMix)>(26, 288, 0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const ModulatedControlRow* ReverbRows(size_t& n) {
  static const ModulatedControlRow rows[] = {
      {101, 0, Mod<LB(kReverbLabels, kTime), HT(kReverbTime)>(37, 320, 100, 1)},
      {102, 0, Mod<LB(kReverbLabels, kFreq), HT(kReverbCutFreq)>(36, 304, 0.01f, 0.01f)},
      {103, 0, Mod<LB(kReverbLabels, kSpread), HT(kReverbSpread)>(38, 336, 1, 1)},
      {104, 0, Mod<LB(kReverbLabels, kMix), HT(kReverbMix)>(39, 352, 0.01f, 0.01f)},
  };
  n = std::size(rows);
  return rows;
}

const UnmodulatedControlRow* EnvFollowerRows(size_t& n) {
  static const UnmodulatedControlRow rows[] = {
      {100, 0, Plain<LB(kEnvFollowerLabels, kAttack), HT(kEnvFollowerAttack)>(1145, false, 1, 1)},
      {101, 0, Plain<LB(kEnvFollowerLabels, kRelease), HT(kEnvFollowerRelease)>(1146, false, 1, 1)},
  };
  n = std::size(rows);
  return rows;
}

const UnmodulatedControlRow* LagRows(size_t& n) {
  static const UnmodulatedControlRow rows[] = {
      {101, 0, Plain<LB(kLagLabels, kAttack), HT(kLagAttackTime)>(1121, false, 1, 0.1f)},
      {102, 0, Plain<LB(kLagLabels, kRelease), HT(kLagReleaseTime)>(1122, false, 1, 0.1f)},
  };
  n = std::size(rows);
  return rows;
}

const UnmodulatedControlRow* MasterPlainRows(size_t& n) {
  static const UnmodulatedControlRow rows[] = {
      {102, 1009, Plain<LB(kMasterLabels, kFineTuning), HT(kFineTuning)>(0x40000001, false, 1, 1)},
      {106, 1026,
       Plain<LB(kMasterLabels, kCoarseTuning), HT(kCoarseTuning)>(0x40000002, false, 1, 1)},
      {103, 1009,
       Plain<LB(kMasterLabels, kPortamentoTime), HT(kPortamentoTime)>(13, false, 0.01f, 0.01f)},
      {107, 1009,
       Plain<LB(kMasterLabels, kStereoDetuning), HT(kStereoDetuning)>(1101, false, 1, 1)},
  };
  n = std::size(rows);
  return rows;
}

template <class Row>
std::span<const Row> Span(const Row* (*table)(size_t&)) {
  size_t n = 0;
  const Row* rows = table(n);
  return {rows, n};
}

}  // namespace

SectionBases EffectsSectionBases() {
  return {EffectsSectionID, EffectsSubIDBase1, EffectsSubIDBase2};
}
SectionBases OscillatorSectionBases(int32_t n) {
  return {OscillatorParamIDBase(n), OscillatorSubIDBase1(n), OscillatorSubIDBase2(n)};
}
SectionBases FilterSectionBases(int32_t n) {
  return {FilterParamIDBase(n), FilterSubIDBase1(n), FilterSubIDBase2(n)};
}
SectionBases EnvelopeSectionBases(int32_t n) {
  return {EnvelopeParamIDBase(n), EnvelopeSubIDBase1(n), EnvelopeSubIDBase2(n)};
}
SectionBases LFOSectionBases(int32_t n) {
  return {LFOParamIDBase(n), LFOSubIDBase1(n), LFOSubIDBase2(n)};
}

ModulatedControlSpec Resolve(const ModulatedControlSpec& spec, const SectionBases& bases) {
  ModulatedControlSpec out = spec;
  out.id += bases.property;
  out.enabledBase += bases.enabled;
  out.valueBase += bases.value;
  return out;
}

UnmodulatedControlSpec Resolve(const UnmodulatedControlSpec& spec, int32_t propertyBase) {
  UnmodulatedControlSpec out = spec;
  out.id += propertyBase;
  return out;
}

std::unique_ptr<ControlScale> MakeControlScale(const ModulatedControlSpec& spec, double minimum,
                                               double maximum) {
  return CreateControlScale(minimum, maximum, spec.kneePosition, spec.kneeValue, spec.step,
                            spec.fineStep, spec.step2, spec.fineStep2);
}

std::unique_ptr<ControlScale> MakeControlScale(const UnmodulatedControlSpec& spec, double minimum,
                                               double maximum) {
  return CreateControlScale(minimum, maximum, spec.kneePosition, spec.kneeValue, spec.step,
                            spec.fineStep, spec.step, spec.fineStep);
}

std::span<const ModulatedControlRow> GetModulatedRows(ControlPane pane) {
  switch (pane) {
    case ControlPane::kChorus: return Span(ChorusRows);
    case ControlPane::kDelay: return Span(DelayRows);
    case ControlPane::kDistortion: return Span(DistortionRows);
    case ControlPane::kEnvelope: return Span(EnvelopeRows);
    case ControlPane::kFilter: return Span(FilterRows);
    case ControlPane::kFlanger: return Span(FlangerRows);
    case ControlPane::kMaster: return Span(MasterRows);
    case ControlPane::kMixer: return Span(MixerRows);
    case ControlPane::kPhaser: return Span(PhaserRows);
    case ControlPane::kReverb: return Span(ReverbRows);
    default: return {};
  }
}

std::span<const UnmodulatedControlRow> GetUnmodulatedRows(ControlPane pane) {
  switch (pane) {
    case ControlPane::kEnvFollower: return Span(EnvFollowerRows);
    case ControlPane::kLag: return Span(LagRows);
    case ControlPane::kMaster: return Span(MasterPlainRows);
    default: return {};
  }
}

std::span<const ModulatedControlSpec> GetDelayTimeSpecs() {
  static const ModulatedControlSpec specs[] = {
      Mod<LB(kDelayLabels, kLeft), HT(kDelayLeftDelay)>(6, 64, 10, 0.1f),
      Mod<LB(kDelayLabels, kRight), HT(kDelayRightDelay)>(7, 80, 10, 0.1f),
  };
  return specs;
}

std::span<const ModulatedControlSpec> GetOscillatorSpecs() {
  static const ModulatedControlSpec specs[] = {
      Mod<LB(kOscLabels, kOscWaveNumber), HT(kOscWaveNumber)>(1, 0, 0.001f, 0.001f),
      Mod<LB(kOscLabels, kOscKeyFollow), HT(kOscKeyFollow)>(2, 16, 0.01f, 0.01f),
      Mod<LB(kOscLabels, kOscPitch), HT(kOscPitch)>(3, 32, 100, 1),
      Mod<LB(kOscLabels, kOscFM), HT(kOscFM)>(4, 48, 0.01f, 0.01f),
      Mod<LB(kOscLabels, kOscSym), HT(kOscSym)>(5, 64, 0.01f, 0.01f),
      Mod<LB(kOscLabels, kOscGain), HT(kOscGain)>(6, 80, 0.01f, 0.01f),
      Mod<LB(kOscLabels, kOscPan), HT(kOscPan)>(7, 96, 0.01f, 0.01f),
  };
  return specs;
}

std::span<const ArcControlRow> GetLFOArcRows() {
  static const ArcControlRow rows[] = {
      {156, -60, Mod<LB(kLFOLabels, kRampTime), HT(kLFORampTime)>(8, 48, 10, 1, 0.5f, 500)},
      {168, 60, Mod<LB(kLFOLabels, kDelay), HT(kLFODelay)>(7, 32, 10, 1, 0.5f, 500)},
      {311, 60, Mod<LB(kLFOLabels, kSymmetry), HT(kLFOSym)>(3, 0, 0.01f, 0.01f)},
  };
  return rows;
}

std::span<const UnmodulatedControlSpec> GetDelayMensuralSpecs() {
  static const UnmodulatedControlSpec specs[] = {
      Plain<LB(kDelayLabels, kLeft), HT(kDelayLeftMensuralDelay)>(14, true, 0.1f, 0.1f),
      Plain<LB(kDelayLabels, kRight), HT(kDelayRightMensuralDelay)>(15, true, 0.1f, 0.1f),
  };
  return specs;
}

std::span<const UnmodulatedControlSpec> GetLFOPlainSpecs() {
  static const UnmodulatedControlSpec specs[] = {
      Plain<LB(kLFOLabels, kPeriod), HT(kLFOBeatRate)>(2, true, 1, 1),
      Plain<LB(kLFOLabels, kPhase), HT(kLFOPhase)>(4, true, 1, 1),
  };
  return specs;
}

std::span<const UnmodulatedControlSpec> GetSampleAndHoldSpecs() {
  static const UnmodulatedControlSpec specs[] = {
      Plain<LB(kSnHLabels, kSnHRate), HT(kSnHRate)>(1119, true, 1, 1),
      Plain<LB(kSnHLabels, kSnHRate), HT(kSnHRate)>(1118, false, 0.1f, 0.001f),
  };
  return specs;
}

}  // namespace qz7

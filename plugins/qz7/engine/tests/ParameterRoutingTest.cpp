// The voice processor's parameter routing and modulation matrix against the synth definition:
// every property the definition declares must reach the destination, slot or setting it names.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SynthDefFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/engine/voice/ParameterRouting.h"
#include "qz7/engine/voice/VoiceTargets.h"
#include "qz7/model/ControllerNames.h"

using namespace VEXA_QXR_Lumora;
using namespace VEXA_QXR_Lumora::AnalogSynth;

namespace {

const std::vector<ModulationSlotRecord>& Slots() {
  deftest::SynthDef();
  return GetModulationSlotTable();
}

struct Recorder : ParameterRouter::WavetableUse {
  std::vector<std::string> calls;
  void RequestLoad(int32_t w) override { calls.push_back("load " + std::to_string(w)); }
  void ReleaseUse(int32_t w) override { calls.push_back("release " + std::to_string(w)); }
};

}  // namespace

TEST(ModulationMatrix, DestinationsAndSlotsMatchTheDefinition) {
  std::set<int32_t> covered;
  for (const ModulationSlotRecord& r : Slots()) {
    const int32_t d = PropertyDestination(r.property);
    SCOPED_TRACE(r.property);
    ASSERT_GE(d, 0);
    EXPECT_EQ(DestinationProperty(d), r.property);
    covered.insert(d);
    for (int32_t j = 0; j < kModulators; ++j) {
      SlotAddress e, v;
      ASSERT_TRUE(DecodeSlotProperty(r.enabledBase + j, e));
      ASSERT_TRUE(DecodeSlotProperty(r.valueBase + j, v));
      EXPECT_EQ(e.destination, d);
      EXPECT_EQ(v.destination, d);
      EXPECT_EQ(e.slot, j);
      EXPECT_EQ(v.slot, j);
      EXPECT_FALSE(e.isValue);
      EXPECT_TRUE(v.isValue);
    }
  }
  // Every destination but the two key-follow switches is a modulatable property.
  EXPECT_EQ(covered.size(), size_t{kDestinations - 2});
  EXPECT_FALSE(covered.count(1) || covered.count(8));
  // The switches' slot ids decode to nothing; so do ids outside the blocks and gaps between.
  SlotAddress a;
  for (int32_t id : {3016, 3351, 11016, 1999, 2999, 3960, 4144, 18300, 5600})
    EXPECT_EQ(DecodeSlotProperty(id, a), id == 5600) << id;
  EXPECT_EQ(PropertyDestination(1100), -1);
  EXPECT_EQ(PropertyDestination(1109), -1);
}

TEST(ModulationMatrix, ClampsAreTheDefinitionsRanges) {
  for (const ModulationSlotRecord& r : Slots()) {
    const int32_t d = PropertyDestination(r.property);
    const ScalarPropertyInfo* info = deftest::SynthDef().GetScalarPropertyInfo(r.property);
    ASSERT_NE(info, nullptr);
    auto clamp = [d](float v) {
      return d < kVoiceDestinations ? ClampVoiceDestination(d, v) : ClampEffectDestination(d, v);
    };
    const bool hold = d >= 38 && d < 62 && (d - 38) % 6 == 4;
    const float scale = d == 107 ? 0.01f : 1.0f;  // reverb spread reaches the reverb as 0..1
    SCOPED_TRACE(r.property);
    if (!hold) {
      EXPECT_FLOAT_EQ(clamp(info->GetMin() - 1e6f), info->GetMin() * scale);
    }
    EXPECT_FLOAT_EQ(clamp(info->GetMax() + 1e6f), info->GetMax() * scale);
    EXPECT_FLOAT_EQ(clamp(std::nanf("")), hold ? -1.1920929e-7f : info->GetMin() * scale);
  }
  struct Case {
    int32_t destination;
    float in, out;
  };
  const Case cases[] = {
      {42, -1.0f, -19999.0f},
      {42, -20000.0f, -1.1920929e-7f},
      {42, 0.0f, 0.0f},
      {42, 10.0f, 10.0f},
      {60, -30000.0f, -1.1920929e-7f},
      {60, -19999.0f, -1.0f},
      {2, -7000.0f, -6000.0f},
      {9, -7000.0f, -6000.0f},
      {16, -7000.0f, -7000.0f},
      {16, -20000.0f, -19200.0f},
      {24, 3.0f, 0.0f},
      {15, -3.0f, -2.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ClampVoiceDestination(c.destination, c.in), c.out) << c.destination;
}

TEST(ModulationMatrix, SlotsCountOnceAndEvaluate) {
  (void)Slots();
  ModulationMatrix m;
  const int32_t e = FindModulationSlots(1107)->enabledBase;  // volume, destination 24
  const int32_t v = FindModulationSlots(1107)->valueBase;
  std::array<float, kModulators> mods{};
  mods[2] = 0.5f;
  mods[5] = -1.0f;
  for (int32_t id : {1107, 1109, 1002, 999, 1940})
    EXPECT_EQ(std::bit_cast<uint32_t>(m.GetModulatedValue(id, mods)), 0xFFC00000u) << id;
  m.SetBase(24, -6.0f);
  ASSERT_TRUE(m.OnSlotProperty(e + 2, 1.0f));
  ASSERT_TRUE(m.OnSlotProperty(e + 2, 1.0f));
  ASSERT_TRUE(m.OnSlotProperty(e + 5, 0.3f));
  ASSERT_TRUE(m.OnSlotProperty(v + 2, 4.0f));
  ASSERT_TRUE(m.OnSlotProperty(v + 5, 2.0f));
  ASSERT_TRUE(m.OnSlotProperty(v + 7, 9.0f));  // an amount without its switch counts for nothing
  EXPECT_EQ(m.Info(24).enabledCount, 2);
  EXPECT_EQ(m.UsageCount(2), 1);
  EXPECT_TRUE(m.IsModulatorUsed(5));
  EXPECT_FALSE(m.IsModulatorUsed(7));
  EXPECT_FLOAT_EQ(m.GetModulatedValue(1107, mods), -6.0f + 0.5f * 4.0f - 1.0f * 2.0f);
  std::vector<int32_t> list = {99};
  ASSERT_TRUE(m.OnSlotProperty(FindModulationSlots(1003)->enabledBase + 2, 1.0f));
  m.ListModulatedProperties(2, list);
  EXPECT_EQ(list, (std::vector<int32_t>{1003, 1107}));
  EXPECT_TRUE(m.CheckInvariants());
  m.ClearChanged();
  ASSERT_TRUE(m.OnSlotProperty(e + 2, 0.0f));
  ASSERT_TRUE(m.OnSlotProperty(e + 5, 0.0f));
  EXPECT_TRUE(m.Info(24).changed);
  EXPECT_FLOAT_EQ(m.Info(24).Evaluate(mods), -6.0f);
  EXPECT_TRUE(std::isnan(m.GetModulatedValue(1107, mods)));
  EXPECT_FALSE(m.IsModulatorUsed(5));
  EXPECT_EQ(m.UsageCount(2), 1);
  EXPECT_TRUE(m.CheckInvariants());
}

TEST(ParameterRouting, EveryBaseParameterReachesItsDestination) {
  // Each property of the definition in 1000..1999, one at a time: a modulatable one sets exactly
  // its destination's base; no other one touches any destination.
  const SoundDef& def = deftest::SynthDef();
  const TempoInfo tempo{};
  int32_t routed = 0;
  for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
    const int32_t id = def.GetScalarPropertyInfoByIndex(i)->GetID();
    if (id < 1000 || id > 1999) continue;
    ParameterRouter r;
    r.Matrix().ClearChanged();
    r.OnPropertyChanged(id, 0.375f, 0.0f, tempo);
    const int32_t expected = FindModulationSlots(id) != nullptr ? PropertyDestination(id) : -1;
    for (int32_t d = 0; d < kDestinations; ++d) {
      EXPECT_EQ(r.Matrix().Info(d).changed, d == expected) << id << " " << d;
      if (d == expected) {
        EXPECT_EQ(r.Matrix().Info(d).base, 0.375f) << id;
      }
    }
    routed += expected >= 0 ? 1 : 0;
  }
  EXPECT_EQ(routed, kDestinations - 2);
}

TEST(ParameterRouting, DecodesSectionIndexAndOffset) {
  struct Case {
    int32_t id;
    ParamSection section;
    int32_t index, offset;
  };
  const Case cases[] = {
      {999, ParamSection::kNone, 0, 0},         {1000, ParamSection::kOscillator, 0, 0},
      {1059, ParamSection::kOscillator, 2, 19}, {1060, ParamSection::kNone, 0, 0},
      {1151, ParamSection::kGlobal, 0, 51},     {1219, ParamSection::kFilter, 1, 9},
      {1299, ParamSection::kNone, 0, 0},        {1339, ParamSection::kEnvelope, 3, 9},
      {1519, ParamSection::kLFO, 5, 19},        {1670, ParamSection::kRamp, 7, 0},
      {1859, ParamSection::kModulator, 15, 9},  {1940, ParamSection::kEffects, 0, 40},
      {2000, ParamSection::kSlot, 0, 0},        {18299, ParamSection::kSlot, 0, 0},
      {18300, ParamSection::kNone, 0, 0},       {-5, ParamSection::kNone, 0, 0},
  };
  for (const Case& c : cases) {
    const DecodedProperty d = DecodeProperty(c.id);
    EXPECT_EQ(d.section, c.section) << c.id;
    EXPECT_EQ(d.index, c.index) << c.id;
    EXPECT_EQ(d.offset, c.offset) << c.id;
  }
  EXPECT_EQ(ToInteger(3.9f), 3);
  EXPECT_EQ(ToInteger(-3.9f), -3);
  EXPECT_EQ(ToInteger(3e9f), INT_MIN);
  EXPECT_EQ(ToInteger(-3e9f), INT_MIN);
  EXPECT_EQ(ToInteger(std::nanf("")), INT_MIN);
}

TEST(ParameterRouting, SettingsAndSwitches) {
  ParameterRouter r;
  const TempoInfo tempo{};
  auto set = [&](int32_t id, float v, float ramp = 0.0f) {
    r.OnPropertyChanged(id, v, ramp, tempo);
  };
  set(1000 + 20 + 0, 7.8f);  // oscillator 2 waveform
  set(1002, 1.0f);           // oscillator 1 key-follow switch
  set(1048, 2.0f);           // oscillator 3 enable
  set(1042, -1.5f);          // oscillator 3 key-follow amount
  set(1101, 100.0f);
  set(1103, 1.0f);
  set(1112, 3.0f);
  set(1116, -1.0f);  // transform points -1 and 0: 0..0.5 maps onto 0..1
  set(1117, 0.0f);
  set(1127, 30.0f);     // sequencer step 2
  set(1211, 3.0f);      // filter 2 order
  set(1420 + 1, 3.0f);  // LFO 2 sync mode 3
  set(1420 + 5, 0.5f);
  set(1630, 0.25f, -0.001f);  // ramp 4
  set(1712, 5.0f);            // modulator 2 source controller
  set(1917, 7.0f);            // effect 1 mode
  set(1940, -2.0f);           // effects layout
  EXPECT_EQ(r.oscillators[1].waveform, 7);
  EXPECT_TRUE(r.oscillators[0].keyFollow);
  EXPECT_FALSE(r.oscillators[1].keyFollow);
  EXPECT_TRUE(r.oscillators[2].enabled);
  EXPECT_EQ(r.Matrix().Info(15).base, -1.5f);
  EXPECT_FLOAT_EQ(r.stereoDetune, 0.03f);
  EXPECT_TRUE(r.oscillator2Sync);
  EXPECT_EQ(r.filterLayout, 3);
  EXPECT_TRUE(r.filter1UsesOsc3);
  EXPECT_TRUE(r.filter2UsesOsc3);
  EXPECT_FLOAT_EQ(r.transform.scale, 2.0f);
  EXPECT_FLOAT_EQ(r.transform.offset, 0.0f);
  EXPECT_EQ(r.filterOrder[1], 3);
  EXPECT_TRUE(r.lfos[1].synced);
  EXPECT_TRUE(r.lfos[1].phaseSynced);
  EXPECT_TRUE(r.lfos[1].mono);
  EXPECT_EQ(r.rampValue[3], 0.25f);
  EXPECT_EQ(r.rampSlope[3], -0.001f);
  EXPECT_EQ(r.modulators[1].sourceController, ControllerNumberFromIndex(5));
  EXPECT_EQ(r.effects.effect1Mode, 2);
  EXPECT_EQ(r.effects.layout, 0);
  // Filter layouts: which filters may draw on oscillator 3.
  const std::pair<int32_t, int32_t> layouts[] = {{0, 0}, {1, 1},  {2, 3}, {4, 1},
                                                 {5, 3}, {13, 3}, {14, 1}};
  for (const auto& [layout, flags] : layouts) {
    r.SetFilterLayout(layout);
    EXPECT_EQ((r.filter1UsesOsc3 ? 1 : 0) | (r.filter2UsesOsc3 ? 2 : 0), flags) << layout;
  }
}

TEST(ParameterRouting, EnvelopeTriggerModesCountMonoEnvelopes) {
  ParameterRouter r;
  const TempoInfo tempo{};
  struct Step {
    int32_t envelope;
    float mode;
    int32_t stored, trigger, count;
  };
  const Step steps[] = {
      {0, 5, 0, 0, 0},                   // the amplitude envelope cannot be sequenced
      {1, 5, 5, 2, 1}, {1, 3, 3, 1, 1},  // mono to mono retrigger: count unchanged
      {2, 4, 4, 1, 2}, {1, 1, 1, 0, 1}, {2, 2, 2, 0, 1}, {2, 0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    r.OnPropertyChanged(1300 + 10 * s.envelope, s.mode, 0.0f, tempo);
    EXPECT_EQ(r.envelopeMode[s.envelope], s.stored);
    EXPECT_EQ(r.monoEnvelopeStates[s.envelope].GetTriggerMode(), s.trigger);
    EXPECT_EQ(r.monoEnvelopes, s.count);
  }
}

TEST(ParameterRouting, WavetableChangesLoadBeforeRelease) {
  ParameterRouter r;
  Recorder use;
  r.SetWavetables(4, &use);
  const TempoInfo tempo{};
  for (float w : {2.0f, 2.0f, 9.0f, -3.0f, 0.0f}) r.OnPropertyChanged(1029, w, 0.0f, tempo);
  EXPECT_EQ(use.calls,
            (std::vector<std::string>{"load 2", "load 3", "release 2", "load 0", "release 3"}));
  EXPECT_EQ(r.oscillators[1].wavetable, 0);
}

namespace {

// Plays the router's modulators into the effects for `ticks` control ticks of `period` samples,
// LFO 1 following a sine of four ticks; answers the chorus output of a noise input.
std::vector<float> PlayChorus(ParameterRouter& r, int32_t ticks, int32_t period,
                              std::vector<float>* delays = nullptr) {
  ModulatorState state;
  ModulatorValues sources;
  std::vector<float> out;
  std::vector<float> left(static_cast<size_t>(period)), right(left), scratch(left);
  uint32_t seed = 7;
  for (int32_t t = 0; t < ticks; ++t) {
    sources.lfo[0] = std::sin(static_cast<float>(t) * 1.5707964f);
    r.EvaluateModulators(state, ModulationVoice{}, ModulationMidi{}, sources);
    r.fx.EndControlTick(r.Matrix(), state.values, period);
    if (delays != nullptr) delays->push_back(r.fx.chorus.GetDelayMs());
    for (size_t i = 0; i < left.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      left[i] = right[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    float* channels[2] = {left.data(), right.data()};
    uint8_t silent[2] = {0, 0};
    EffectBlock b;
    b.n = period;
    b.channels = channels;
    b.silent = silent;
    b.scratch = scratch.data();
    r.fx.chorus.RenderStereo(b);
    out.insert(out.end(), left.begin(), left.end());
  }
  return out;
}

void SetUpChorus(ParameterRouter& r) {
  r.SetSampleRate(48000.0f);
  r.fx.Allocate();
  const TempoInfo tempo{};
  r.OnPropertyChanged(1900, 1.0f, 0.0f, tempo);  // effect 1 on
  r.OnPropertyChanged(1902, 5.0f, 0.0f, tempo);  // chorus delay 5 ms
  r.OnPropertyChanged(1903, 0.0f, 0.0f, tempo);  // no depth: only the delay moves
  r.OnPropertyChanged(1904, 1.0f, 0.0f, tempo);  // all wet
  r.OnPropertyChanged(1700, 8.0f, 0.0f, tempo);  // modulator 1: LFO 1, no shaper
  r.OnPropertyChanged(1701, -1.0f, 0.0f, tempo);
}

}  // namespace

TEST(VoiceEffects, AnLFORoutedToTheChorusDelayMovesIt) {
  (void)Slots();
  const ModulationSlotRecord* slots = FindModulationSlots(1902);
  ASSERT_NE(slots, nullptr);
  auto plain = std::make_unique<ParameterRouter>();
  SetUpChorus(*plain);
  std::vector<float> plainDelays;
  const std::vector<float> dry = PlayChorus(*plain, 16, 256, &plainDelays);
  auto moving = std::make_unique<ParameterRouter>();
  ParameterRouter& r = *moving;
  SetUpChorus(r);
  const TempoInfo tempo{};
  r.OnPropertyChanged(slots->enabledBase + 0, 1.0f, 0.0f, tempo);
  r.OnPropertyChanged(slots->valueBase + 0, 4.0f, 0.0f, tempo);
  std::vector<float> delays;
  const std::vector<float> moved = PlayChorus(r, 16, 256, &delays);
  for (int32_t t = 0; t < 16; ++t) {
    const float lfo = std::sin(static_cast<float>(t) * 1.5707964f);
    EXPECT_NEAR(delays[static_cast<size_t>(t)], 5.0f + 4.0f * lfo, 1e-5f) << t;
    EXPECT_EQ(plainDelays[static_cast<size_t>(t)], 5.0f) << t;
  }
  // Same input, same chorus: only the modulated delay tells the outputs apart.
  double difference = 0.0;
  for (size_t i = 0; i < moved.size(); ++i) difference += std::fabs(moved[i] - dry[i]);
  EXPECT_GT(difference / static_cast<double>(moved.size()), 0.05);
  EXPECT_TRUE(r.Matrix().CheckInvariants());
}

TEST(VoiceEffects, SixteenModulatorsRampOneDestination) {
  // Every modulator reads a source of its own (LFOs 1-6, envelopes 1-4, ramps 1-6) into the
  // chorus mix; the mix ramps to base + sum of value x amount over one control period.
  (void)Slots();
  const ModulationSlotRecord* slots = FindModulationSlots(1904);
  ASSERT_NE(slots, nullptr);
  ParameterRouter r;
  r.SetSampleRate(48000.0f);
  const TempoInfo tempo{};
  r.OnPropertyChanged(1904, 0.2f, 0.0f, tempo);
  ModulatorValues sources;
  double expected = 0.2;
  for (int32_t j = 0; j < kModulators; ++j) {
    r.OnPropertyChanged(1700 + 10 * j, static_cast<float>(8 + j), 0.0f, tempo);
    r.OnPropertyChanged(1701 + 10 * j, -1.0f, 0.0f, tempo);
    r.OnPropertyChanged(slots->enabledBase + j, 1.0f, 0.0f, tempo);
    const float amount = 0.01f * static_cast<float>(j + 1);
    r.OnPropertyChanged(slots->valueBase + j, amount, 0.0f, tempo);
    const float value = 0.05f * static_cast<float>(j % 5) - 0.02f;
    if (j < 6)
      sources.lfo[static_cast<size_t>(j)] = value;
    else if (j < 10)
      sources.envelope[static_cast<size_t>(j - 6)] = value;
    else
      sources.ramp[static_cast<size_t>(j - 10)] = value;
    expected += static_cast<double>(value) * amount;
  }
  ModulatorState state;
  r.EvaluateModulators(state, ModulationVoice{}, ModulationMidi{}, sources);
  EXPECT_NEAR(r.Matrix().GetModulatedValue(1904, state.values), expected, 1e-6);
  for (int32_t j = 0; j < kModulators; ++j) EXPECT_TRUE(r.Matrix().IsModulatorUsed(j));
  r.fx.EndControlTick(r.Matrix(), state.values, 128);
  const LinearRamp& mix = r.fx.chorus.Ramps().ramps[2];
  EXPECT_NEAR(mix.target, expected, 1e-6);
  EXPECT_EQ(mix.remaining, 128);
  EXPECT_NEAR(mix.increment * 128.0f, expected, 1e-6);
  for (int32_t d = 0; d < kDestinations; ++d) EXPECT_FALSE(r.Matrix().Info(d).changed) << d;
  // A changed base without slots arrives ramped; the modulated mix, evaluated to the value its
  // ramp already runs to, keeps that ramp.
  r.OnPropertyChanged(1913, 0.75f, 0.0f, tempo);  // delay mix
  r.fx.EndControlTick(r.Matrix(), state.values, 64);
  const LinearRamp& delayMix = r.fx.delay.Ramps().ramps[DelayModule::kMix];
  EXPECT_EQ(delayMix.target, 0.75f);
  EXPECT_EQ(delayMix.remaining, 64);
  EXPECT_EQ(r.fx.chorus.Ramps().ramps[2].remaining, 128);
}

TEST(VoiceTargets, StartJumpsAndControlTicksRamp) {
  (void)Slots();
  auto r = std::make_unique<ParameterRouter>();
  auto voice = std::make_unique<VoiceTargets>();
  std::array<Envelope::DADSHR, 4> mono;
  const float rate = 1000.0f;  // one sample per millisecond
  voice->SetSampleRate(rate);
  for (Envelope::DADSHR& e : mono) e.SetSampleRate(rate);
  const TempoInfo tempo{};
  auto set = [&](int32_t id, float v) { r->OnPropertyChanged(id, v, 0.0f, tempo); };
  set(1305, -1.0f);      // envelope 1 hold
  set(1315, -20000.0f);  // envelope 2 hold
  set(1006, 0.8f);       // oscillator 1 gain
  set(1003, -7000.0f);   // pitch offsets
  set(1043, -7000.0f);
  set(1107, -12.0f);  // volume
  std::array<float, kModulators> mods{};
  StartVoiceDestinations(*voice, &mono, r->Matrix(), mods, rate);
  EXPECT_EQ(voice->envelopes[0].GetHoldSamples(), 19999);
  EXPECT_EQ(mono[0].GetHoldSamples(), 19999);
  EXPECT_EQ(voice->envelopes[1].GetHoldSamples(), 0);
  EXPECT_EQ(voice->envelopes[1].GetReleaseWaitSamples(), 0);
  EXPECT_EQ(voice->envelopes[2].GetHoldSamples(), Envelope::DADSHR::kHoldUntilReleased);
  EXPECT_FLOAT_EQ(voice->pitchRatio[0], 1.0f / 32.0f);
  EXPECT_FLOAT_EQ(voice->pitchRatio[2], static_cast<float>(std::pow(2.0, -7000.0 / 1200.0)));
  EXPECT_EQ(voice->gains.Value(kMixOsc1), 0.8f);
  EXPECT_FALSE(voice->gains.active);
  EXPECT_EQ(voice->output.volume.value, -12.0f);
  r->fx.EndControlTick(r->Matrix(), mods, 32);

  // The first update applies every value without a ramp, later ones ramp over the period.
  set(1006, 0.4f);
  set(1107, -6.0f);
  UpdateVoiceDestinations(*voice, &mono, r->Matrix(), mods, true, 32, rate);
  EXPECT_EQ(voice->gains.Value(kMixOsc1), 0.4f);
  EXPECT_FALSE(voice->gains.ramps[kMixOsc1].Moving());
  r->fx.EndControlTick(r->Matrix(), mods, 32);
  set(1006, 0.2f);
  set(1107, 0.0f);
  UpdateVoiceDestinations(*voice, &mono, r->Matrix(), mods, false, 32, rate);
  EXPECT_EQ(voice->gains.ramps[kMixOsc1].target, 0.2f);
  EXPECT_EQ(voice->gains.ramps[kMixOsc1].remaining, 32);
  EXPECT_EQ(voice->gains.nextEnd, 32);
  EXPECT_EQ(voice->output.volume.remaining, 10);  // 10 ms, whatever the period
  // A modulated destination follows its modulators at every tick; an unmodulated unchanged one
  // is left alone.
  const ModulationSlotRecord* pan = FindModulationSlots(1027);  // oscillator 2 pan
  set(1027, 0.5f);
  set(pan->enabledBase + 3, 1.0f);
  set(pan->valueBase + 3, 0.25f);
  r->fx.EndControlTick(r->Matrix(), mods, 32);
  voice->gains.Advance(32);
  mods[3] = 1.0f;
  UpdateVoiceDestinations(*voice, &mono, r->Matrix(), mods, false, 32, rate);
  EXPECT_EQ(voice->pans.ramps[kMixOsc2].target, 0.75f);
  EXPECT_EQ(voice->pans.ramps[kMixOsc2].remaining, 32);
  EXPECT_FALSE(voice->gains.ramps[kMixOsc1].Moving());
  mods[3] = 4.0f;  // clamped to the pan's range
  UpdateVoiceDestinations(*voice, &mono, r->Matrix(), mods, false, 32, rate);
  EXPECT_EQ(voice->pans.ramps[kMixOsc2].target, 1.0f);
}

// The engine's MIDI input where mido cannot be the judge: malformed streams, what RPN 0 and 2
// set, pseudo-parameters, learned controllers and the engine settings in both forms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "qz7/engine/notes/Engine.h"

namespace {

using namespace VEXA_QXR_Lumora;

struct Recorded {
  int32_t id;
  float value;
  bool fromClient;
};

struct RecordingProc : VoiceProc {
  VoiceState state;
  float threshold = -1.0f;
  VoiceState& GetVoiceState(int32_t) override { return state; }
  void SetSilenceThreshold(float amplitude) override { threshold = amplitude; }
};

struct RecordingSound : EngineSound {
  RecordingProc proc;
  std::vector<Recorded> values;
  std::vector<std::pair<int32_t, int32_t>> programs;
  VoiceProc* GetProc() override { return &proc; }
  void LoadProgram(int32_t bank, int32_t program) override { programs.emplace_back(bank, program); }
  bool SetParameterValue(int32_t id, float v, uint64_t) override {
    values.push_back({id, v, false});
    return true;
  }
  bool SetParameterValueFromClient(int32_t id, float v, uint64_t) override {
    values.push_back({id, v, true});
    return true;
  }
  // Parameters 0..99 exist and range over 0..10.
  bool HasParameter(int32_t id) const override { return id >= 0 && id < 100; }
  float DenormalizeParameter(int32_t, float v) const override { return 10.0f * v; }
};

struct MidiRig {
  AnalogSynth::Engine engine;
  RecordingSound* sound;
  MidiRig() {
    auto s = std::make_unique<RecordingSound>();
    sound = s.get();
    engine.SetSound(std::move(s));
  }
  void Send(std::vector<uint8_t> bytes) {
    engine.HandleMidi(bytes.data(), static_cast<uint16_t>(bytes.size()), 0);
  }
  const PerformanceState& Perf() { return engine.Notes().Performance(); }
};

TEST(MidiInput, MalformedMessagesAreDropped) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    float pressure;  // channel pressure afterwards; each stream may set it only when well formed
  };
  const Case cases[] = {
      {"status inside a message", {0xB0, 0x07, 0xD0, 0x40}, 64.0f / 127.0f},
      {"cut short", {0xD0, 0x10, 0xB0, 0x07}, 16.0f / 127.0f},
      {"cut after its status", {0xD0}, 0.0f},
      {"data byte where a status belongs", {0xD0, 0x10, 0x20, 0xD0, 0x30}, 16.0f / 127.0f},
      {"starts with data", {0x40, 0xD0, 0x30}, 0.0f},
      {"sysex first", {0xF0, 0xD0, 0x30}, 0.0f},
      {"0xF4 ends the walk", {0xD0, 0x01, 0xF4, 0xD0, 0x30}, 1.0f / 127.0f},
      {"real-time only", {0xF8, 0xFE, 0xFF}, 0.0f},
      {"system common stepped over", {0xF2, 0x01, 0x02, 0xD0, 0x05}, 5.0f / 127.0f},
      {"system common past the end", {0xD0, 0x09, 0xF2, 0x01}, 9.0f / 127.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiRig r;
    r.Send(c.bytes);
    EXPECT_FLOAT_EQ(r.Perf().channelPressure, c.pressure);
    for (float v : r.Perf().controllerValues) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(r.engine.Queue().Size(), 0u);
  }
  // Every status byte with every count of the largest data bytes: tables stay in range.
  MidiRig r;
  for (int s = 0x80; s < 0x100; ++s)
    for (uint16_t n = 0; n <= 3; ++n) {
      std::vector<uint8_t> b = {static_cast<uint8_t>(s), 0x7F, 0x7F};
      r.engine.HandleMidi(b.data(), n, 0);
    }
  r.engine.HandleMidi(nullptr, 5, 0);
  r.engine.HandleControlChange(200, 5, 0);
  r.engine.HandleControlChange(7, -1, 0);
  EXPECT_FLOAT_EQ(r.Perf().keyPressure[127], 1.0f);
}

TEST(MidiInput, RegisteredParametersSetBendRangeAndTuning) {
  struct Case {
    uint8_t rpn, msb;
    int lsb;  // -1: none sent
    float rangeUp, tuning;
  };
  const Case cases[] = {
      {0, 2, 50, 250.0f, 0.0f},  // 2 semitones and 50 cents
      {0, 12, -1, 1200.0f, 0.0f},
      {2, 64, -1, 100.0f, 0.0f},  // coarse tuning 0
      {2, 65, -1, 100.0f, 100.0f},
      {2, 40, -1, 100.0f, -2400.0f},
      {1, 64, 0, 100.0f, 0.0f},  // fine tuning: centre
      {1, 127, 127, 100.0f, 8191.0f / 81.92f},
      {5, 3, 3, 100.0f, 0.0f},  // no meaning here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "RPN " << int{c.rpn} << " MSB " << int{c.msb});
    MidiRig r;
    r.Send({0xB0, 101, 0, 0xB0, 100, c.rpn, 0xB0, 6, c.msb});
    if (c.lsb >= 0) r.Send({0xB0, 38, static_cast<uint8_t>(c.lsb)});
    EXPECT_FLOAT_EQ(r.Perf().bendRangeUp, c.rangeUp);
    EXPECT_FLOAT_EQ(r.Perf().bendRangeDown, c.rangeUp);
    EXPECT_NEAR(r.Perf().tuningOffset, c.tuning, 1e-3);
    EXPECT_FLOAT_EQ(r.Perf().controllerValues[6], 0.0f);  // data entry is not a controller then
  }
  // Pitch offset follows: full bend up over 250 cents.
  MidiRig r;
  r.Send({0xB0, 101, 0, 0xB0, 100, 0, 0xB0, 6, 2, 0xB0, 38, 50, 0xE0, 0x7F, 0x7F});
  EXPECT_FLOAT_EQ(r.Perf().pitchOffset, 250.0f);
  EXPECT_FLOAT_EQ(r.Perf().pitchFactor, std::exp2(250.0f / 1200.0f));
  // Coarse and fine add up.
  r.Send({0xB0, 100, 2, 0xB0, 6, 66, 0xB0, 100, 1, 0xB0, 6, 96, 0xB0, 38, 0});
  EXPECT_NEAR(r.Perf().tuningOffset, 200.0f + 50.0f, 1e-3);
}

TEST(MidiInput, LearnedControllersAndNRPNSetParametersNormalized) {
  MidiRig r;
  r.engine.SetLearnTarget(42);
  EXPECT_TRUE(r.engine.IsLearnTarget(42));
  r.Send({0xB0, 1, 127});
  EXPECT_FALSE(r.engine.IsLearnTarget(42));
  EXPECT_EQ(r.engine.GetControllerForParameter(42), 1);
  r.Send({0xB0, 1, 0});
  // NRPN 42 with data entry: the same parameter, the same path.
  r.Send({0xB0, 99, 0, 0xB0, 98, 42, 0xB0, 6, 127});
  ASSERT_EQ(r.sound->values.size(), 3u);
  EXPECT_FLOAT_EQ(r.sound->values[0].value, 10.0f);
  EXPECT_FLOAT_EQ(r.sound->values[1].value, 0.0f);
  EXPECT_FLOAT_EQ(r.sound->values[2].value, 10.0f);
  EXPECT_FALSE(r.sound->values[0].fromClient);
  // A parameter the definition does not hold changes nothing; nor does a pseudo-parameter.
  EXPECT_FALSE(r.engine.SetParameterNormalized(500, 0.5f, 0));
  r.engine.SetLearnTarget(0x40000001);
  r.Send({0xB0, 2, 127});
  EXPECT_EQ(r.sound->values.size(), 3u);
  EXPECT_FLOAT_EQ(r.Perf().controllerValues[2], 1.0f);
  r.engine.RemoveControllerAssignment(42);
  EXPECT_EQ(r.engine.GetControllerForParameter(42), -1);
  r.engine.SetLearnTarget(7);
  r.engine.ClearControllerAssignments();
  EXPECT_FALSE(r.engine.IsLearnTarget(7));
  EXPECT_EQ(r.engine.GetControllerForParameter(0x40000001), -1);
}

TEST(MidiInput, PseudoParametersAndSoundParameters) {
  MidiRig r;
  r.engine.SetAnyParameter(0x40000000, 300.0f, 0);
  r.engine.SetAnyParameter(0x40000002, 1.7f, 0);  // one semitone up
  r.engine.SetAnyParameter(0x40000001, -20.0f, 0);
  EXPECT_FLOAT_EQ(r.Perf().bendRangeUp, 300.0f);
  EXPECT_FLOAT_EQ(r.Perf().tuningOffset, 80.0f);
  r.engine.SetAnyParameter(0x40000003, 55.0f, 0);  // no such tuning: unchanged
  EXPECT_EQ(r.engine.GetCurrentTuning(), r.engine.GetTuning(0));
  r.engine.SetAnyParameter(77, 3.0f, 0);
  r.engine.SetAnyParameter(0x50000000, 3.0f, 0);  // neither kind
  ASSERT_EQ(r.sound->values.size(), 5u);
  for (const Recorded& v : r.sound->values) EXPECT_TRUE(v.fromClient);
  EXPECT_EQ(r.sound->values[4].id, 77);
}

TEST(MidiInput, EngineSettingsPlainAndNormalized) {
  struct Case {
    int32_t id;
    float v;
  };
  MidiRig r;
  AnalogSynth::Engine& e = r.engine;
  EXPECT_FALSE(e.ApplyEngineSetting(24, 1.0f));
  EXPECT_FALSE(e.ApplyEngineSettingNormalized(-1, 1.0f));
  EXPECT_TRUE(e.ApplyEngineSetting(6, 1.0f));

  EXPECT_TRUE(e.ApplyEngineSettingNormalized(0, 1.0f));
  EXPECT_EQ(e.Notes().Polyphony(), 256);
  e.ApplyEngineSettingNormalized(0, 0.0f);
  EXPECT_EQ(e.Notes().Polyphony(), 1);
  e.ApplyEngineSettingNormalized(5, 1.0f);  // -60 dB
  EXPECT_FLOAT_EQ(e.GetSilenceThreshold(), -60.0f);
  EXPECT_NEAR(r.sound->proc.threshold, 0.001f, 1e-9);
  e.ApplyEngineSettingNormalized(8, 0.5f);
  e.ApplyEngineSetting(7, 300.0f);
  EXPECT_FLOAT_EQ(r.Perf().bendRangeUp, 2400.0f);
  EXPECT_FLOAT_EQ(r.Perf().bendRangeDown, 300.0f);
  r.Send({0xE0, 0, 0});  // full bend down uses the range down
  EXPECT_FLOAT_EQ(r.Perf().pitchOffset, -300.0f);
  e.ApplyEngineSettingNormalized(9, 0.49f);
  EXPECT_FALSE(e.IsPolyphonic());
  e.ApplyEngineSetting(9, 2.0f);
  EXPECT_TRUE(e.IsPolyphonic());
  e.ApplyEngineSettingNormalized(12, 0.99f);
  EXPECT_EQ(e.GetPortamentoMode(), 0);
  e.ApplyEngineSetting(12, 1.9f);
  EXPECT_EQ(e.GetPortamentoMode(), 1);
  e.ApplyEngineSetting(13, 0.5f);
  EXPECT_DOUBLE_EQ(e.GetPortamentoSeconds(), 0.5);
  e.ApplyEngineSettingNormalized(14, 0.5f);  // rnd(127.5) + 1, halves away from zero
  EXPECT_EQ(e.Notes().Unison(), 129);
  e.ApplyEngineSettingNormalized(4, 1.0f);
  EXPECT_FLOAT_EQ(e.Notes().LogDetune(), 50.0f / 1200.0f);

  // The arpeggiator's settings.
  e.ApplyEngineSettingNormalized(18, 1.0f);
  EXPECT_EQ(e.Arp().NoteValue(), 32);
  e.ApplyEngineSettingNormalized(21, 1.0f);
  EXPECT_EQ(e.Arp().Octaves(), 4);
  e.ApplyEngineSettingNormalized(22, 0.5f);  // rnd(1.5) = 2
  EXPECT_EQ(e.Arp().Direction(), 2);
  e.ApplyEngineSettingNormalized(19, 1.0f);
  EXPECT_FLOAT_EQ(e.Arp().LongFactor(), 1.5f);
  e.ApplyEngineSetting(19, 1000.0f);  // beyond the range: a step never turns negative
  EXPECT_FLOAT_EQ(e.Arp().ShortFactor(), 0.5f);
  // Nonsense plain values stay in range.
  for (Case c : {Case{16, -5.0f}, Case{17, NAN}, Case{18, 1e30f}, Case{21, -1e30f}, Case{0, NAN}})
    EXPECT_TRUE(e.ApplyEngineSetting(c.id, c.v));
  EXPECT_EQ(e.Arp().NoteValue(), 32);
  EXPECT_EQ(e.Arp().Octaves(), 0);
}

// The glide time is set in seconds (engine setting 13, controller 5) and kept in samples: a
// host that sets processing up again at another rate must not change how long a glide takes.
TEST(MidiInput, GlideTimeKeepsItsSecondsAcrossRateChanges) {
  struct Step {
    double rate;
    double samples;  // 0.5 s at that rate
  };
  MidiRig r;
  auto& e = r.engine;
  e.SetSampleRate(44100.0);
  e.ApplyEngineSetting(13, 0.5f);
  for (const Step s : {Step{96000.0, 48000.0}, Step{22050.0, 11025.0}, Step{176400.0, 88200.0},
                       Step{44100.0, 22050.0}}) {
    e.SetSampleRate(s.rate);
    EXPECT_FLOAT_EQ(r.Perf().glideTime, float(s.samples)) << s.rate << " Hz";
    EXPECT_NEAR(e.GetPortamentoSeconds(), 0.5, 1e-6) << s.rate << " Hz";
  }
  // Set by the controller, then the rate changes.
  e.SetSampleRate(48000.0);
  r.Send({0xB0, 5, 127});
  const double seconds = e.GetPortamentoSeconds();
  e.SetSampleRate(96000.0);
  EXPECT_NEAR(e.GetPortamentoSeconds(), seconds, 1e-6 * seconds);
}

}  // namespace

// The bridge effect over the test instrument, made by its class as the host makes it: the notes
// the plug-in sends reach the host's MIDI output through the effect's endpoint, at their time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestEffectClass.h"
#include "TestModules.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "shell/ZunVST3SupportEffect.h"

namespace {

using namespace vst3test;
using vexahost::HostMidi;

class Instrument : public ::testing::Test {
 protected:
  void SetUp() override {
    win::fakeclock::Install();
    fClass = MakeTestEffectClass(kInstrumentBundle, kInstrumentId);
    ASSERT_TRUE(fClass->Info().fHasEventOutput);
    fEffect = MakeTestEffect(fClass, 0, 2);
    ASSERT_TRUE(fEffect);
    VexaErrorInfo error{};
    fContext.blockSize = 512;
    fProc = fEffect->CreateProc(&error, &fContext, 0);
    ASSERT_TRUE(fProc) << error.text3;
  }
  void TearDown() override { ReleaseTestEffect(fProc, fEffect, fClass); }

  // One block of the instrument's stereo output, handed back to the host at once.
  void Render() {
    float* buffers[2] = {};
    uint64_t status[2] = {};
    VexaErrorInfo error{};
    fProc->Render(&error, buffers, status, &fTimeline);
    EXPECT_EQ(0, int32_t{error.code}) << error.text3;
    for (float* b : buffers) ZunEffectHelper_FreeBuffer(nullptr, b);
    fTimeline.Advance(512);
  }

  ZunVST3SupportClass* fClass = nullptr;
  ZunVST3SupportEffect* fEffect = nullptr;
  IZunEffectProc* fProc = nullptr;
  vexahost::HostProcessingContext fContext;
  vexahost::HostTimeline fTimeline;
};

std::string Describe(const ZunMIDIEventRecord& r) {
  std::string text = std::to_string(r.time);
  char byte[4];
  for (int i = 0; i < r.length; ++i) {
    std::snprintf(byte, sizeof byte, " %02X", r.data[i]);
    text += byte;
  }
  return text;
}

// Notes sent to the instrument come back out of it: each reaches the host's output once, as
// its MIDI bytes, at the block's start plus the plug-in's offset; nothing goes out while no
// notes come in.
TEST_F(Instrument, NotesThePluginSendsReachTheHostsOutputAtTheirTime) {
  ASSERT_TRUE(fEffect->MidiEndpoint());
  const std::vector<HostMidi::OutputInfo> outputs = HostMidi::Get().Outputs();
  ASSERT_FALSE(outputs.empty());
  const auto output = outputs.size() - 1;
  EXPECT_TRUE(outputs[output].open);
  EXPECT_EQ(kInstrumentName, outputs[output].name);
  // The notes among what went out (the mapped output parameters have a test of their own).
  const auto sent = [&] {
    std::vector<std::string> out;
    const std::vector<HostMidi::OutputInfo> now = HostMidi::Get().Outputs();
    for (const ZunMIDIEventRecord& r : now[output].sent)
      if ((r.data[0] & 0xE0) == 0x80) out.push_back(Describe(r));
    return out;
  };

  const auto ports = HostMidi::Get().Ports();
  const auto port = static_cast<int32_t>(ports.size() - 1);
  fTimeline.samplePosition = 48000.0;
  Render();
  EXPECT_TRUE(sent().empty());
  HostMidi::Get().Send(port, {HostMidi::MakeRecord(48512 + 10, {0x90, 60, 100}),
                              HostMidi::MakeRecord(48512 + 300, {0x93, 67, 1}),
                              HostMidi::MakeRecord(48512 + 511, {0x80, 60, 64})});
  HostMidi::Get().WaitDelivered();
  Render();
  EXPECT_EQ((std::vector<std::string>{"48522 90 3C 64", "48812 93 43 01", "49023 80 3C 40"}),
            sent());
  Render();
  EXPECT_EQ(3u, sent().size());
  // Command 6 releases the note still held at the next block's start; the plug-in sends that
  // release on like every other.
  EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kAllNotesOff, 0, nullptr));
  Render();
  const std::vector<std::string> all = sent();
  ASSERT_EQ(4u, all.size());
  EXPECT_EQ("49536 83 43", all[3].substr(0, 11));
}

// The instrument's output parameters that its MIDI mapping ties to controllers reach the host's
// output as a controller, a pitch bend and a channel pressure message, one per point at the
// point's time, ahead of the block's notes: each note-on gives its velocity (controller 7 on
// channel 2), its pitch / 128 (pitch bend on channel 0) and 1 - its velocity (pressure on
// channel 5).
TEST_F(Instrument, MappedOutputParametersReachTheHostAsControllerMessages) {
  ASSERT_TRUE(fEffect->MidiEndpoint());
  const auto output = HostMidi::Get().Outputs().size() - 1;
  const auto port = static_cast<int32_t>(HostMidi::Get().Ports().size() - 1);
  fTimeline.samplePosition = 48000.0;
  Render();
  HostMidi::Get().Send(port, {HostMidi::MakeRecord(48512 + 10, {0x90, 60, 100}),
                              HostMidi::MakeRecord(48512 + 300, {0x93, 67, 1}),
                              HostMidi::MakeRecord(48512 + 511, {0x80, 60, 64})});
  HostMidi::Get().WaitDelivered();
  Render();
  std::vector<std::string> sent;
  const std::vector<HostMidi::OutputInfo> outputs = HostMidi::Get().Outputs();
  for (const ZunMIDIEventRecord& r : outputs[output].sent) sent.push_back(Describe(r));
  EXPECT_EQ((std::vector<std::string>{"48522 B2 07 64", "48812 B2 07 01", "48522 E0 00 3C",
                                      "48812 E0 00 43", "48522 D5 1B", "48812 D5 7E",
                                      "48522 90 3C 64", "48812 93 43 01", "49023 80 3C 40"}),
            sent);
  // Mapped outputs go to the host only, never to the plug-in's controller as changes.
  EXPECT_TRUE(fEffect->Processor()->OutputChanges().empty());
}

}  // namespace

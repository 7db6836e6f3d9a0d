// Standard MIDI files as vexahost reads them, from bytes built here by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "MidiFile.h"

using vexahost::MidiFileError;
using vexahost::ParseMidiFile;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Big(uint32_t v, int n) {
  Bytes out;
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return out;
}

Bytes File(uint16_t format, uint16_t division, const std::vector<Bytes>& tracks) {
  Bytes f = {'M', 'T', 'h', 'd'};
  for (const Bytes& b :
       {Big(6, 4), Big(format, 2), Big(uint32_t(tracks.size()), 2), Big(division, 2)})
    f.insert(f.end(), b.begin(), b.end());
  for (const Bytes& t : tracks) {
    f.insert(f.end(), {'M', 'T', 'r', 'k'});
    const Bytes n = Big(uint32_t(t.size()), 4);
    f.insert(f.end(), n.begin(), n.end());
    f.insert(f.end(), t.begin(), t.end());
  }
  return f;
}

}  // namespace

TEST(MidiFile, TimesFollowTheTempoMapAcrossTracks) {
  // Track 0: tempo 120 bpm, after one quarter (480 ticks) 60 bpm. Track 1: notes with running
  // status, a sysex and a meta event between them.
  const Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 500000 us per quarter
                       0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // at 480: 1000000 us
                       0x00, 0xFF, 0x2F, 0x00};
  const Bytes notes = {0x00, 0x90, 60,   100,         // 0 s
                       0x83, 0x60, 64,   100,         // running status, tick 480: 0.5 s
                       0x00, 0xF0, 0x02, 0x01, 0xF7,  // sysex, skipped
                       0x83, 0x60, 0x80, 60,   0,     // tick 960: 0.5 s + 1 s
                       0x00, 0xC0, 5,                 // program change, two bytes
                       0x00, 0xFF, 0x2F, 0x00};
  const auto messages = ParseMidiFile(File(1, 480, {tempo, notes}));
  ASSERT_EQ(4u, messages.size());
  EXPECT_DOUBLE_EQ(0.0, messages[0].seconds);
  EXPECT_EQ((Bytes{0x90, 60, 100}), messages[0].bytes);
  EXPECT_DOUBLE_EQ(0.5, messages[1].seconds);
  EXPECT_EQ((Bytes{0x90, 64, 100}), messages[1].bytes);
  EXPECT_DOUBLE_EQ(1.5, messages[2].seconds);
  EXPECT_EQ((Bytes{0xC0, 5}), messages[3].bytes);
}

TEST(MidiFile, SmpteDivision) {
  // 25 frames per second, 40 ticks per frame: 1000 ticks per second.
  const Bytes notes = {0x87, 0x68, 0x90, 60, 1, 0x00, 0xFF, 0x2F, 0x00};  // tick 1000
  const auto messages = ParseMidiFile(File(0, uint16_t(0xE728), {notes}));
  ASSERT_EQ(1u, messages.size());
  EXPECT_DOUBLE_EQ(1.0, messages[0].seconds);
}

TEST(MidiFile, BadFilesAreClearErrors) {
  const Bytes good = File(0, 480, {{0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00}});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes longChunk = good;
  longChunk[21] = 0xFF;  // track length past the end
  Bytes noStatus = File(0, 480, {{0x00, 60, 100}});
  Bytes longVlq = File(0, 480, {{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100}});
  Bytes cutMessage = File(0, 480, {{0x00, 0x90, 60}});
  Bytes statusInside = File(0, 480, {{0x00, 0x90, 60, 0x80, 0}});
  Bytes zeroDivision = File(0, 0, {{0x00, 0x90, 60, 100}});
  Bytes badFormat = File(3, 480, {});
  const Case cases[] = {
      {"empty", {}},
      {"not MIDI", Bytes(20, 'x')},
      {"truncated", Bytes(good.begin(), good.begin() + 25)},
      {"chunk past the end", longChunk},
      {"data without status", noStatus},
      {"five-byte number", longVlq},
      {"message cut short", cutMessage},
      {"status inside a message", statusInside},
      {"division 0", zeroDivision},
      {"format 3", badFormat},
  };
  for (const Case& c : cases) EXPECT_THROW(ParseMidiFile(c.bytes), MidiFileError) << c.what;
  EXPECT_EQ(1u, ParseMidiFile(good).size());
}

// Only meta events (FF) and system exclusive (F0, F7) may stand where a channel message's
// status is due; every other system status byte is refused with the byte named, also after
// a running status.
TEST(MidiFile, SystemStatusBytesWhereAChannelMessageMustStandAreRefused) {
  for (int status = 0xF1; status <= 0xFE; ++status) {
    if (status == 0xF7) continue;
    for (const Bytes& track : {Bytes{0x00, uint8_t(status), 60, 100},
                               Bytes{0x00, 0x90, 60, 100, 0x00, uint8_t(status), 1, 2}}) {
      try {
        ParseMidiFile(File(0, 480, {track}));
        ADD_FAILURE() << "status " << status << " passed";
      } catch (const MidiFileError& e) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", status);
        EXPECT_NE(std::string::npos, std::string(e.what()).find(hex)) << e.what();
      }
    }
  }
  // The bytes that may stand there still pass.
  const Bytes allowed = {0x00, 0xF0, 0x02, 0x43, 0xF7, 0x00, 0xF7, 0x01, 0x10,
                         0x00, 0xFF, 0x01, 0x01, 'x',  0x00, 0x90, 60,   100};
  EXPECT_EQ(1u, ParseMidiFile(File(0, 480, {allowed})).size());
}

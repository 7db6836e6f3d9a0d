#include <gtest/gtest.h>

#include <vector>

#include "MidiTestSupport.h"
#include "core/midi/MidiInterpreter.h"

using namespace Midi;

namespace {

using Bytes = std::vector<uint8_t>;

// Interprets each record in turn with one interpreter, as the gathering step does.
std::vector<std::string> Interpret(int32_t flags, uint16_t mask,
                                   const std::vector<Bytes>& records) {
  MidiInterpreter in;
  in.Reset();
  in.SetFlags(flags);
  in.SetChannelMask(mask);
  std::vector<std::string> out;
  for (const Bytes& r : records) {
    // A copy of exactly the record's size: a read past it is caught by the sanitizer.
    auto* copy = new uint8_t[r.size() ? r.size() : 1];
    std::copy(r.begin(), r.end(), copy);
    const uint8_t* cursor = copy;
    int32_t remaining = static_cast<int32_t>(r.size());
    MidiEvent e;
    while (remaining > 0) {
      if (in.ParseBytes(cursor, remaining, e)) out.push_back(Describe(e));
      EXPECT_EQ(copy + r.size() - remaining, cursor);
    }
    delete[] copy;
  }
  return out;
}

constexpr int32_t kAll = 0xFF;

struct Row {
  const char* what;
  int32_t flags;
  uint16_t mask;
  std::vector<Bytes> records;
  std::vector<std::string> events;
};

}  // namespace

TEST(MidiInterpreter, Table) {
  const Row rows[] = {
      {"velocity 0 is a note-off", kMidiNotes, 0xFFFF, {{0x93, 60, 0}}, {"off/3 k60 v0.5039"}},
      {"notes need their flag", kAll & ~kMidiNotes, 0xFFFF, {{0x90, 60, 64}, {0x80, 60, 0}}, {}},
      {"note on and off",
       kMidiNotes,
       0xFFFF,
       {{0x90, 60, 127, 0x81, 61, 127}},
       {"on/0 k60 v1.0000", "off/1 k61 v1.0000"}},
      {"clock byte stepped over",
       kMidiNotes,
       0xFFFF,
       {{0x90, 0x3C, 0x40, 0xF8, 0x80, 0x3C, 0x00}},
       {"on/0 k60 v0.5039", "off/0 k60 v0.0000"}},
      {"sysex start ends the record",
       kAll,
       0xFFFF,
       {{0xF0, 0x90, 60, 64}, {0x90, 1, 1}},
       {"on/0 k1 v0.0079"}},
      {"running status ends the record",
       kMidiNotes,
       0xFFFF,
       {{0x90, 0x3C, 0x40, 0x3E, 0x40}},
       {"on/0 k60 v0.5039"}},
      {"message cut by the record's end",
       kMidiNotes,
       0xFFFF,
       {{0x90, 60, 64, 0x90, 61}, {0x90}},
       {"on/0 k60 v0.5039"}},
      {"system common stepped over",
       kMidiNotes,
       0xFFFF,
       {{0xF2, 1, 2, 0xF1, 3, 0xFE, 0x90, 5, 6}},
       {"on/0 k5 v0.0472"}},
      {"masked channels",
       kMidiNotes,
       0x0002,
       {{0x90, 60, 64, 0x92, 60, 64}, {0x91, 62, 64}},
       {"on/1 k62 v0.5039"}},
      {"pitch bend and channel pressure", kAll, 0xFFFF, {{0xE0, 0, 64, 0xD0, 5}}, {}},
      {"poly pressure", kMidiPolyPressure, 0xFFFF, {{0xA2, 60, 127}}, {"pp/2 k60 p1.0000"}},
      {"14-bit controller",
       kMidiControllers,
       0xFFFF,
       {{0xB0, 7, 127}, {0xB0, 39, 5}},
       {"cc/0 s5 0x3fff n7 r127", "cc/0 s5 0x3f85 n7 r5"}},
      {"bank select keeps its LSB clear",
       kMidiControllers,
       0xFFFF,
       {{0xB0, 1, 127, 0xB0, 0, 127}},
       {"cc/0 s0 0x3fff n1 r127", "cc/0 s-1 0x3f80 n0 r127"}},
      {"bank select and program change",
       kMidiProgramChange | kMidiChannelMode,
       0xFFFF,
       {{0xB0, 0, 1, 0xB0, 32, 2, 0xC0, 5}, {0xC0, 6}},
       {"pc/0 b130 p5", "pc/0 b130 p6"}},
      {"another controller clears bank select",
       kMidiProgramChange | kMidiControllers,
       0xFFFF,
       {{0xB0, 0, 1, 0xB0, 32, 2, 0xB0, 7, 1, 0xC0, 5}},
       {"cc/0 s-1 0x80 n0 r1", "cc/0 s-1 0x82 n0 r2", "cc/0 s5 0x80 n7 r1", "pc/0 b0 p5"}},
      {"RPN data entry",
       kMidiRPN | kMidiControllers,
       0xFFFF,
       {{0xB0, 101, 0, 0xB0, 100, 2, 0xB0, 6, 64}},
       {"cc/0 s-1 0 n101 r0", "cc/0 s-1 0x2 n100 r2", "pn/0 #2 8192 n6 r64 k0"}},
      {"RPN flag alone handles no controller",
       kMidiRPN,
       0xFFFF,
       {{0xB0, 101, 0, 0xB0, 100, 2, 0xB0, 6, 64}},
       {}},
      {"RPN without its flag: plain controller",
       kMidiControllers,
       0xFFFF,
       {{0xB0, 101, 0, 0xB0, 100, 2, 0xB0, 6, 64}},
       {"cc/0 s-1 0 n101 r0", "cc/0 s-1 0x2 n100 r2", "cc/0 s-1 0 n6 r64"}},
      {"NRPN increment whatever the flags",
       kMidiChannelMode,
       0xFFFF,
       {{0xB0, 99, 1, 0xB0, 98, 3, 0xB0, 96, 9}},
       {"pn/0 #131 -1 n96 r9 k1"}},
      {"NRPN data entry and LSB",
       kMidiNRPN | kMidiChannelMode,
       0xFFFF,
       {{0xB0, 99, 1, 0xB0, 98, 3, 0xB0, 6, 10, 0xB0, 38, 3, 0xB0, 97, 1}},
       {"pn/0 #131 1280 n6 r10 k0", "pn/0 #131 1283 n6 r3 k0", "pn/0 #131 -1 n97 r1 k2"}},
      {"data entry without a parameter number",
       kMidiControllers,
       0xFFFF,
       {{0xB0, 100, 2, 0xB0, 6, 64}},
       {"cc/0 s-1 0x2 n100 r2", "cc/0 s-1 0x2000 n6 r64"}},
      {"increment without a parameter number",
       kMidiControllers,
       0xFFFF,
       {{0xB0, 96, 5}},
       {"cc/0 s-1 0x5 n96 r5"}},
      {"high controllers are 7-bit",
       kMidiControllers,
       0xFFFF,
       {{0xB5, 64, 127, 0xB5, 110, 3}},
       {"cc/5 s30 0x7f n64 r127", "cc/5 s70 0x3 n110 r3"}},
      {"channel mode", kMidiChannelMode, 0xFFFF, {{0xB2, 123, 0}}, {"mode/2 m3 v0 n123"}},
      {"channel mode as controller",
       kMidiControllers,
       0xFFFF,
       {{0xB2, 121, 5}},
       {"cc/2 s-1 0 n121 r5"}},
      {"channel mode needs a flag", kMidiNotes, 0xFFFF, {{0xB2, 121, 5}}, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.events, Interpret(r.flags, r.mask, r.records)) << r.what;
}

TEST(MidiInterpreter, ControllerSlots) {
  struct Range {
    int32_t from, to, slot;  // slot of `from`; -1 for none
  };
  const Range ranges[] = {{0, 0, -1},    {1, 5, 0},      {6, 6, -1},     {7, 31, 5},
                          {32, 32, -1},  {33, 37, 0},    {38, 38, -1},   {39, 95, 5},
                          {96, 101, -1}, {102, 119, 62}, {120, 127, -1}, {-5, -1, -1},
                          {128, 300, -1}};
  for (const Range& r : ranges)
    for (int32_t c = r.from; c <= r.to; ++c)
      EXPECT_EQ(r.slot < 0 ? -1 : r.slot + (c - r.from), GetControllerSlot(c)) << c;
}

TEST(MidiInterpreter, ResetKeepsFlagsAndMask) {
  MidiInterpreter in;
  in.SetFlags(kMidiControllers | kMidiProgramChange);
  in.SetChannelMask(1);
  const uint8_t rec[] = {0xB0, 0, 1, 0xB0, 32, 2, 0xC0, 5, 0xB0, 7, 100};
  const uint8_t* c = rec;
  int32_t n = sizeof rec;
  MidiEvent e;
  while (n > 0) in.ParseBytes(c, n, e);
  EXPECT_EQ(130, in.GetBank());
  EXPECT_EQ(100 << 7, in.GetControllerValue(7));
  in.Reset();
  EXPECT_EQ(0, in.GetBank());
  EXPECT_EQ(0, in.GetControllerValue(7));
  EXPECT_EQ(kMidiControllers | kMidiProgramChange, in.GetFlags());
  EXPECT_EQ(1, in.GetChannelMask());
}

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/HostServices.h"
#include "shell/ZUNProcessData.h"
#include "shell/ZunVST3MIDIOut.h"
#include "shell/ZunVST3MIDISend.h"
#include "vst3/Object.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A controller whose MIDI mapping is a fixed table; it counts the questions it is asked.
class TableMapping final : public vst3::Object<IMidiMapping> {
 public:
  std::map<std::tuple<int32, int16, int16>, ParamID> table;
  int asked = 0;
  tresult getMidiControllerAssignment(int32 bus, int16 channel, CtrlNumber controller,
                                      ParamID& id) override {
    ++asked;
    auto it = table.find({bus, channel, controller});
    if (it == table.end()) return kResultFalse;
    id = it->second;
    return kResultOk;
  }
};

struct Block {
  VST3EventList events;
  VST3ParameterSet changes;
  bridge::MidiTargets Targets() { return {events, changes}; }
  std::vector<Event> Events() {
    std::vector<Event> all(static_cast<size_t>(events.getEventCount()));
    for (int32 i = 0; i < events.getEventCount(); ++i) events.getEvent(i, all[size_t(i)]);
    return all;
  }
  // (id, offset, value) of every point.
  std::vector<std::tuple<ParamID, int32, double>> Points() {
    std::vector<std::tuple<ParamID, int32, double>> all;
    for (int32 i = 0; i < changes.getParameterCount(); ++i) {
      IParamValueQueue* q = changes.getParameterData(i);
      for (int32 p = 0; p < q->getPointCount(); ++p) {
        int32 offset = 0;
        ParamValue value = 0;
        q->getPoint(p, offset, value);
        all.emplace_back(q->getParameterId(), offset, value);
      }
    }
    return all;
  }
};

VST_MIDI::ControllerToParamMap MapOf(std::map<std::tuple<int32, int16, int16>, ParamID> table,
                                     int32 buses = 1) {
  TableMapping mapping;
  mapping.table = std::move(table);
  VST_MIDI::ControllerToParamMap map;
  map.Build(&mapping, buses);
  return map;
}

TEST(ControllerToParamMap, AsksEveryKeyOnceAndTheLastControllerOwnsAParameter) {
  TableMapping mapping;
  mapping.table = {{{0, 0, 7}, 12}, {{1, 15, 129}, 3}, {{0, 2, 1}, 3}, {{1, 0, 64}, 0x80000000u}};
  VST_MIDI::ControllerToParamMap map;
  map.Build(&mapping, 2);
  EXPECT_EQ(2 * 16 * 130, mapping.asked);

  struct Case {
    int16 bus, channel, controller;
    bool found;
    uint32 id;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 7, true, 12},
                                         {1, 15, 129, true, 3},
                                         {0, 2, 1, true, 3},
                                         {1, 0, 64, true, 0x80000000u},
                                         {0, 0, 8, false, 0},
                                         {2, 0, 7, false, 0},
                                         {-1, 0, 7, false, 0}}) {
    uint32 id = 0;
    EXPECT_EQ(c.found, map.Lookup(c.bus, c.channel, c.controller, id)) << c.controller;
    if (c.found) {
      EXPECT_EQ(c.id, id);
    }
  }
  int16 bus = 0, channel = 0, controller = 0;
  ASSERT_TRUE(map.ReverseLookup(3, bus, channel, controller));
  EXPECT_EQ(std::make_tuple(1, 15, 129), std::make_tuple(bus, channel, controller));
  ASSERT_EQ(3u, map.ReverseTable().size());
  EXPECT_EQ(0x80000000u, map.ReverseTable().back().id);  // ids compare unsigned

  map.Build(nullptr, 2);
  EXPECT_TRUE(map.ForwardTable().empty());
  map.Build(&mapping, 0);
  EXPECT_TRUE(map.ForwardTable().empty());
}

TEST(MidiSend, NoteOnCarriesTheHeaderAndCountsTheNote) {
  bridge::ZunVST3MIDISend send;
  Block block;
  const uint8_t on[] = {0x91, 60, 100};
  EXPECT_EQ(3, send.ConvertMidiMessage(0, 5, 960.0f, on, 3, true, nullptr, block.Targets()));
  ASSERT_EQ(1u, block.Events().size());
  const Event e = block.Events()[0];
  EXPECT_EQ(Event::kNoteOnEvent, e.type);
  EXPECT_EQ(0, e.busIndex);
  EXPECT_EQ(5, e.sampleOffset);
  EXPECT_EQ(2.0, e.ppqPosition);
  EXPECT_EQ(Event::kIsLive, e.flags);
  EXPECT_EQ(1, e.noteOn.channel);
  EXPECT_EQ(60, e.noteOn.pitch);
  EXPECT_FLOAT_EQ(100.0f / 127.0f, e.noteOn.velocity);
  EXPECT_EQ(-1.0f, e.noteOn.tuning);
  EXPECT_EQ(0, e.noteOn.length);
  EXPECT_EQ(-1, e.noteOn.noteId);
  EXPECT_EQ(1, send.HeldNotes(0, 1, 60));
  EXPECT_EQ(0, send.HeldNotes(1, 1, 60));
}

// Each message alone into a fresh block: what it adds and what it takes.
TEST(MidiSend, MessagesTable) {
  const VST_MIDI::ControllerToParamMap map =
      MapOf({{{0, 0, 7}, 12}, {{0, 0, 129}, 20}, {{0, 2, 128}, 21}, {{0, 0, 64}, 30}});
  struct Case {
    std::vector<uint8_t> bytes;
    int16_t consumed;
    std::vector<uint16> eventTypes;
    std::vector<std::tuple<ParamID, int32, double>> points;
  };
  const std::vector<Case> cases = {
      {{0xB0, 7, 127}, 3, {}, {{12, 4, 0.9921875}}},
      {{0xB1, 7, 127}, 3, {}, {}},  // channel 1 is not mapped
      {{0xE0, 0x7F, 0x7F}, 3, {}, {{20, 4, 16383.0 / 16384.0}}},
      {{0xE0, 0x00, 0x40}, 3, {}, {{20, 4, 0.5}}},
      {{0xD2, 64}, 2, {}, {{21, 4, 0.5}}},
      {{0xC3, 5}, 2, {}, {}},
      {{0xA0, 60, 64}, 3, {Event::kPolyPressureEvent}, {}},
      {{0x80, 60, 64}, 3, {Event::kNoteOffEvent}, {}},
      {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 6, {Event::kDataEvent}, {}},
      {{0xF0, 0x7E, 0x7F, 0x09, 0x01}, 5, {}, {}},
      {{0xF0, 0x01, 0xF7, 0x90, 60, 1}, 3, {Event::kDataEvent}, {}},
      {{0xF8}, 1, {}, {}},
      {{0xF2, 1, 2}, 3, {}, {}},
      {{0xF3, 1}, 2, {}, {}},
      {{0x45, 1, 2}, 0, {}, {}},
      // Cut short: dropped whole, nothing read past the end.
      {{0x90, 60}, 2, {}, {}},
      {{0xB0}, 1, {}, {}},
      {{0xF2, 1}, 2, {}, {}},
  };
  for (const Case& c : cases) {
    bridge::ZunVST3MIDISend send;
    Block block;
    auto copy = std::make_unique<uint8_t[]>(c.bytes.size());  // exact size for the sanitizer
    std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
    EXPECT_EQ(c.consumed,
              send.ConvertMidiMessage(0, 4, 0.0f, copy.get(), static_cast<int16_t>(c.bytes.size()),
                                      false, &map, block.Targets()))
        << int(c.bytes[0]);
    std::vector<uint16> types;
    for (const Event& e : block.Events()) types.push_back(e.type);
    EXPECT_EQ(c.eventTypes, types) << int(c.bytes[0]);
    EXPECT_EQ(c.points, block.Points()) << int(c.bytes[0]);
  }
}

TEST(MidiSend, ValuesOfPressureNoteOffAndSysEx) {
  bridge::ZunVST3MIDISend send;
  Block block;
  const uint8_t bytes[] = {0xA2, 61, 127, 0x83, 62, 127, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  send.ConvertMidiPacket(3, 7, 480.0f, bytes, sizeof bytes, false, nullptr, block.Targets());
  const std::vector<Event> events = block.Events();
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ(3, events[0].busIndex);
  EXPECT_EQ(1.0, events[0].ppqPosition);
  EXPECT_EQ(0, events[0].flags);
  EXPECT_EQ(2, events[0].polyPressure.channel);
  EXPECT_EQ(61, events[0].polyPressure.pitch);
  EXPECT_EQ(127.0f / 128.0f, events[0].polyPressure.pressure);  // divided by 128
  EXPECT_EQ(-1, events[0].polyPressure.noteId);
  EXPECT_EQ(3, events[1].noteOff.channel);
  EXPECT_EQ(1.0f, events[1].noteOff.velocity);
  EXPECT_EQ(-1.0f, events[1].noteOff.tuning);
  EXPECT_EQ(-1, events[1].noteOff.noteId);
  ASSERT_EQ(6u, events[2].data.size);
  EXPECT_EQ(DataEvent::kMidiSysEx, events[2].data.type);
  EXPECT_NE(bytes + 6, events[2].data.bytes);  // a copy the list keeps
  EXPECT_EQ(0, std::memcmp(bytes + 6, events[2].data.bytes, 6));
}

TEST(MidiSend, APacketWalkStepsOverStrayBytesAndReportsThem) {
  auto& services = vexahost::HostServices::Get();
  services.ClearReports();
  bridge::ZunVST3MIDISend send;
  Block block;
  const uint8_t bytes[] = {0x45, 0x46, 0x90, 60, 100, 0x12, 0x80, 60, 0};
  send.ConvertMidiPacket(0, 0, 0.0f, bytes, sizeof bytes, false, nullptr, block.Targets());
  std::vector<uint16> types;
  for (const Event& e : block.Events()) types.push_back(e.type);
  EXPECT_EQ((std::vector<uint16>{Event::kNoteOnEvent, Event::kNoteOffEvent}), types);
  EXPECT_EQ(std::vector<std::string>(3, "debug ZunVST3MIDISend: Not a supported event"),
            services.Reports());
  EXPECT_EQ(0, send.HeldNotes(0, 0, 60));
  services.ClearReports();
}

TEST(MidiSend, AllNotesOffReleasesWhatIsHeldAndTheTouchedSustainOnce) {
  // Sustain of channels 0 and 1 drive one parameter; it is reset once.
  const VST_MIDI::ControllerToParamMap map = MapOf({{{0, 0, 64}, 30}, {{0, 1, 64}, 30}});
  bridge::ZunVST3MIDISend send;
  Block in;
  const uint8_t bytes[] = {0x90, 60, 100, 0x90, 60, 90, 0x80, 60, 0,   0x91, 62, 1,
                           0x91, 62, 0,   0x92, 64, 5,  0xB0, 64, 127, 0xB1, 64, 127};
  send.ConvertMidiPacket(0, 0, 0.0f, bytes, sizeof bytes, false, &map, in.Targets());
  EXPECT_EQ(1, send.HeldNotes(0, 0, 60));
  EXPECT_EQ(0, send.HeldNotes(0, 1, 62));  // velocity 0 released it
  EXPECT_EQ(1, send.HeldNotes(0, 2, 64));
  ASSERT_EQ(6u, in.Events().size());
  EXPECT_EQ(Event::kNoteOffEvent, in.Events()[4].type);
  EXPECT_EQ(0.0f, in.Events()[4].noteOff.velocity);

  Block out;
  send.SendAllNotesOff(0, 9, 480.0f, &map, out.Targets());
  std::vector<std::tuple<int, int, int32, float>> offs;
  for (const Event& e : out.Events()) {
    ASSERT_EQ(Event::kNoteOffEvent, e.type);
    EXPECT_EQ(1.0, e.ppqPosition);
    offs.emplace_back(e.noteOff.channel, e.noteOff.pitch, e.sampleOffset, e.noteOff.velocity);
  }
  EXPECT_EQ((std::vector<std::tuple<int, int, int32, float>>{{0, 60, 9, 0.5f}, {2, 64, 9, 0.5f}}),
            offs);
  EXPECT_EQ((std::vector<std::tuple<ParamID, int32, double>>{{30, 9, 0.0}}), out.Points());
  EXPECT_EQ(0, send.HeldNotes(0, 0, 60));

  Block again;
  send.SendAllNotesOff(0, 0, 0.0f, &map, again.Targets());
  EXPECT_TRUE(again.Events().empty());
  EXPECT_TRUE(again.Points().empty());
}

// With room for two ports, a third port's messages are dropped and counted; the known ports go
// on, and a reset of the unknown port releases nothing.
TEST(MidiSend, APortBeyondTheReservedRoomIsDroppedAndCounted) {
  bridge::ZunVST3MIDISend send;
  send.Reserve(1, 2);
  Block block;
  const uint8 on[6] = {0x90, 60, 100, 0x91, 61, 100};
  send.ConvertMidiPacket(0, 0, 0, on, 6, false, nullptr, block.Targets());
  send.ConvertMidiPacket(4, 0, 0, on, 6, false, nullptr, block.Targets());
  send.ConvertMidiPacket(2, 0, 0, on, 6, false, nullptr, block.Targets());
  EXPECT_EQ(4u, block.Events().size());
  EXPECT_EQ(1, send.HeldNotes(0, 1, 61));
  EXPECT_EQ(1, send.HeldNotes(4, 0, 60));
  EXPECT_EQ(0, send.HeldNotes(2, 0, 60));
  EXPECT_EQ(1, send.DroppedMessages()) << "the packet's rest goes with its first message";
  block.events.Clear();
  send.SendAllNotesOff(2, 0, 0, nullptr, block.Targets());
  EXPECT_TRUE(block.Events().empty());
  send.SendAllNotesOff(4, 0, 0, nullptr, block.Targets());
  EXPECT_EQ(2u, block.Events().size());
}

TEST(MidiSend, TheCounterStopsAt127) {
  bridge::ZunVST3MIDISend send;
  Block block;
  const uint8_t on[] = {0x90, 10, 1};
  for (int i = 0; i < 130; ++i)
    send.ConvertMidiMessage(0, 0, 0.0f, on, 3, false, nullptr, block.Targets());
  EXPECT_EQ(127, send.HeldNotes(0, 0, 10));
  Block out;
  send.SendAllNotesOff(0, 0, 0.0f, nullptr, out.Targets());
  EXPECT_EQ(127, out.events.getEventCount());
}

// A bend wheel moved and let go within one long block, in the room the processor reserves:
// every point reaches the plug-in, so the wheel's resting value is not lost.
TEST(MidiSend, ADenseBendKeepsEveryPointBeyondTheReservedRoom) {
  const VST_MIDI::ControllerToParamMap map = MapOf({{{0, 0, 129}, 20}});
  bridge::ZunVST3MIDISend send;
  Block block;
  block.changes.Reserve(ZUNProcessData::kSpareQueues, ZUNProcessData::kPointsPerQueue);
  const int32 bends = 2 * ZUNProcessData::kPointsPerQueue;
  for (int32 i = 0; i < bends; ++i) {
    const uint8_t msb = i + 1 < bends ? static_cast<uint8_t>(64 + i % 60) : 64;
    const uint8_t bend[] = {0xE0, 0, msb};
    send.ConvertMidiMessage(0, i * 40, 0.0f, bend, 3, false, &map, block.Targets());
  }
  const auto points = block.Points();
  ASSERT_EQ(static_cast<size_t>(bends), points.size());
  EXPECT_EQ(std::make_tuple(ParamID{20}, (bends - 1) * 40, 0.5), points.back());
  EXPECT_EQ(0, block.changes.Dropped());
}

// Every key held on every channel, then a reset, in the room the processor reserves: every
// note gets its note-off.
TEST(MidiSend, AllNotesOffBeyondTheReservedRoomReleasesEveryNote) {
  bridge::ZunVST3MIDISend send;
  Block held;
  for (uint8_t channel = 0; channel < 16; ++channel) {
    for (uint8_t key = 0; key < 128; ++key) {
      const uint8_t on[] = {static_cast<uint8_t>(0x90 | channel), key, 100};
      send.ConvertMidiMessage(0, 0, 0.0f, on, 3, false, nullptr, held.Targets());
    }
  }
  Block reset;
  reset.events.Reserve(ZUNProcessData::kEventRoom, ZUNProcessData::kSysexRoom);
  send.SendAllNotesOff(0, 0, 0.0f, nullptr, reset.Targets());
  const std::vector<Event> offs = reset.Events();
  ASSERT_EQ(16u * 128u, offs.size());
  EXPECT_EQ(Event::kNoteOffEvent, offs.back().type);
  EXPECT_EQ(15, offs.back().noteOff.channel);
  EXPECT_EQ(127, offs.back().noteOff.pitch);
  EXPECT_EQ(0, reset.events.Dropped());
}

// ---- MIDI out ---------------------------------------------------------------------------

// What the host's output got: "time flags: bytes" per packet, in hex.
struct RecordingSink final : bridge::MidiOutSink {
  std::vector<std::string> packets;
  std::vector<int32_t> sends;  // packets per call
  void Send(const ZunMIDIEventRecord* records, int32_t count) override {
    sends.push_back(count);
    for (int32_t i = 0; i < count; ++i) {
      const ZunMIDIEventRecord& r = records[i];
      const int64_t time = r.time;
      const uint16_t word = r.word, length = r.length;
      std::string text = std::to_string(time) + " " + std::to_string(word) + ":";
      for (int b = 0; b < length && b < 3; ++b) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", r.data[b]);
        text += hex;
      }
      if (length > 3) text += " +" + std::to_string(length);
      const uint16_t kind = r.kind;
      EXPECT_EQ(0, kind);
      packets.push_back(text);
    }
  }
};

TEST(MidiOut, MappedOutputParametersBecomeControllerPacketsOthersWaitForTheController) {
  const VST_MIDI::ControllerToParamMap map =
      MapOf({{{0, 2, 7}, 10}, {{0, 0, 129}, 11}, {{0, 5, 128}, 12}});
  VST3ParameterSet out;
  int32 index = 0, point = 0;
  out.Add(10, index)->addPoint(0, 0.5, point);
  out.Add(10, index)->addPoint(64, 1.0, point);
  out.Add(11, index)->addPoint(3, 1.0, point);
  out.Add(12, index)->addPoint(4, 0.5, point);
  out.Add(13, index)->addPoint(5, 0.25, point);  // not mapped
  RecordingSink sink;
  bridge::ControllerChanges changes;
  bridge::ZunVST3MIDIOut midiOut;
  midiOut.DeliverParameters(out, &map, 48000.0, &sink, changes);
  EXPECT_EQ((std::vector<std::string>{"48000 2: B2 07 40", "48064 2: B2 07 7F", "48003 2: E0 7F 7F",
                                      "48004 2: D5 40"}),
            sink.packets);
  AutomationEvent e;
  ASSERT_TRUE(changes.pop_front(e));
  EXPECT_EQ(48005.0, e.time);
  EXPECT_EQ(13u, e.id);
  EXPECT_EQ(0.25, e.value);
  EXPECT_EQ(AutomationEvent::kDelivered, e.source);
  EXPECT_FALSE(changes.pop_front(e));

  // Without a host output nothing mapped is sent; the others still wait for the controller.
  midiOut.DeliverParameters(out, &map, 0.0, nullptr, changes);
  EXPECT_EQ(1, changes.size());
}

TEST(MidiOut, OutputChangesWaitForAControllerThatFallsBehind) {
  // Far more unmapped points than the queue's one node holds, with no spare node and nothing
  // taken between blocks: the node's values come first, then each parameter's last word; an
  // id without a slot is lost and counted.
  bridge::ControllerChanges changes;
  changes.SetIds({30, 20});
  bridge::ZunVST3MIDIOut midiOut;
  const int32 points = 3 * bridge::ControllerChanges::kNodeSize + 8;
  for (int32 block = 0; block < 3; ++block) {
    VST3ParameterSet out;
    int32 index = 0, point = 0;
    out.Reserve(4, points);
    for (int32 j = 0; j < points; ++j) {
      out.Add(20, index)->addPoint(j, j / double(points), point);
      if (j % 2 == 0) out.Add(30, index)->addPoint(j, 1.0 - j / double(points), point);
    }
    if (block == 2) out.Add(40, index)->addPoint(0, 0.5, point);
    midiOut.DeliverParameters(out, nullptr, 100.0 + 1000.0 * block, nullptr, changes);
  }
  EXPECT_EQ(1, midiOut.Dropped());
  EXPECT_EQ(bridge::ControllerChanges::kNodeSize + 2, changes.size());
  std::vector<AutomationEvent> taken;
  AutomationEvent e;
  while (changes.pop_front(e)) taken.push_back(e);
  ASSERT_EQ(size_t(bridge::ControllerChanges::kNodeSize + 2), taken.size());
  EXPECT_EQ(20u, taken[0].id);
  EXPECT_EQ(100.0, taken[0].time);
  const AutomationEvent& last20 = taken[taken.size() - 2];
  const AutomationEvent& last30 = taken.back();
  EXPECT_EQ(20u, last20.id);
  EXPECT_EQ(2100.0 + points - 1, last20.time);
  EXPECT_EQ((points - 1) / double(points), last20.value);
  EXPECT_EQ(30u, last30.id);
  EXPECT_EQ(2100.0 + points - 2, last30.time);
  EXPECT_EQ(1.0 - (points - 2) / double(points), last30.value);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(changes.pop_front(e));
}

Event NoteOn(int32 offset, int16 channel, int16 pitch, float velocity, int32 length,
             bool live = true) {
  Event e{};
  e.type = Event::kNoteOnEvent;
  e.sampleOffset = offset;
  e.flags = live ? Event::kIsLive : 0;
  e.noteOn = {channel, pitch, 0.0f, velocity, length, -1};
  return e;
}

TEST(MidiOut, EventsBecomePacketsAndLongNotesOweANoteOff) {
  VST3EventList events;
  Event on = NoteOn(10, 3, 60, 1.0f, 1000);
  Event shortOn = NoteOn(12, 0, 62, 0.5f, 0, false);
  Event off{};
  off.type = Event::kNoteOffEvent;
  off.sampleOffset = 20;
  off.noteOff = {1, 61, 0.25f, -1, 0.0f};
  Event pressure{};
  pressure.type = Event::kPolyPressureEvent;
  pressure.sampleOffset = 30;
  pressure.polyPressure = {2, 64, 0.75f, -1};
  Event odd = NoteOn(40, 17, 200, 2.0f, 0);  // channel and pitch outside their ranges
  for (Event* e : {&on, &shortOn, &off, &pressure, &odd}) events.addEvent(*e);

  RecordingSink sink;
  bridge::ZunVST3MIDIOut midiOut;
  midiOut.DeliverEvents(events, 48000.0, &sink);
  EXPECT_EQ((std::vector<std::string>{"48010 2: 93 3C 7F", "48012 0: 90 3E 40", "48020 0: 81 3D 20",
                                      "48030 0: A2 40 5F", "48040 2: 91 48 7F"}),
            sink.packets);
  EXPECT_EQ(1u, midiOut.ScheduledNoteOffs());
  sink.packets.clear();
  EXPECT_EQ(1, midiOut.FlushScheduledNoteOffs(48512.0, &sink));
  EXPECT_EQ(1, midiOut.FlushScheduledNoteOffs(49010.0, &sink)) << "due at 49010, not before";
  EXPECT_EQ(0, midiOut.FlushScheduledNoteOffs(49024.0, &sink));
  EXPECT_EQ(std::vector<std::string>{"49010 2: 83 3C 40"}, sink.packets);
}

TEST(MidiOut, SystemExclusiveIsCutIntoPacketsOfAtMost256Bytes) {
  std::vector<uint8_t> bytes(600);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  Event sysex{};
  sysex.type = Event::kDataEvent;
  sysex.sampleOffset = 5;
  sysex.data = {static_cast<uint32>(bytes.size()), DataEvent::kMidiSysEx, bytes.data()};
  VST3EventList events;
  events.addEvent(sysex);

  struct Capture final : bridge::MidiOutSink {
    std::vector<ZunMIDIEventRecord> packets;
    void Send(const ZunMIDIEventRecord* r, int32_t n) override { packets.assign(r, r + n); }
  } sink;
  bridge::ZunVST3MIDIOut midiOut;
  midiOut.DeliverEvents(events, 100.0, &sink);
  ASSERT_EQ(3u, sink.packets.size());
  std::vector<uint8_t> joined;
  const uint16_t lengths[] = {256, 256, 88}, flags[] = {0, 1, 1};
  for (size_t j = 0; j < 3; ++j) {
    const uint16_t length = sink.packets[j].length, word = sink.packets[j].word;
    EXPECT_EQ(lengths[j], length);
    EXPECT_EQ(flags[j], word);
    const int64_t time = sink.packets[j].time;
    EXPECT_EQ(105, time);
    joined.insert(joined.end(), sink.packets[j].data,
                  sink.packets[j].data + sink.packets[j].length);
  }
  EXPECT_EQ(bytes, joined);

  // Room for two packets only: the message is dropped whole and counted.
  bridge::ZunVST3MIDIOut small(1024, 2);
  sink.packets.clear();
  small.DeliverEvents(events, 100.0, &sink);
  EXPECT_TRUE(sink.packets.empty());
  EXPECT_EQ(1, small.Dropped());
}

TEST(MidiOut, NoteOffsBeyondTheRoomAreDroppedAndDueOnesGoWithoutAnOutput) {
  VST3EventList events;
  Event notes[] = {NoteOn(0, 0, 60, 1.0f, 300), NoteOn(1, 0, 61, 1.0f, 100),
                   NoteOn(2, 0, 62, 1.0f, 200)};
  for (Event& e : notes) events.addEvent(e);
  bridge::ZunVST3MIDIOut midiOut(2, 4);
  midiOut.DeliverEvents(events, 0.0, nullptr);
  EXPECT_EQ(2u, midiOut.ScheduledNoteOffs());
  EXPECT_EQ(1, midiOut.Dropped());
  RecordingSink sink;
  EXPECT_EQ(1, midiOut.FlushScheduledNoteOffs(150.0, nullptr)) << "due, dropped: no output";
  EXPECT_EQ(0, midiOut.FlushScheduledNoteOffs(2251799813685247.0, &sink));
  EXPECT_EQ(std::vector<std::string>{"300 2: 80 3C 40"}, sink.packets);
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MidiTestSupport.h"
#include "core/com/HostText.h"
#include "core/kernel/Kernel.h"
#include "core/midi/MIDIBundleDescription.h"
#include "core/midi/MidiBundleEvents.h"
#include "core/midi/ZunPluginHostMIDI.h"
#include "core/text/UtfConvert.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"

using namespace VexaPluginFramework;
using vexahost::HostMidi;

namespace {

struct Text {
  std::string s;
  HostTextRecord r;
  explicit Text(std::string t, uint8_t utf8 = 1) : s(std::move(t)) {
    r = {s.data(), utf8, int32_t(s.size() + 1)};
  }
};

std::vector<ZunPluginMIDI::PortDescription> Ports(
    const std::vector<MIDIBundleDescription>& bundles) {
  std::vector<ZunPluginMIDI::PortDescription> out;
  for (const auto& b : bundles) {
    ZunPluginMIDI::PortDescription d;
    d.name = ToUtf8(b.GetName());
    d.channelMask = b.GetChannelMask();
    for (int32_t i = 0; i < b.GetConnectedChannelCount(); ++i)
      d.channelNames.emplace_back(i, ToUtf8(b.GetChannelName(i)));
    out.push_back(std::move(d));
  }
  return out;
}

// A processor's MIDI side: a connection over the host's service and its bundles.
struct Processor {
  std::vector<MIDIBundleDescription> bundles;
  ZunPluginHostMIDI midi{this};
  MidiBundleEvents events;
  bool connected = false;

  Processor(std::vector<MIDIBundleDescription> b, int32_t flags, const char* effectName = "Synth 1")
      : bundles(std::move(b)) {
    Text maker("VEXA"), product("Test"), prefix(effectName);
    connected =
        midi.Connect(maker.r, product.r, 0, prefix.r, 64, 512, 48000.0, 1024, Ports(bundles), 0);
    events.Setup(bundles, [flags](int32_t) { return flags; });
  }
};

std::vector<std::string> Events(const MidiBundleEvents& e, size_t bundle) {
  std::vector<std::string> out;
  for (const auto& ev : e.GetBundle(bundle).events) out.push_back(Describe(ev));
  return out;
}

}  // namespace

TEST(MIDIBundleDescription, ChannelNamesAndMask) {
  MIDIBundleDescription one(u"Keys", 1), many(u"Keys", 20, {u"Lead", u"Bass"}), unnamed(u"", 1);
  EXPECT_EQ(u"Keys", one.GetChannelName(0));
  EXPECT_EQ(u"Lead", many.GetChannelName(0));
  EXPECT_EQ(u"Keys 2", many.GetChannelName(2));
  EXPECT_EQ(u"0", unnamed.GetChannelName(0));
  EXPECT_EQ(0x0001, one.GetChannelMask());
  EXPECT_EQ(16, many.GetConnectedChannelCount());
  EXPECT_EQ(0xFFFF, many.GetChannelMask());
  EXPECT_EQ(0, MIDIBundleDescription(u"x", 0).GetChannelMask());
}

TEST(ZunPluginHostMIDI, PortsDeliveryFlushAndSlices) {
  Processor p({MIDIBundleDescription(u"Keys", 20, {u"Lead"}), MIDIBundleDescription(u"", 2)},
              Midi::kMidiNotes);
  ASSERT_TRUE(p.connected);
  ASSERT_TRUE(p.midi.IsConnected());
  const auto ports = HostMidi::Get().Ports();
  const int32_t keys = HostMidi::Get().FindPort("Synth 1 : Keys");
  const int32_t second = HostMidi::Get().FindPort("Synth 1");
  ASSERT_GE(keys, 0);
  ASSERT_GE(second, 0);
  const auto& info = ports[static_cast<size_t>(keys)];
  EXPECT_EQ(0xFFFF, info.channelMask);
  EXPECT_EQ(static_cast<int32_t>(512 * 1.5 + 64), info.latency);
  ASSERT_EQ(16u, info.channelNames.size());
  EXPECT_EQ("Lead", info.channelNames[0].second);
  EXPECT_EQ("Keys 15", info.channelNames[15].second);
  EXPECT_EQ("VEXA", info.maker);
  EXPECT_EQ(&p, info.context);

  using vexahost::HostMidi;
  HostMidi::Get().Send(
      keys, {HostMidi::MakeRecord(10, {0x90, 60, 100}), HostMidi::MakeRecord(300, {0x80, 60, 0})});
  HostMidi::Get().Send(second, {HostMidi::MakeRecord(20, {0x91, 61, 100, 0x92, 62, 100}),
                                HostMidi::MakeRecord(30, {0x90, 63, 100})});
  HostMidi::Get().WaitDelivered();
  EXPECT_TRUE(HostMidi::Get().Flush(second));  // port 1's pending events go; port 0's stay

  FakeTimeline t;
  p.events.Gather(p.midi, &t);
  EXPECT_EQ((std::vector<std::string>{"on/0 k60 v0.7874 @10", "off/0 k60 v0.0000 @300"}),
            Events(p.events, 0));
  EXPECT_TRUE(Events(p.events, 1).empty());

  // Slices of 0-200 and 200-512: the second event rebased to its slice; empty calls too.
  std::vector<std::string> calls;
  auto handle = [&](int32_t bundle, const Midi::MidiEvent* first, int32_t count, int32_t length) {
    std::string c =
        std::to_string(bundle) + ":" + std::to_string(count) + "/" + std::to_string(length);
    for (int32_t i = 0; i < count; ++i) (c += ' ') += Describe(first[i]);
    calls.push_back(c);
  };
  p.events.DispatchSlice(0, 200, handle);
  p.events.DispatchSlice(200, 312, handle);
  EXPECT_EQ((std::vector<std::string>{"0:1/200 on/0 k60 v0.7874 @10", "1:0/200",
                                      "0:1/312 off/0 k60 v0.0000 @100", "1:0/312"}),
            calls);
  p.events.Release();
  EXPECT_TRUE(Events(p.events, 0).empty());

  // Records for the second port after the flush arrive; a channel outside its mask does not.
  HostMidi::Get().Send(second, {HostMidi::MakeRecord(5, {0x91, 64, 127, 0x95, 65, 127})});
  HostMidi::Get().WaitDelivered();
  t.position = 512;
  p.events.Gather(p.midi, &t);
  EXPECT_EQ((std::vector<std::string>{"on/1 k64 v1.0000"}), Events(p.events, 1));
  p.events.Release();

  // While the critical section is held elsewhere the block gathers nothing; the next does.
  HostMidi::Get().Send(keys, {HostMidi::MakeRecord(1030, {0x90, 1, 1})});
  HostMidi::Get().WaitDelivered();
  t.position = 1024;
  CriticalSection::Enter(p.midi.GetCriticalSection());
  std::thread audio([&] { p.events.Gather(p.midi, &t); });
  audio.join();
  CriticalSection::Leave(p.midi.GetCriticalSection());
  EXPECT_TRUE(Events(p.events, 0).empty());
  t.position = 1536;
  p.events.Gather(p.midi, &t);
  EXPECT_EQ((std::vector<std::string>{"on/0 k1 v0.0079"}), Events(p.events, 0));

  p.midi.Disconnect();
  EXPECT_FALSE(p.midi.IsConnected());
  EXPECT_EQ(nullptr, p.midi.GetEventQueue());
  EXPECT_FALSE(HostMidi::Get().Ports()[static_cast<size_t>(keys)].open);
  EXPECT_FALSE(HostMidi::Get().Flush(keys));
  p.events.Gather(p.midi, &t);  // no queue: nothing, no crash
}

TEST(ZunPluginHostMIDI, NoServiceMeansNoConnection) {
  vexahost::HostModel::Get().SetHookAnswers(kZunHookMIDIReceiver, false);
  Processor p({MIDIBundleDescription(u"Keys", 1)}, Midi::kMidiNotes);
  vexahost::HostModel::Get().SetHookAnswers(kZunHookMIDIReceiver, true);
  EXPECT_FALSE(p.connected);
  EXPECT_FALSE(p.midi.IsConnected());
  FakeTimeline t;
  p.events.Gather(p.midi, &t);
  int calls = 0;
  p.events.DispatchSlice(0, 512, [&](int32_t, const Midi::MidiEvent*, int32_t count, int32_t) {
    EXPECT_EQ(0, count);
    ++calls;
  });
  EXPECT_EQ(1, calls);
}

TEST(ZunPluginHostMIDI, ReconnectReplacesThePorts) {
  Processor p({MIDIBundleDescription(u"A", 1)}, Midi::kMidiNotes, "Re");
  const int32_t first = HostMidi::Get().FindPort("Re : A");
  ASSERT_GE(first, 0);
  Text maker("VEXA"), product("Test"), prefix("Re2");
  ASSERT_TRUE(
      p.midi.Connect(maker.r, product.r, 0, prefix.r, 0, 256, 48000.0, 1024, Ports(p.bundles), 0));
  EXPECT_FALSE(HostMidi::Get().Ports()[static_cast<size_t>(first)].open);
  const int32_t second = HostMidi::Get().FindPort("Re2 : A");
  ASSERT_GE(second, 0);
  EXPECT_EQ(384, HostMidi::Get().Ports()[static_cast<size_t>(second)].latency);
  p.midi.SetBlockTiming(10, 100);
  EXPECT_EQ(160, HostMidi::Get().Ports()[static_cast<size_t>(second)].latency);
  EXPECT_EQ(100, p.midi.GetEventQueue()->GetBlockLength());
  Text renamed("Other", 0);
  p.midi.Rename(renamed.r);
  EXPECT_EQ(second, HostMidi::Get().FindPort("Other : A"));
  EXPECT_TRUE(HostMidi::Get().Ports()[static_cast<size_t>(second)].nameUtf8);
}

// The host's delivery thread feeds the queue while the audio thread gathers block after block
// and a control thread flushes another port: every event of the first port arrives once, in
// order.
TEST(ZunPluginHostMIDIStress, DeliveryThreadAgainstAudioThread) {
  Processor p({MIDIBundleDescription(u"Main", 1), MIDIBundleDescription(u"Side", 1)},
              Midi::kMidiControllers, "Stress");
  ASSERT_TRUE(p.connected);
  const int32_t main = HostMidi::Get().FindPort("Stress : Main");
  const int32_t side = HostMidi::Get().FindPort("Stress : Side");
  constexpr int kEvents = 200000;
  constexpr int kPerBatch = 500;
  std::atomic<bool> sent{false};
  std::thread host([&] {
    for (int base = 0; base < kEvents; base += kPerBatch) {
      std::vector<ZunMIDIEventRecord> records, noise;
      for (int i = base; i < base + kPerBatch; ++i) {
        records.push_back(HostMidi::MakeRecord(i / 8, {0xB0, static_cast<uint8_t>(64 + i % 32),
                                                       static_cast<uint8_t>((i / 32) & 0x7F)}));
        if (i % 50 == 0) noise.push_back(HostMidi::MakeRecord(i / 8, {0x90, 1, 1}));
      }
      HostMidi::Get().Send(main, std::move(records), 37);
      HostMidi::Get().Send(side, std::move(noise));
      if (base % 20000 == 0) HostMidi::Get().Flush(side);
    }
    HostMidi::Get().WaitDelivered();
    sent = true;
  });
  FakeTimeline t;
  int next = 0;
  bool ok = true;
  for (;;) {
    const bool finished = sent.load();
    p.events.Gather(p.midi, &t);
    for (const auto& e : p.events.GetBundle(0).events) {
      const int i = next++;
      const auto* c = e.Get<Midi::Controller>();
      if (ok && (!c || c->number != 64 + i % 32 || c->rawValue != ((i / 32) & 0x7F))) {
        ADD_FAILURE() << "event " << i << " came out as " << Describe(e);
        ok = false;
      }
    }
    p.events.Release();
    if (finished && p.midi.GetEventQueue()->GetFifoCount() == 0 &&
        p.midi.GetEventQueue()->GetPendingCount() == 0) {
      p.events.Gather(p.midi, &t);  // a last look after the final delivery
      next += static_cast<int>(p.events.GetBundle(0).events.size());
      p.events.Release();
      break;
    }
    t.position += 512;
  }
  host.join();
  EXPECT_EQ(kEvents, next);
}

namespace {

// A kernel that asks for notes on bundle 0 and controllers on bundle 1, and records what
// each slice hands it.
class RecordingKernel final : public Kernel {
 public:
  std::vector<std::string> calls;

  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t) override {}
  void TailEnded() override {}
  void Process(const ChannelRecord*, ChannelRecord*, ChannelRecord*, int32_t, ChannelRecord*,
               int32_t, const ZunRampValue*, int32_t, int32_t) override {}
  void Activated() override {}
  void Deactivated() override {}
  int32_t GetMIDIFlags(int32_t bundle) override {
    return bundle == 0 ? Midi::kMidiNotes : Midi::kMidiControllers;
  }
  void HandleMIDI(int32_t bundle, const Midi::MidiEvent* events, int32_t count,
                  int32_t sliceLength) override {
    std::string c =
        std::to_string(bundle) + ":" + std::to_string(count) + "/" + std::to_string(sliceLength);
    for (int32_t i = 0; i < count; ++i) (c += ' ') += Describe(events[i]);
    calls.push_back(c);
  }
};

}  // namespace

TEST(MidiBundleEvents, KernelGetsEverySliceOfEveryBundle) {
  std::vector<MIDIBundleDescription> bundles = {MIDIBundleDescription(u"Notes", 1),
                                                MIDIBundleDescription(u"Controls", 1)};
  ZunPluginHostMIDI midi(nullptr);
  Text maker("VEXA"), product("Test"), prefix("Kernel");
  ASSERT_TRUE(
      midi.Connect(maker.r, product.r, 0, prefix.r, 0, 256, 48000.0, 1024, Ports(bundles), 0));
  RecordingKernel kernel;
  MidiBundleEvents events;
  events.Setup(bundles, kernel);
  const int32_t notes = HostMidi::Get().FindPort("Kernel : Notes");
  const int32_t controls = HostMidi::Get().FindPort("Kernel : Controls");
  HostMidi::Get().Send(notes, {HostMidi::MakeRecord(4, {0x90, 60, 127, 0xB0, 7, 1}),
                               HostMidi::MakeRecord(200, {0x80, 60, 0})});
  HostMidi::Get().Send(controls, {HostMidi::MakeRecord(100, {0x90, 1, 1, 0xB0, 7, 127})});
  HostMidi::Get().WaitDelivered();
  FakeTimeline t;
  events.Gather(midi, &t);
  for (auto [start, length] : {std::pair{0, 100}, std::pair{100, 100}, std::pair{200, 56}})
    events.DispatchSlice(start, length, kernel);
  events.Release();
  EXPECT_EQ((std::vector<std::string>{"0:1/100 on/0 k60 v1.0000 @4", "1:0/100", "0:0/100",
                                      "1:1/100 cc/0 s5 0x3fff n7 r127", "0:1/56 off/0 k60 v0.0000",
                                      "1:0/56"}),
            kernel.calls);
}

// One block with more events than a bundle's list has room for: the list keeps its room and
// the rest of the burst comes in the next blocks, in order, counted late; nothing is lost.
TEST(MidiBundleEvents, BurstsPastTheListsRoomWaitForTheNextBlocks) {
  std::vector<MIDIBundleDescription> bundles = {MIDIBundleDescription(u"Notes", 1)};
  ZunPluginHostMIDI midi(nullptr);
  Text maker("VEXA"), product("Test"), prefix("Burst");
  ASSERT_TRUE(
      midi.Connect(maker.r, product.r, 0, prefix.r, 4096, 512, 48000.0, 1024, Ports(bundles), 0));
  MidiBundleEvents events;
  events.Setup(bundles, [](int32_t) { return 0x7FFFFFFF; });
  const int32_t port = HostMidi::Get().FindPort("Burst : Notes");
  constexpr int kSent = 500;
  std::vector<ZunMIDIEventRecord> records;
  for (int i = 0; i < kSent; ++i)
    records.push_back(HostMidi::MakeRecord(i, {0x90, uint8_t(i & 0x7F), 100}));
  HostMidi::Get().Send(port, records);
  HostMidi::Get().WaitDelivered();
  FakeTimeline t;
  std::vector<std::pair<int, int32_t>> seen;  // (key, offset) of every event, block by block
  std::vector<size_t> perBlock;
  for (int block = 0; block < 4; ++block) {
    events.Gather(midi, &t);
    const auto& list = events.GetBundle(0).events;
    EXPECT_EQ(MidiBundleEvents::kReserved, list.capacity());
    perBlock.push_back(list.size());
    for (const auto& e : list)
      seen.emplace_back(e.Get<Midi::NoteOn>()->key, block == 0 ? e.offset : -e.offset);
    events.Release();
    t.position += 512;
  }
  ASSERT_EQ(size_t(kSent), seen.size());
  EXPECT_EQ(MidiBundleEvents::kReserved - MidiBundleEvents::kHeadroom + 1, perBlock[0]);
  for (int i = 0; i < kSent; ++i) {
    EXPECT_EQ(i & 0x7F, seen[size_t(i)].first) << i;
    // In their own block at their time; held over: at the start of a later block.
    EXPECT_EQ(size_t(i) < perBlock[0] ? i : 0, std::abs(seen[size_t(i)].second)) << i;
  }
  EXPECT_EQ(0, events.GetDroppedCount());
  EXPECT_EQ(int64_t(kSent) - int64_t(perBlock[0]), midi.GetEventQueue()->GetLateCount());
}

// A record may hold many messages (up to 128 program changes or 85 notes in 256 bytes). One
// that arrives when the list has only just room enough to take a record gives all of its
// events, in order; nothing is dropped.
TEST(MidiBundleEvents, ADenseRecordAtTheListsLastRoomLosesNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> message;
  };
  const Case cases[] = {{"notes", {0x90, 0, 100}}, {"program changes", {0xC0, 0}}};
  for (const Case& c : cases) {
    std::vector<MIDIBundleDescription> bundles = {MIDIBundleDescription(u"Dense", 1)};
    ZunPluginHostMIDI midi(nullptr);
    Text maker("VEXA"), product("Test"), prefix("Dense");
    ASSERT_TRUE(
        midi.Connect(maker.r, product.r, 0, prefix.r, 0, 512, 48000.0, 1024, Ports(bundles), 0));
    MidiBundleEvents events;
    events.Setup(bundles, [](int32_t) { return 0x7FFFFFFF; });
    // Single notes that leave the list with the least room that still takes a record.
    const size_t fill = MidiBundleEvents::kReserved - MidiBundleEvents::kHeadroom;
    std::vector<ZunMIDIEventRecord> records;
    for (size_t i = 0; i < fill; ++i)
      records.push_back(HostMidi::MakeRecord(1, {0x90, uint8_t(i & 0x7F), 1}));
    std::vector<uint8_t> dense;
    size_t perRecord = 0;
    for (; dense.size() + c.message.size() <= 256; ++perRecord) {
      dense.insert(dense.end(), c.message.begin(), c.message.end());
      dense[dense.size() - c.message.size() + 1] = uint8_t(perRecord & 0x7F);
    }
    records.push_back(HostMidi::MakeRecord(2, dense));
    HostMidi::Get().Send(HostMidi::Get().FindPort("Dense : Dense"), records);
    HostMidi::Get().WaitDelivered();
    FakeTimeline t;
    std::vector<int> dataBytes;  // the first data byte of each event of the dense record
    size_t total = 0;
    for (int block = 0; block < 4; ++block) {
      events.Gather(midi, &t);
      for (const auto& e : events.GetBundle(0).events) {
        ++total;
        if (total <= fill) continue;
        if (auto* on = e.Get<Midi::NoteOn>()) dataBytes.push_back(on->key);
        if (auto* pc = e.Get<Midi::ProgramChange>()) dataBytes.push_back(pc->program);
      }
      events.Release();
      t.position += 512;
    }
    EXPECT_EQ(fill + perRecord, total) << c.what;
    ASSERT_EQ(perRecord, dataBytes.size()) << c.what;
    for (size_t i = 0; i < perRecord; ++i) EXPECT_EQ(int(i & 0x7F), dataBytes[i]) << c.what;
    EXPECT_EQ(0, events.GetDroppedCount()) << c.what;
  }
}

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

#include "MidiTestSupport.h"
#include "core/midi/MidiEventQueue.h"

using namespace Midi;

namespace {

using Bytes = std::vector<uint8_t>;

struct Out {
  int64_t time;
  uint16_t kind;
  uint8_t tag;
  int32_t offset;
  Bytes bytes;
};

std::vector<Out> Block(MidiEventQueue& q, FakeTimeline& t) {
  q.ScheduleBlock(&t, 0);
  std::vector<Out> out;
  ZunMIDIEventRecord r;
  uint8_t tag;
  int32_t offset;
  while (q.NextEventBytes(&t, r, tag, offset))
    out.push_back({r.time, r.kind, tag, offset, Bytes(r.data, r.data + r.length)});
  return out;
}

void Post(MidiEventQueue& q, int64_t time, Bytes b, uint8_t tag = 0, uint16_t kind = 0) {
  q.PostBytes(time, kind, b.data(), b.size(), tag);
}

}  // namespace

TEST(MidiEventQueue, OrderAtOneTime) {
  MidiEventQueue q(512, 1024, true);
  FakeTimeline t;
  Post(q, 10, {0x80, 60, 0});  // note-off posted first
  Post(q, 10, {0x90, 60, 100});
  Post(q, 10, {0xB0, 7, 1});
  Post(q, 10, {0xE0, 0, 64});
  Post(q, 10, {0xF8});
  Post(q, 10, {0xB0, 8, 2});  // same priority as the first controller: after it
  Post(q, 5, {0x80, 61, 0});
  std::vector<Bytes> got;
  for (const Out& o : Block(q, t)) got.push_back(o.bytes);
  const std::vector<Bytes> want = {{0x80, 61, 0}, {0xF8},          {0xB0, 7, 1}, {0xB0, 8, 2},
                                   {0xE0, 0, 64}, {0x90, 60, 100}, {0x80, 60, 0}};
  EXPECT_EQ(want, got);
}

TEST(MidiEventQueue, OffsetsAndBlockBoundaries) {
  MidiEventQueue q(100, 1024, true);
  FakeTimeline t;
  t.position = 1000;
  Post(q, 900, {0x90, 1, 1}, 0, 7);  // before the block: at its start
  Post(q, 1050, {0x90, 2, 1}, 1);
  Post(q, 1099, {0x90, 3, 1});
  Post(q, 1100, {0x90, 4, 1});  // the next block
  auto first = Block(q, t);
  ASSERT_EQ(3u, first.size());
  EXPECT_EQ(0, first[0].offset);
  EXPECT_EQ(900, first[0].time);
  EXPECT_EQ(7, first[0].kind);
  EXPECT_EQ(50, first[1].offset);
  EXPECT_EQ(1, first[1].tag);
  EXPECT_EQ(99, first[2].offset);
  t.position = 1100;
  auto second = Block(q, t);
  ASSERT_EQ(1u, second.size());
  EXPECT_EQ(0, second[0].offset);
  EXPECT_EQ(0u, q.GetPendingCount());
}

TEST(MidiEventQueue, HostTimeBaseConverts) {
  MidiEventQueue q(100, 16, false);
  FakeTimeline t;
  t.position = 200;
  t.ticksPerSample = 10;  // event times in tenths of a sample
  Post(q, 2505, {0x90, 1, 1});
  Post(q, 3000, {0x90, 2, 1});  // = sample 300: the block's end
  auto out = Block(q, t);
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(50, out[0].offset);
}

TEST(MidiEventQueue, LongEventsComeOutInRecordsOf256) {
  MidiEventQueue q(512, 1024, true);
  FakeTimeline t;
  Bytes big(300);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
  Post(q, 3, big, 2, 9);
  auto out = Block(q, t);
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(Bytes(big.begin(), big.begin() + 256), out[0].bytes);
  EXPECT_EQ(Bytes(big.begin() + 256, big.end()), out[1].bytes);
  for (const Out& o : out) {
    EXPECT_EQ(3, o.time);
    EXPECT_EQ(9, o.kind);
    EXPECT_EQ(2, o.tag);
    EXPECT_EQ(3, o.offset);
  }
}

TEST(MidiEventQueue, HostRecordLengthIsClampedToItsDataArea) {
  MidiEventQueue q(512, 16, true);
  FakeTimeline t;
  // Two records side by side, the first claiming more bytes than its data area holds.
  auto* records = new ZunMIDIEventRecord[1]();
  records[0].time = 1;
  records[0].length = 1000;
  records[0].data[0] = 0x90;
  q.Post(records[0], 0);
  delete[] records;
  auto out = Block(q, t);
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(256u, out[0].bytes.size());
}

TEST(MidiEventQueue, TransportStopKeepsOnlyHangingNoteOffs) {
  MidiEventQueue q(100, 1024, true);
  FakeTimeline t;
  t.position = 0;
  Block(q, t);  // playing
  // Pending beyond this block: a note that starts and ends later, the end of a note already
  // sounding, a controller, and a key byte out of range.
  Post(q, 500, {0x90, 60, 100});
  Post(q, 600, {0x80, 60, 0});
  Post(q, 450, {0x80, 61, 0});
  Post(q, 300, {0x90, 62, 10});
  Post(q, 200, {0x80, 62, 0});  // ends a note sounding before the later note-on of that key
  Post(q, 700, {0x80, 62, 0});
  Post(q, 550, {0xB0, 7, 1});
  Post(q, 800, {0x80, 200, 0});
  Post(q, 810, {0x90, 200, 1});
  t.position = 100;
  t.playing = false;
  auto out = Block(q, t);
  std::vector<Bytes> got;
  for (const Out& o : out) {
    EXPECT_EQ(100, o.time);
    EXPECT_EQ(0, o.offset);
    EXPECT_EQ(0, o.kind);
    got.push_back(o.bytes);
  }
  const std::vector<Bytes> want = {{0x80, 61, 0}, {0x80, 62, 0}};
  EXPECT_EQ(want, got);
}

// A broken host's position: one that is no number counts as 0; one beyond 2^52 samples stands
// there. The stop's hanging note-offs are stamped with it and go out at once.
TEST(MidiEventQueue, PositionsThatAreNoNumberOrBeyondTheClock) {
  const struct {
    double position;
    int32_t offset;          // of the event posted at 50; -1: not due in this block
    int64_t hangingNoteOff;  // the time a stop there stamps on a note-off left hanging
  } kCases[] = {
      {std::nan(""), 50, 0},
      {1e300, 0, int64_t{1} << 52},
      {INFINITY, 0, int64_t{1} << 52},
      {-1e300, -1, -(int64_t{1} << 52)},
  };
  for (const auto& c : kCases) {
    MidiEventQueue q(100, 1024, true);
    FakeTimeline t;
    Post(q, 50, {0x90, 60, 100});
    t.position = c.position;
    const auto out = Block(q, t);
    if (c.offset < 0) {
      EXPECT_TRUE(out.empty()) << c.position;
    } else {
      ASSERT_EQ(1u, out.size()) << c.position;
      EXPECT_EQ(c.offset, out[0].offset) << c.position;
    }
    MidiEventQueue stopping(100, 1024, true);
    t.position = 0;
    t.playing = true;
    Block(stopping, t);
    Post(stopping, 500, {0x80, 61, 0});
    t.position = c.position;
    t.playing = false;
    const auto kept = Block(stopping, t);
    ASSERT_EQ(1u, kept.size()) << c.position;
    EXPECT_EQ(c.hangingNoteOff, kept[0].time) << c.position;
  }
}

// A stop filters every pending event, also those a burst left waiting in the FIFO past the
// heap's room: notes to come are dropped, only the end of a sounding note stays.
TEST(MidiEventQueue, TransportStopFiltersWhatWaitsInTheFifoToo) {
  for (int32_t capacity : {2, 5, 1024}) {
    MidiEventQueue q(100, capacity, true);
    FakeTimeline t;
    Block(q, t);  // playing
    for (uint8_t key = 60; key < 64; ++key) {
      Post(q, 500 + key, {0x90, key, 100});
      Post(q, 600 + key, {0x80, key, 0});
    }
    Post(q, 700, {0x80, 70, 0});  // a note sounding since before
    t.position = 100;
    t.playing = false;
    std::vector<Bytes> got;
    for (const Out& o : Block(q, t)) got.push_back(o.bytes);
    for (int block = 0; block < 10; ++block) {
      t.position += 100;
      for (const Out& o : Block(q, t)) got.push_back(o.bytes);
    }
    EXPECT_EQ(std::vector<Bytes>({{0x80, 70, 0}}), got) << capacity;
  }
}

// A note-on of velocity 0 is a note-off: at a transport stop it ends a sounding note like
// any other note-off, and is dropped with the note-on it ends when both were pending.
TEST(MidiEventQueue, TransportStopTreatsVelocityZeroAsNoteOff) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, Bytes>> pending;
    std::vector<Bytes> kept;
  };
  const Case cases[] = {
      {"ends a sounding note", {{300, {0x90, 60, 0}}}, {{0x90, 60, 0}}},
      {"ends a pending note", {{300, {0x91, 60, 9}}, {400, {0x91, 60, 0}}}, {}},
      {"ends a sounding note before the key starts again",
       {{200, {0x90, 62, 0}}, {300, {0x90, 62, 5}}, {400, {0x80, 62, 0}}},
       {{0x90, 62, 0}}},
  };
  for (const Case& c : cases) {
    MidiEventQueue q(100, 1024, true);
    FakeTimeline t;
    Block(q, t);  // playing
    for (const auto& [time, bytes] : c.pending) Post(q, time, bytes);
    t.position = 100;
    t.playing = false;
    std::vector<Bytes> got;
    for (const Out& o : Block(q, t)) got.push_back(o.bytes);
    EXPECT_EQ(c.kept, got) << c.what;
  }
}

TEST(MidiEventQueue, DrainDropsOnlyThatPort) {
  MidiEventQueue q(100, 1024, true);
  FakeTimeline t;
  t.position = 1000;
  Post(q, 2000, {0x90, 1, 1}, 0);
  Post(q, 2001, {0x90, 2, 1}, 1);
  Block(q, t);  // both into the heap, not yet due
  Post(q, 2002, {0x90, 3, 1}, 1);
  Post(q, 2003, {0x90, 4, 1}, 0);
  Bytes big(100, 0xF8);
  Post(q, 2004, big, 1);
  q.DrainFifo(1);
  t.position = 2000;
  auto out = Block(q, t);
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(Bytes({0x90, 1, 1}), out[0].bytes);
  EXPECT_EQ(Bytes({0x90, 4, 1}), out[1].bytes);
}

TEST(MidiEventQueue, FifoCrossesBlocksInOrder) {
  MidiEventQueue q(1 << 20, 16, true);
  FakeTimeline t;
  for (int i = 0; i < 64 * 5 + 3; ++i) Post(q, i, {0xF8}, 0, static_cast<uint16_t>(i));
  EXPECT_EQ(64 * 5 + 3, q.GetFifoCount());
  auto out = Block(q, t);
  ASSERT_EQ(64u * 5 + 3, out.size());
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(static_cast<uint16_t>(i), out[i].kind);
  EXPECT_EQ(0, q.GetFifoCount());
}

// A producer thread posts a million events while the audio thread gathers block after
// block: every event arrives once, in order.
TEST(MidiEventQueueStress, MillionEventsFromAnotherThread) {
  constexpr int64_t kEvents = 1000000;
  constexpr int32_t kBlock = 512;
  MidiEventQueue q(kBlock, 1024, true);
  FakeTimeline t;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    for (int64_t i = 0; i < kEvents; ++i) {
      const uint8_t b[3] = {static_cast<uint8_t>(0x90 | (i & 15)),
                            static_cast<uint8_t>((i >> 4) & 0x7F),
                            static_cast<uint8_t>((i >> 11) & 0x7F)};
      q.PostBytes(i / 4, static_cast<uint16_t>(i), b, 3, static_cast<uint8_t>(i >> 18));
    }
    done = true;
  });
  int64_t next = 0;
  bool ok = true;
  ZunMIDIEventRecord r;
  uint8_t tag;
  int32_t offset;
  while (next < kEvents && ok) {
    const bool finished = done.load();
    q.ScheduleBlock(&t, 0);
    while (q.NextEventBytes(&t, r, tag, offset)) {
      const uint8_t want[3] = {static_cast<uint8_t>(0x90 | (next & 15)),
                               static_cast<uint8_t>((next >> 4) & 0x7F),
                               static_cast<uint8_t>((next >> 11) & 0x7F)};
      if (r.time != next / 4 || r.kind != static_cast<uint16_t>(next) || r.length != 3 ||
          std::memcmp(r.data, want, 3) != 0 || tag != static_cast<uint8_t>(next >> 18)) {
        ADD_FAILURE() << "event " << next << " came out as time " << r.time << " kind " << r.kind;
        ok = false;
        break;
      }
      ++next;
    }
    if (finished && q.GetFifoCount() == 0 && q.GetPendingCount() == 0) break;
    t.position += kBlock;
  }
  producer.join();
  EXPECT_EQ(kEvents, next);
  EXPECT_EQ(0, q.GetFifoCount());
}

// The audio side never grows the heap past the room reserved for it: a burst waits in the
// FIFO and comes out in order, in its own block when the block can still take it, else after
// it, counted as late.
TEST(MidiEventQueue, BurstsWaitInTheFifoInsteadOfGrowingTheHeap) {
  struct Case {
    int32_t capacity, events, blockLength;
    int64_t firstTime, blockStart;
    int64_t late;
  };
  const Case cases[] = {
      {4, 40, 100, 0, 0, 0},    // all within the block: none late
      {2, 30, 1000, 10, 0, 0},  // a far larger burst than the room
      {8, 6, 100, 0, 100, 6},   // sent for a block already gone: late, at offset 0
  };
  for (const Case& c : cases) {
    MidiEventQueue q(c.blockLength, c.capacity, true);
    FakeTimeline t;
    t.position = double(c.blockStart);
    for (int i = 0; i < c.events; ++i) Post(q, c.firstTime + i, {0x90, uint8_t(i), 1});
    q.ScheduleBlock(&t, 0);
    EXPECT_LE(q.GetPendingCount(), size_t(c.capacity) + 1) << c.events;
    std::vector<Out> out;
    ZunMIDIEventRecord r;
    uint8_t tag;
    int32_t offset;
    while (q.NextEventBytes(&t, r, tag, offset)) {
      EXPECT_LE(q.GetPendingCount(), size_t(c.capacity) + 1);
      out.push_back({r.time, r.kind, tag, offset, Bytes(r.data, r.data + r.length)});
    }
    ASSERT_EQ(size_t(c.events), out.size());
    for (int i = 0; i < c.events; ++i) {
      EXPECT_EQ(c.firstTime + i, out[size_t(i)].time);
      EXPECT_EQ(std::max<int64_t>(0, c.firstTime + i - c.blockStart), out[size_t(i)].offset);
    }
    EXPECT_EQ(c.late, q.GetLateCount());
  }
}

// Room taken by events not yet due never holds back due ones still in the FIFO: those come
// out in their own block, at their offsets, and the later ones still come out in theirs.
TEST(MidiEventQueue, DueEventsAreNotHeldBehindLaterOnesFillingTheHeap) {
  struct Case {
    int32_t capacity, later;
  };
  for (const Case& c : {Case{4, 8}, Case{2, 3}, Case{16, 40}}) {
    MidiEventQueue q(100, c.capacity, true);
    FakeTimeline t;
    for (int i = 0; i < c.later; ++i) Post(q, 1000 + i, {0x90, uint8_t(i), 1});
    Post(q, 10, {0x90, 100, 1});
    Post(q, 99, {0x80, 100, 0});
    std::vector<Out> now = Block(q, t);
    ASSERT_EQ(2u, now.size()) << c.capacity;
    EXPECT_EQ(10, now[0].offset);
    EXPECT_EQ(99, now[1].offset);
    t.position = 1000;
    std::vector<Out> then = Block(q, t);
    ASSERT_EQ(size_t(c.later), then.size()) << c.capacity;
    for (int i = 0; i < c.later; ++i) EXPECT_EQ(i, then[size_t(i)].offset);
    EXPECT_EQ(0, q.GetLateCount());
  }
}

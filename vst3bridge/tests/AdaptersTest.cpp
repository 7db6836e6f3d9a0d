#include <gtest/gtest.h>

#include <numeric>

#include "host/MemoryVexaStream.h"
#include "shell/VST3EventList.h"
#include "shell/VST3ParameterChanges.h"
#include "shell/VST3Stream.h"
#include "vst3/IPtr.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::vector<int32> Offsets(IParamValueQueue& queue) {
  std::vector<int32> offsets;
  for (int32 i = 0; i < queue.getPointCount(); ++i) {
    int32 offset = 0;
    ParamValue value = 0;
    queue.getPoint(i, offset, value);
    offsets.push_back(offset);
  }
  return offsets;
}

TEST(VST3ParameterQueue, PointsStaySortedAndAnOffsetKeepsItsFirstValue) {
  VST3ParameterSet set;
  int32 index = -1;
  IParamValueQueue* queue = set.addParameterData(9, index);
  ASSERT_NE(nullptr, queue);
  EXPECT_EQ(9u, queue->getParameterId());

  EXPECT_EQ(kResultOk, queue->addPoint(20, 0.1, index));
  EXPECT_EQ(0, index);
  EXPECT_EQ(kResultOk, queue->addPoint(5, 0.2, index));
  EXPECT_EQ(0, index);
  EXPECT_EQ(kResultOk, queue->addPoint(10, 0.3, index));
  EXPECT_EQ(1, index);
  EXPECT_EQ((std::vector<int32>{5, 10, 20}), Offsets(*queue));

  EXPECT_EQ(kResultFalse, queue->addPoint(10, 0.9, index));
  EXPECT_EQ(1, index);
  int32 offset = -1;
  ParamValue value = -1;
  ASSERT_EQ(kResultOk, queue->getPoint(1, offset, value));
  EXPECT_EQ(10, offset);
  EXPECT_EQ(0.3, value);

  offset = 77;
  value = 7.0;
  EXPECT_EQ(kResultFalse, queue->getPoint(3, offset, value));
  EXPECT_EQ(kResultFalse, queue->getPoint(-1, offset, value));
  EXPECT_EQ(77, offset);
  EXPECT_EQ(7.0, value);
}

TEST(VST3ParameterSet, QueuesAreKeptByIdAndRecycledAfterClear) {
  VST3ParameterSet set;
  struct Step {
    ParamID id;
    int32 index;
  } steps[] = {{7, 0}, {3, 0}, {5, 1}, {0x80000000u, 0}};  // the last is negative as a signed id
  std::vector<IParamValueQueue*> made;
  for (const Step& s : steps) {
    int32 index = -1;
    made.push_back(set.addParameterData(s.id, index));
    EXPECT_EQ(s.index, index) << s.id;
  }
  std::vector<ParamID> order;
  for (int32 i = 0; i < set.getParameterCount(); ++i)
    order.push_back(set.getParameterData(i)->getParameterId());
  EXPECT_EQ((std::vector<ParamID>{0x80000000u, 3, 5, 7}), order);
  EXPECT_EQ(nullptr, set.getParameterData(4));
  EXPECT_EQ(nullptr, set.getParameterData(-1));

  int32 index = -1, pointIndex = 0;
  made[2]->addPoint(0, 0.5, pointIndex);
  EXPECT_EQ(made[2], set.addParameterData(5, index));  // the same queue, points and all
  EXPECT_EQ(2, index);
  EXPECT_EQ(1, made[2]->getPointCount());

  set.Clear();
  EXPECT_EQ(0, set.getParameterCount());
  IParamValueQueue* reused = set.addParameterData(11, index);
  EXPECT_NE(made.end(), std::find(made.begin(), made.end(), reused));
  EXPECT_EQ(11u, reused->getParameterId());
  EXPECT_EQ(0, reused->getPointCount());
  EXPECT_EQ(0, index);
}

TEST(VST3EventList, EventsAndKeptDataLastUntilCleared) {
  VST3EventList list;
  const uint8 sysex[6] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  const uint8* kept = list.KeepData(sysex, sizeof sysex);
  ASSERT_NE(nullptr, kept);
  EXPECT_NE(sysex, kept);
  EXPECT_EQ(0, std::memcmp(sysex, kept, sizeof sysex));

  Event e{};
  e.type = Event::kDataEvent;
  e.data = DataEvent{6, DataEvent::kMidiSysEx, kept};
  EXPECT_EQ(kResultOk, list.addEvent(e));
  e.type = Event::kNoteOnEvent;
  e.sampleOffset = 12;
  e.noteOn = NoteOnEvent{1, 60, -1.0f, 0.5f, 0, -1};
  EXPECT_EQ(kResultOk, list.addEvent(e));

  ASSERT_EQ(2, list.getEventCount());
  Event out{};
  ASSERT_EQ(kResultOk, list.getEvent(0, out));
  EXPECT_EQ(Event::kDataEvent, out.type);
  EXPECT_EQ(kept, out.data.bytes);
  ASSERT_EQ(kResultOk, list.getEvent(1, out));
  EXPECT_EQ(12, out.sampleOffset);
  EXPECT_EQ(60, out.noteOn.pitch);
  EXPECT_EQ(kResultFalse, list.getEvent(2, out));
  EXPECT_EQ(kResultFalse, list.getEvent(-1, out));

  list.Clear();
  EXPECT_EQ(0, list.getEventCount());
}

// Reserved adapters: room made beforehand is used across blocks; a queue or kept data that does
// not fit is refused, counted, and leaves what did fit intact. Points and events are never
// refused: a queue or a list grows past its room when a block needs more.
TEST(ReservedAdapters, WhatDoesNotFitIsDroppedAndCounted) {
  VST3ParameterSet set;
  set.Reserve(2, 3);
  for (int block = 0; block < 2; ++block) {  // the same room serves every block
    set.Clear();
    int32 index = 0;
    VST3ParameterQueue* a = set.Add(5, index);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, set.Add(9, index));
    EXPECT_EQ(nullptr, set.Add(7, index)) << "a third queue has no room";
    EXPECT_EQ(nullptr, set.addParameterData(7, index));
    for (int32 offset : {0, 10, 30}) EXPECT_EQ(kResultOk, a->addPoint(offset, 0.5, index));
    EXPECT_EQ(kResultOk, a->addPoint(20, 0.5, index)) << "past the room";
    EXPECT_EQ(2, index);
    EXPECT_EQ(kResultFalse, a->addPoint(10, 0.9, index)) << "an offset taken is no drop";
    EXPECT_EQ((std::vector<int32>{0, 10, 20, 30}), Offsets(*a));
    EXPECT_EQ(2, set.getParameterCount());
    EXPECT_EQ(2 * (block + 1), set.Dropped());
  }

  VST3EventList list;
  list.Reserve(2, 8);
  const uint8 bytes[6] = {0xF0, 1, 2, 3, 4, 0xF7};
  for (int block = 0; block < 2; ++block) {
    list.Clear();
    const uint8* kept = list.KeepData(bytes, 6);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(nullptr, list.KeepData(bytes, 6)) << "2 bytes left";
    const uint8* small = list.KeepData(bytes, 2);
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(0, std::memcmp(bytes, kept, 6));
    EXPECT_EQ(0, std::memcmp(bytes, small, 2));
    Event e{};
    EXPECT_EQ(kResultOk, list.addEvent(e));
    EXPECT_TRUE(list.Add(e));
    EXPECT_EQ(kResultOk, list.addEvent(e)) << "past the room";
    EXPECT_TRUE(list.Add(e));
    EXPECT_EQ(4, list.getEventCount());
    EXPECT_EQ(block + 1, list.Dropped());
  }
}

// ---------------------------------------------------------------------------------------------

struct HostStream {
  explicit HostStream(int32 size) {
    std::vector<uint8> bytes(static_cast<size_t>(size));
    std::iota(bytes.begin(), bytes.end(), uint8{0});
    stream = vexahost::MemoryVexaStream::Create(bytes.data(), size);
  }
  ~HostStream() { stream->Release(); }
  std::vector<uint8> bytes() {
    VexaErrorInfo e{};
    std::vector<uint8> out(static_cast<size_t>(stream->GetSize(&e)));
    int32 at = stream->GetPosition(&e);
    stream->SetPosition(&e, 0);
    stream->ReadBytes(&e, out.data(), static_cast<int32>(out.size()));
    stream->SetPosition(&e, at);
    return out;
  }
  vexahost::MemoryVexaStream* stream;
};

TEST(VST3Stream, ReadWindowStartsAtTheHostPositionAndEndsAtItsSizeOrTheHostEnd) {
  struct Case {
    int32 hostSize;
    int64 expectedEnd;
  } cases[] = {{200, 140}, {120, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostSize);
    HostStream host(c.hostSize);
    VexaErrorInfo e{};
    host.stream->Open(&e, 1);
    host.stream->SetPosition(&e, 40);
    auto stream = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(host.stream, 100));

    int64 at = -1;
    EXPECT_EQ(kResultOk, stream->tell(&at));
    EXPECT_EQ(40, at);
    EXPECT_EQ(kResultOk, stream->seek(0, IBStream::kIBSeekEnd, &at));
    EXPECT_EQ(c.expectedEnd, at);
    EXPECT_EQ(kResultOk, stream->seek(-1000, IBStream::kIBSeekCur, &at));
    EXPECT_EQ(40, at);  // never below the window
    EXPECT_EQ(kResultOk, stream->seek(0, IBStream::kIBSeekSet, &at));
    EXPECT_EQ(40, at);

    std::vector<uint8> buffer(200, 0xEE);
    int32 got = -1;
    EXPECT_EQ(kResultOk, stream->read(buffer.data(), 200, &got));
    EXPECT_EQ(c.expectedEnd - 40, got);
    EXPECT_EQ(40, buffer[0]);
    EXPECT_EQ(static_cast<uint8>(c.expectedEnd - 1), buffer[static_cast<size_t>(got) - 1]);
    EXPECT_EQ(kResultFalse, stream->read(buffer.data(), 10, &got));  // at the end
    EXPECT_EQ(0, got);

    VST3Stream::Bytes window = stream->ReadWindow();
    ASSERT_EQ(c.expectedEnd - 40, window.size);
    EXPECT_EQ(40, window.data.get()[0]);
    EXPECT_EQ(1, host.stream->GetMode());  // the host opened it, so it stays open
    stream.reset();
    EXPECT_EQ(1, host.stream->GetMode());
  }
}

TEST(VST3Stream, AStreamItOpensItClosesAgain) {
  HostStream host(8);
  ASSERT_EQ(0, host.stream->GetMode());
  {
    auto stream = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(host.stream, 4));
    EXPECT_EQ(1, host.stream->GetMode());
    int64 at = -1;
    stream->tell(&at);
    EXPECT_EQ(0, at);  // a closed stream reads from its start
    EXPECT_EQ(4, stream->ReadWindow().size);
  }
  EXPECT_EQ(0, host.stream->GetMode());
}

TEST(VST3Stream, WritesLandAtTheirPositionsWhateverTheWindow) {
  // Initial bytes go to position 0 of a stream opened for writing.
  HostStream fresh(5);
  {
    const char initial[] = "abc";
    auto stream = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(fresh.stream, initial, 3));
    EXPECT_EQ(3, fresh.stream->GetMode());
    int64 at = -1;
    stream->tell(&at);
    EXPECT_EQ(0, at);
    char xy[] = "xy";
    int32 put = -1;
    EXPECT_EQ(kResultOk, stream->write(xy, 2, &put));
    EXPECT_EQ(2, put);
    EXPECT_EQ(kResultFalse, stream->write(xy, -1, &put));
    EXPECT_EQ(0, put);
  }
  EXPECT_EQ((std::vector<uint8>{'x', 'y', 'c', 3, 4}), fresh.bytes());
  EXPECT_EQ(0, fresh.stream->GetMode());

  // At the current position of a stream the host reads: it is reopened for writing there.
  HostStream reading(10);
  VexaErrorInfo e{};
  reading.stream->Open(&e, 1);
  reading.stream->SetPosition(&e, 6);
  {
    auto stream = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(reading.stream));
    EXPECT_EQ(3, reading.stream->GetMode());
    char zz[] = "zzzzzz";
    int32 put = -1;
    EXPECT_EQ(kResultOk, stream->write(zz, 6, &put));  // past the old end
    int64 at = -1;
    stream->tell(&at);
    EXPECT_EQ(12, at);
  }
  EXPECT_EQ((std::vector<uint8>{0, 1, 2, 3, 4, 5, 'z', 'z', 'z', 'z', 'z', 'z'}), reading.bytes());
  EXPECT_EQ(3, reading.stream->GetMode());  // not opened here: left as it is
}

TEST(VST3Stream, AConstructorThatFailsLeavesTheHostStreamAsItFoundIt) {
  HostStream host(4);
  char bytes[] = "abcd";
  EXPECT_THROW(new VST3Stream(host.stream, bytes, -1), VexaException);  // the host refuses
  EXPECT_EQ(0, host.stream->GetMode());  // opened for the write, closed again
  EXPECT_EQ(2, host.stream->AddRef());   // the fixture's reference and this one: none kept
  host.stream->Release();
}

TEST(VST3Stream, AnswersOnlyItsOwnInterfaces) {
  HostStream host(1);
  auto stream = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(host.stream, 1));
  void* out = nullptr;
  EXPECT_EQ(kResultOk, stream->queryInterface(IBStream::iid, &out));
  EXPECT_EQ(static_cast<IBStream*>(stream.get()), out);
  stream->release();
  EXPECT_EQ(kResultOk, stream->queryInterface(FUnknown::iid, &out));
  stream->release();
  EXPECT_EQ(kNoInterface, stream->queryInterface(IParamValueQueue::iid, &out));
  EXPECT_EQ(nullptr, out);
}

}  // namespace

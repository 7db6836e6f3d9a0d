#include "core/midi/MidiEventQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/ZunTimeline.h"

namespace Midi {

int32_t QueuedEvent::Priority() const {
  const uint8_t s = length > 0 ? Data()[0] : 0;
  if (s < 0x80) return 400 + s;
  if (s <= 0x8F) return 301;
  if (s <= 0x9F) return 300;
  if (s <= 0xEF) return 200 + (s >> 4 & 7);
  return 100 + (s & 0x0F);
}

bool ComesAfter(const QueuedEvent& a, const QueuedEvent& b) {
  if (a.time != b.time) return a.time > b.time;
  const int32_t pa = a.Priority(), pb = b.Priority();
  if (pa != pb) return pa > pb;
  // Arrival order survives the counter wrapping round.
  return static_cast<int32_t>(a.sequence - b.sequence) > 0;
}

MidiEventQueue::MidiEventQueue(int32_t blockLength, int32_t capacity, bool sampleTime)
    : blockLength_(blockLength), sampleTime_(sampleTime) {
  writeBlock_ = readBlock_ = new Block;
  list_.heap.reserve(static_cast<size_t>(std::max(capacity, 0)) + 1);
}

MidiEventQueue::~MidiEventQueue() {
  FreeRetired();
  for (Block* b = readBlock_; b;) {
    Block* next = b->next.load(std::memory_order_relaxed);
    delete b;
    b = next;
  }
  for (Block* b = spares_.load(std::memory_order_acquire); b;) {
    Block* next = b->nextSpare;
    delete b;
    b = next;
  }
}

void MidiEventQueue::ReturnSpare(Block* block) {
  block->used.store(0, std::memory_order_relaxed);
  block->next.store(nullptr, std::memory_order_relaxed);
  Block* head = spares_.load(std::memory_order_relaxed);
  do {
    block->nextSpare = head;
  } while (!spares_.compare_exchange_weak(head, block, std::memory_order_release,
                                          std::memory_order_relaxed));
}

MidiEventQueue::Block* MidiEventQueue::TakeSpare() {
  Block* head = spares_.load(std::memory_order_acquire);
  while (head && !spares_.compare_exchange_weak(head, head->nextSpare, std::memory_order_acquire,
                                                std::memory_order_acquire)) {
  }
  return head;
}

void MidiEventQueue::Retire(QueuedEvent& event) {
  if (!event.heapData) return;
  uint8_t* copy = event.heapData.release();
  uint8_t* head = retired_.load(std::memory_order_relaxed);
  do {
    std::memcpy(copy, &head, sizeof head);
  } while (!retired_.compare_exchange_weak(head, copy, std::memory_order_release,
                                           std::memory_order_relaxed));
}

void MidiEventQueue::FreeRetired() {
  for (uint8_t* p = retired_.exchange(nullptr, std::memory_order_acquire); p;) {
    uint8_t* next;
    std::memcpy(&next, p, sizeof next);
    delete[] p;
    p = next;
  }
}

void MidiEventQueue::Post(const ZunMIDIEventRecord& record, uint8_t tag) {
  // A length beyond the data area would read the next record (or past the host's array).
  const size_t length = std::min<size_t>(record.length, sizeof record.data);
  PostBytes(record.time, record.kind, record.data, length, tag);
}

void MidiEventQueue::PostBytes(int64_t time, uint16_t kind, const uint8_t* data, size_t length,
                               uint8_t tag) {
  FreeRetired();
  QueuedEvent e;
  e.time = time;
  e.kind = kind;
  e.length = static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX));
  e.tag = tag;
  e.sequence = sequence_++;
  if (e.length <= QueuedEvent::kInline) {
    if (e.length) std::memcpy(e.inlineData, data, e.length);
  } else {
    e.heapData.reset(new uint8_t[e.length]);
    std::memcpy(e.heapData.get(), data, e.length);
  }
  Push(std::move(e));
}

void MidiEventQueue::Push(QueuedEvent&& event) {
  Block* b = writeBlock_;
  const int32_t used = b->used.load(std::memory_order_relaxed);
  if (used < 64) {
    b->slots[used] = std::move(event);
    b->used.store(used + 1, std::memory_order_release);
  } else {
    Block* fresh = TakeSpare();
    if (!fresh) fresh = new Block;
    fresh->slots[0] = std::move(event);
    fresh->used.store(1, std::memory_order_relaxed);
    b->next.store(fresh, std::memory_order_release);  // publishes the block and its slot 0
    writeBlock_ = fresh;
  }
  fifoCount_.fetch_add(1, std::memory_order_release);
}

bool MidiEventQueue::Pop(QueuedEvent& event) {
  for (;;) {
    Block* b = readBlock_;
    if (readIndex_ < b->used.load(std::memory_order_acquire)) {
      event = std::move(b->slots[readIndex_]);
      b->slots[readIndex_] = QueuedEvent();
      ++readIndex_;
      fifoCount_.fetch_sub(1, std::memory_order_relaxed);
      return true;
    }
    Block* next = b->next.load(std::memory_order_acquire);
    if (!next) return false;
    // The producer raised `used` to 64 before it linked `next`: read what that made visible
    // before leaving the block, and free the block only when every slot was read.
    if (readIndex_ < b->used.load(std::memory_order_acquire)) continue;
    ReturnSpare(b);
    readBlock_ = next;
    readIndex_ = 0;
  }
}

void MidiEventQueue::Refill() {
  auto& heap = list_.heap;
  QueuedEvent e;
  while (heap.size() < heap.capacity() && Pop(e)) HeapPush(std::move(e));
}

void MidiEventQueue::HeapPush(QueuedEvent&& event) {
  list_.heap.push_back(std::move(event));
  std::push_heap(list_.heap.begin(), list_.heap.end(), ComesAfter);
}

void MidiEventQueue::DrainFifo(uint8_t tag) {
  QueuedEvent e;
  while (Pop(e))
    if (e.tag != tag) HeapPush(std::move(e));
  auto& heap = list_.heap;
  for (QueuedEvent& q : heap)
    if (q.tag == tag) Retire(q);
  heap.erase(std::remove_if(heap.begin(), heap.end(),
                            [tag](const QueuedEvent& q) { return q.tag == tag; }),
             heap.end());
  if (heap.size() >= 2) std::make_heap(heap.begin(), heap.end(), ComesAfter);
  wasPlaying_ = false;
}

void MidiEventQueue::KeepHangingNoteOffs(int64_t time) {
  // Walk the pending events in time order (the heap's storage order is not), counting the
  // note-ons still to come per key; a note-off is kept only for a note already sounding.
  auto& heap = list_.heap;
  std::sort(heap.begin(), heap.end(),
            [](const QueuedEvent& a, const QueuedEvent& b) { return ComesAfter(b, a); });
  int32_t pendingOns[128] = {};
  size_t kept = 0;
  for (QueuedEvent& e : heap) {
    Retire(e);  // only three-byte messages stay
    if (e.length != 3) continue;
    const uint8_t* d = e.Data();
    const uint8_t key = d[1];
    if (key >= 128) continue;  // not a key: nothing to count or end
    // A note-on of velocity 0 ends a note as a note-off does.
    const bool on = d[0] >= 0x90 && d[0] <= 0x9F;
    if (on && d[2] != 0) {
      ++pendingOns[key];
    } else if (on || (d[0] >= 0x80 && d[0] <= 0x8F)) {
      if (pendingOns[key] > 0) {
        --pendingOns[key];
      } else {
        e.time = time;
        e.kind = 0;
        if (&heap[kept] != &e) heap[kept] = std::move(e);
        ++kept;
      }
    }
  }
  heap.erase(heap.begin() + static_cast<std::ptrdiff_t>(kept), heap.end());
  // Equal times now: arrival order and priority decide, as for any other events.
  std::make_heap(heap.begin(), heap.end(), ComesAfter);
}

void MidiEventQueue::ScheduleBlock(IZunTimeline* timing, int32_t extraOffset) {
  Refill();

  double position = 0.0;
  uint8_t playing = 0, other = 0;
  if (timing) {
    // A broken host's position: one that is no number counts as none, and one beyond thousands
    // of years stands there, where every time below is still a whole number of samples.
    constexpr double kFarthest = 4503599627370496.0;  // 2^52
    if (!timing->GetSamplePosition(&position) || std::isnan(position)) position = 0.0;
    position = std::clamp(position, -kFarthest, kFarthest);
    if (!timing->GetTransportState(&playing, &other)) playing = 0;
  }
  blockStart_ = extraOffset + position;
  const double end = GetBlockLength() + blockStart_;
  if (sampleTime_) {
    if (wasPlaying_ && !playing) {
      // The stop sorts out everything pending, also what a burst left in the FIFO: a note
      // still waiting there would otherwise start after the stop.
      QueuedEvent e;
      while (Pop(e)) HeapPush(std::move(e));
      KeepHangingNoteOffs(static_cast<int64_t>(std::trunc(blockStart_)));
    }
    blockEnd_ = static_cast<int64_t>(std::trunc(end));
  } else {
    blockEnd_ = timing ? timing->SamplesToEventTime(end) : static_cast<int64_t>(std::trunc(end));
  }
  currentOffset_ = kNoOffset;
  wasPlaying_ = playing != 0;
}

void MidiEventQueue::PrepareCurrent(IZunTimeline* timing) {
  if (!list_.hasCurrent) {
    Refill();  // what a burst held back in the FIFO
    auto& heap = list_.heap;
    // A full heap of which nothing is due would hold the FIFO's due events back for as long
    // as the later ones wait: then the heap takes the rest of the FIFO, past its room.
    if (!heap.empty() && heap.size() >= heap.capacity() && heap.front().time >= blockEnd_) {
      QueuedEvent e;
      while (Pop(e)) HeapPush(std::move(e));
    }
    if (heap.empty() || heap.front().time >= blockEnd_) return;
    std::pop_heap(heap.begin(), heap.end(), ComesAfter);
    list_.current = std::move(heap.back());
    heap.pop_back();
    list_.hasCurrent = true;
    list_.cursor = 0;
    currentOffset_ = kNoOffset;
  }
  if (currentOffset_ == kNoOffset) {
    const double samples = (sampleTime_ || !timing)
                               ? static_cast<double>(list_.current.time)
                               : timing->EventTimeToSamples(list_.current.time);
    const double offset = std::trunc(samples - blockStart_);
    if (offset < 0) late_.fetch_add(1, std::memory_order_relaxed);
    // Before the block: at its start. Far beyond: never below the block length.
    currentOffset_ = offset <= 0 || std::isnan(offset)              ? 0
                     : offset >= static_cast<double>(kNoOffset - 1) ? kNoOffset - 1
                                                                    : static_cast<int32_t>(offset);
  }
}

bool MidiEventQueue::NextEventBytes(IZunTimeline* timing, ZunMIDIEventRecord& out, uint8_t& tag,
                                    int32_t& offset) {
  PrepareCurrent(timing);
  if (!list_.hasCurrent || currentOffset_ >= GetBlockLength()) return false;
  QueuedEvent& cur = list_.current;
  out.time = cur.time;
  out.kind = cur.kind;
  out.word = 0;
  const uint32_t n = std::min<uint32_t>(sizeof out.data, cur.length - list_.cursor);
  if (n) std::memcpy(out.data, cur.Data() + list_.cursor, n);
  out.length = static_cast<uint16_t>(n);
  list_.cursor += n;
  tag = cur.tag;
  offset = currentOffset_;
  if (list_.cursor >= cur.length) {
    Retire(cur);
    cur = QueuedEvent();
    list_.hasCurrent = false;
  }
  return true;
}

}  // namespace Midi

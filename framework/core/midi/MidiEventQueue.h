#pragma once
// The MIDI queue of one processor. The host's delivery thread posts records into a
// lock-free single-producer FIFO; the audio thread moves them into a heap ordered by time,
// priority and arrival, and takes out the records that fall into the current block.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/ZunMIDI.h"

class IZunTimeline;

namespace Midi {

// One queued event: up to 64 data bytes inline, longer data in a heap copy.
struct QueuedEvent {
  static constexpr size_t kInline = 64;

  int64_t time = 0;
  uint16_t kind = 0;
  uint32_t length = 0;
  uint8_t tag = 0;        // the index of the port it came through
  uint32_t sequence = 0;  // arrival order
  uint8_t inlineData[kInline] = {};
  std::unique_ptr<uint8_t[]> heapData;

  const uint8_t* Data() const { return heapData ? heapData.get() : inlineData; }
  // At one time: system messages, then the other channel messages, note-ons, note-offs and
  // data bytes.
  int32_t Priority() const;
};

// True when `a` comes after `b`: later time, else higher priority, else later arrival.
bool ComesAfter(const QueuedEvent& a, const QueuedEvent& b);

// The pending events of the audio side: a binary min-heap and the event being delivered.
struct MidiEventList {
  std::vector<QueuedEvent> heap;
  QueuedEvent current;
  bool hasCurrent = false;
  uint32_t cursor = 0;  // next data byte of the current event
};

class MidiEventQueue {
 public:
  static constexpr int32_t kNoOffset = 0x7FFFFFFF;

  MidiEventQueue(int32_t blockLength, int32_t capacity, bool sampleTime);
  ~MidiEventQueue();
  MidiEventQueue(const MidiEventQueue&) = delete;
  MidiEventQueue& operator=(const MidiEventQueue&) = delete;

  // Producer side (one thread at a time). The record's length is clamped to its data area.
  void Post(const ZunMIDIEventRecord& record, uint8_t tag);
  void PostBytes(int64_t time, uint16_t kind, const uint8_t* data, size_t length, uint8_t tag);

  // Consumer side (one thread at a time, under the owner's critical section).
  // Drops every waiting event of the port `tag`.
  void DrainFifo(uint8_t tag);
  // Once per block: takes in the FIFO, reads the block's start and the transport, and at a
  // transport stop keeps only the note-offs of notes still sounding.
  void ScheduleBlock(IZunTimeline* timing, int32_t extraOffset);
  // The next record of the block (at most 256 data bytes; longer events come out as several
  // records with the same time, kind, tag and offset). False when the block has no more.
  bool NextEventBytes(IZunTimeline* timing, ZunMIDIEventRecord& out, uint8_t& tag, int32_t& offset);

  void SetBlockLength(int32_t samples) { blockLength_.store(samples, std::memory_order_relaxed); }
  int32_t GetBlockLength() const { return blockLength_.load(std::memory_order_relaxed); }
  // Events posted and not yet taken from the FIFO.
  int32_t GetFifoCount() const { return fifoCount_.load(std::memory_order_acquire); }
  // Events in the heap and the one being delivered (consumer side).
  size_t GetPendingCount() const { return list_.heap.size() + (list_.hasCurrent ? 1 : 0); }
  // Events delivered after the block they were meant for: sent late, or held in the FIFO
  // while a burst filled the heap's reserved room (the audio side grows the heap only when
  // nothing in a full heap is due).
  int64_t GetLateCount() const { return late_.load(std::memory_order_relaxed); }

 private:
  struct Block {
    QueuedEvent slots[64];
    std::atomic<int32_t> used{0};
    std::atomic<Block*> next{nullptr};
    Block* nextSpare = nullptr;  // link in the spare stack
  };

  void Push(QueuedEvent&& event);
  // Moves FIFO events into the heap while it has room left of what was reserved.
  void Refill();
  // A long event's heap copy goes back to the producer, which frees it: the audio side never
  // frees. Its first bytes link the retired copies.
  void Retire(QueuedEvent& event);
  void FreeRetired();
  // A read block goes back to the producer instead of being freed on the audio thread; the
  // producer takes a spare before it allocates. One pusher and one popper: no ABA.
  void ReturnSpare(Block* block);
  Block* TakeSpare();
  bool Pop(QueuedEvent& event);
  void HeapPush(QueuedEvent&& event);
  void KeepHangingNoteOffs(int64_t time);
  void PrepareCurrent(IZunTimeline* timing);

  // FIFO: the producer owns writeBlock_ and the sequence counter; the consumer owns
  // readBlock_ and readIndex_. An event is published by raising `used` (release) after it is
  // written, a new block by linking `next` (release) after the old block's last `used`.
  std::atomic<int32_t> fifoCount_{0};
  Block* writeBlock_;
  Block* readBlock_;
  std::atomic<Block*> spares_{nullptr};
  std::atomic<uint8_t*> retired_{nullptr};
  std::atomic<int64_t> late_{0};
  int32_t readIndex_ = 0;
  uint32_t sequence_ = 0;

  MidiEventList list_;
  std::atomic<int32_t> blockLength_;
  double blockStart_ = 0.0;
  int32_t currentOffset_ = kNoOffset;
  bool sampleTime_;
  int64_t blockEnd_ = 0;
  bool wasPlaying_ = false;
};

}  // namespace Midi

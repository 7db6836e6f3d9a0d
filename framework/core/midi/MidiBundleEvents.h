#pragma once
// The typed MIDI events of one block, per MIDI bundle of a processor: gathered on the audio
// thread from the host connection's queue, then handed to the kernel slice by slice.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/midi/MidiEvent.h"
#include "core/midi/MidiInterpreter.h"

class IZunTimeline;

namespace VexaPluginFramework {

class ZunPluginMIDI;
class MIDIBundleDescription;
class Kernel;

class MidiBundleEvents {
 public:
  struct Bundle {
    std::vector<Midi::MidiEvent> events;
    Midi::MidiInterpreter interpreter;
  };

  // One bundle per description: an empty list (room for kReserved events), interpreter state
  // reset, channel mask from the description's channels and the kernel's flags for it.
  void Setup(const std::vector<MIDIBundleDescription>& descriptions,
             const std::function<int32_t(int32_t)>& flagsOf);
  // The flags from the kernel (Kernel::GetMIDIFlags, asked once per bundle).
  void Setup(const std::vector<MIDIBundleDescription>& descriptions, Kernel& kernel);

  // Takes the block's MIDI from the connection, when its critical section is free (else the
  // MIDI waits for a later block). Lists end sorted by offset, arrival order kept.
  void Gather(ZunPluginMIDI& midi, IZunTimeline* timing);

  // Before the first slice of a block.
  void ResetCursors();
  // For each bundle in order: the events below start + length, rebased to the slice, handed
  // to handle(bundle, first, count, length), also when there are none.
  template <class Handler>
  requires std::invocable<Handler&, int32_t, Midi::MidiEvent*, int32_t, int32_t>
  void DispatchSlice(int32_t start, int32_t length, Handler&& handle) {
    for (size_t i = 0; i < bundles_.size(); ++i) {
      std::vector<Midi::MidiEvent>& events = bundles_[i].events;
      const size_t first = static_cast<size_t>(cursors_[i]);
      size_t end = first;
      while (end < events.size() && events[end].offset < start + length) {
        events[end].offset -= start;
        ++end;
      }
      handle(static_cast<int32_t>(i), end > first ? &events[first] : nullptr,
             static_cast<int32_t>(end - first), length);
      cursors_[i] = static_cast<int32_t>(end);
    }
  }
  // The same for the kernel: Kernel::HandleMIDI for every bundle on every slice.
  void DispatchSlice(int32_t start, int32_t length, Kernel& kernel);
  // After the block: every list emptied.
  void Release();

  size_t GetBundleCount() const { return bundles_.size(); }
  // The audio thread never grows a list. Once a list is nearly full the block takes no more
  // records: the rest of a burst stays queued for the next blocks (late, never lost). The
  // headroom holds every event one record can give (256 bytes of two-byte program changes),
  // so the count of messages dropped for want of room stays 0; a block still takes at least
  // 193 events.
  int64_t GetDroppedCount() const { return dropped_.load(std::memory_order_relaxed); }
  static constexpr size_t kReserved = 320;
  static constexpr size_t kHeadroom = 128;
  const Bundle& GetBundle(size_t i) const { return bundles_[i]; }

 private:
  std::vector<Bundle> bundles_;
  std::vector<int32_t> cursors_;
  std::atomic<int64_t> dropped_{0};
};

}  // namespace VexaPluginFramework

#include "core/midi/MidiBundleEvents.h"

#include "core/kernel/Kernel.h"
#include "core/midi/MIDIBundleDescription.h"
#include "core/midi/ZunPluginHostMIDI.h"

namespace VexaPluginFramework {

// The shortest message that makes an event has two bytes.
static_assert(MidiBundleEvents::kHeadroom >= sizeof(ZunMIDIEventRecord::data) / 2);

void MidiBundleEvents::Setup(const std::vector<MIDIBundleDescription>& descriptions,
                             const std::function<int32_t(int32_t)>& flagsOf) {
  bundles_.clear();
  bundles_.resize(descriptions.size());
  cursors_.assign(descriptions.size(), 0);
  for (size_t i = 0; i < descriptions.size(); ++i) {
    Bundle& b = bundles_[i];
    b.events.reserve(kReserved);
    b.interpreter.Reset();
    b.interpreter.SetChannelMask(descriptions[i].GetChannelMask());
    b.interpreter.SetFlags(flagsOf ? flagsOf(static_cast<int32_t>(i)) : 0);
  }
}

void MidiBundleEvents::Setup(const std::vector<MIDIBundleDescription>& descriptions,
                             Kernel& kernel) {
  Setup(descriptions, [&kernel](int32_t bundle) { return kernel.GetMIDIFlags(bundle); });
}

void MidiBundleEvents::DispatchSlice(int32_t start, int32_t length, Kernel& kernel) {
  DispatchSlice(start, length,
                [&kernel](int32_t bundle, const Midi::MidiEvent* first, int32_t count, int32_t n) {
                  kernel.HandleMIDI(bundle, first, count, n);
                });
}

void MidiBundleEvents::Gather(ZunPluginMIDI& midi, IZunTimeline* timing) {
  ResetCursors();
  CriticalSection* section = midi.GetCriticalSection();
  if (!CriticalSection::TryEnter(section)) return;
  if (Midi::MidiEventQueue* queue = midi.GetEventQueue()) {
    queue->ScheduleBlock(timing, 0);
    ZunMIDIEventRecord record;
    uint8_t tag = 0;
    int32_t offset = 0;
    auto roomLeft = [this] {
      for (const Bundle& b : bundles_)
        if (b.events.capacity() - b.events.size() < kHeadroom) return false;
      return true;
    };
    while (roomLeft() && queue->NextEventBytes(timing, record, tag, offset)) {
      if (tag >= bundles_.size()) continue;
      Bundle& b = bundles_[tag];
      Midi::MidiEvent event;
      event.offset = offset;
      event.flag = static_cast<uint8_t>((record.word >> 1) & 1);
      const uint8_t* cursor = record.data;
      int32_t remaining = record.length;
      while (remaining > 0)
        if (b.interpreter.ParseBytes(cursor, remaining, event)) {
          if (b.events.size() < b.events.capacity())
            b.events.push_back(event);
          else
            dropped_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // Insertion sort: stable, no allocation, linear on the lists the queue delivers (already
    // in offset order).
    for (Bundle& b : bundles_) {
      auto& ev = b.events;
      for (size_t i = 1; i < ev.size(); ++i) {
        if (ev[i - 1].offset <= ev[i].offset) continue;
        Midi::MidiEvent moving = std::move(ev[i]);
        size_t j = i;
        while (j > 0 && ev[j - 1].offset > moving.offset) {
          ev[j] = std::move(ev[j - 1]);
          --j;
        }
        ev[j] = std::move(moving);
      }
    }
  }
  CriticalSection::Leave(section);
}

void MidiBundleEvents::ResetCursors() {
  for (int32_t& c : cursors_) c = 0;
}

void MidiBundleEvents::Release() {
  for (Bundle& b : bundles_) b.events.clear();
  ResetCursors();
}

}  // namespace VexaPluginFramework

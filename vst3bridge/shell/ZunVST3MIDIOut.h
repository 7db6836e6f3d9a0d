#pragma once
// MIDI from a VST 3 plug-in to the host: output parameters that the plug-in's MIDI mapping ties
// to a controller become controller, channel-pressure or pitch-bend packets, the others wait
// for the controller as output changes; note, poly-pressure and system-exclusive events become
// packets, and a note-on with a length owes a note-off that is sent once its time has come.
// Runs on the audio thread: its note-off list and system-exclusive packets are sized when it is
// made; what does not fit is dropped and counted, never allocated there.
#include <atomic>
#include <cstdint>
#include <vector>

#include "host/ZunMIDI.h"
#include "shell/ControllerChanges.h"
#include "shell/ZunVSTAutomationMgr.h"
#include "vst3/Interfaces.h"

namespace VST_MIDI {
class ControllerToParamMap;
}

namespace bridge {

// The host's MIDI output as the processor sees it.
class MidiOutSink {
 public:
  virtual void Send(const ZunMIDIEventRecord* packets, int32_t count) = 0;

 protected:
  ~MidiOutSink() = default;
};

class ZunVST3MIDIOut {
 public:
  static constexpr int32_t kPacketDataLen = 256;
  static constexpr uint16_t kContinuation = 1;
  static constexpr uint16_t kLive = 2;

  ZunVST3MIDIOut(size_t noteOffRoom = 1024, size_t sysexPackets = 64);

  // The block's output parameter changes: mapped ones to `sink` (none: not sent), the others
  // onto `outputChanges` at block start + offset.
  void DeliverParameters(Steinberg::Vst::IParameterChanges& changes,
                         const VST_MIDI::ControllerToParamMap* map, double blockStart,
                         MidiOutSink* sink, ControllerChanges& outputChanges);
  void DeliverEvents(Steinberg::Vst::IEventList& events, double blockStart, MidiOutSink* sink);
  // Sends (when there is a sink) and removes every owed note-off due before `limit`; answers
  // how many stay owed.
  int32_t FlushScheduledNoteOffs(double limit, MidiOutSink* sink);
  size_t ScheduledNoteOffs() const { return fNoteOffs.size(); }
  // Note-offs and system-exclusive messages that found their room full, and output changes
  // that found neither room nor a parameter's slot.
  int64_t Dropped() const { return fDropped.load(std::memory_order_relaxed); }

 private:
  struct NoteOff {
    uint8_t bytes[3];
    double time;
  };
  void ScheduleNoteOff(const NoteOff& noteOff);
  void SendSysex(const Steinberg::Vst::DataEvent& data, int64_t time, MidiOutSink& sink);

  std::vector<NoteOff> fNoteOffs;  // sorted by time; never grows past its reserve
  std::vector<ZunMIDIEventRecord> fSysex;
  std::atomic<int64_t> fDropped{0};
};

}  // namespace bridge

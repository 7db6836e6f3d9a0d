#pragma once
// MIDI from the host into a VST 3 plug-in: notes become events, controllers become parameter
// points through the controller's MIDI mapping, and held notes are counted so that a reset
// can release them.
#include <array>
#include <cstdint>
#include <vector>

#include "shell/VST3EventList.h"
#include "shell/VST3ParameterChanges.h"
#include "vst3/Interfaces.h"

namespace VST_MIDI {

using Steinberg::int16;
using Steinberg::int32;
using Steinberg::uint32;

// Controller numbers as VST 3 counts them: 0-127 MIDI controllers, 128 channel pressure,
// 129 pitch bend.
class ControllerToParamMap {
 public:
  struct Forward {
    int16 bus, channel, controller;
    uint32 id;
  };
  struct Reverse {
    uint32 id;
    int16 bus, channel, controller;
  };

  // Asks the mapping for every bus, channel and controller; null or no buses: an empty map.
  void Build(Steinberg::Vst::IMidiMapping* mapping, int32 busCount);
  bool Lookup(int16 bus, int16 channel, int16 controller, uint32& id) const;
  // The controller that drives `id` (the last one asked when several do).
  bool ReverseLookup(uint32 id, int16& bus, int16& channel, int16& controller) const;

  const std::vector<Forward>& ForwardTable() const { return fForward; }
  const std::vector<Reverse>& ReverseTable() const { return fReverse; }

 private:
  std::vector<Forward> fForward;
  std::vector<Reverse> fReverse;
};

}  // namespace VST_MIDI

namespace bridge {

// 3, 2, or 0 for a value that is no channel status.
int16_t ChannelMessageLength(uint8_t statusHighNibble);
// Length of a system message 0xF1-0xFF; 1 for any it does not know.
int16_t SystemMessageLength(uint8_t status);

// Where converted MIDI goes: the block's input events and input parameter changes.
struct MidiTargets {
  Steinberg::Vst::VST3EventList& events;
  Steinberg::Vst::VST3ParameterSet& changes;
};

class ZunVST3MIDISend {
 public:
  // Converts the message at `bytes` and answers the bytes it took: 0 for a byte without a
  // status, all `available` bytes for a message cut short (dropped whole). Raises
  // std::bad_alloc when memory runs out.
  int16_t ConvertMidiMessage(int32_t port, int32_t sampleOffset, float ticks, const uint8_t* bytes,
                             int16_t available, bool live,
                             const VST_MIDI::ControllerToParamMap* map, const MidiTargets& to);
  // Every message of a packet in turn; a byte the converter does not take is stepped over.
  void ConvertMidiPacket(int32_t port, int32_t sampleOffset, float ticks, const uint8_t* bytes,
                         int16_t length, bool live, const VST_MIDI::ControllerToParamMap* map,
                         const MidiTargets& to);
  // Note-offs for every held note of the port and sustain released where it was touched.
  void SendAllNotesOff(int32_t port, int32_t sampleOffset, float ticks,
                       const VST_MIDI::ControllerToParamMap* map, const MidiTargets& to);

  // Held-note count of a port's channel and pitch (0 for a port never seen).
  int HeldNotes(int32_t port, int channel, int pitch) const;

  // Note state for ports 0 to `known` - 1 made now, and room for `room` ports in all; after
  // it, messages of a port beyond that room are dropped and counted. Before any block.
  void Reserve(int32_t known, int32_t room);
  int64_t DroppedMessages() const { return fDropped; }

 private:
  struct Channel {
    std::array<int8_t, 128> notes{};
    bool notesChanged = false;
    bool sustainTouched = false;
  };
  struct Port {
    int32_t port;
    std::array<Channel, 16> channels;
  };
  Port* PortState(int32_t port);  // null when a reserved list is full

  std::vector<Port> fPorts;  // sorted by port
  bool fBounded = false;
  int64_t fDropped = 0;
};

}  // namespace bridge

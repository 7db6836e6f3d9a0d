#include "shell/ZunVST3MIDIOut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "shell/ZunVST3MIDISend.h"

namespace bridge {

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

uint8_t Seven(double value, double scale) {
  return static_cast<uint8_t>(std::clamp<long>(std::lround(value * scale), 0, 127));
}

// A packet with no extra word; channel and data bytes stay within their bits, so a plug-in's
// odd channel or pitch never forges a status byte.
ZunMIDIEventRecord Packet(int64_t time, uint16_t flags, uint8_t status, int32 channel,
                          uint16_t length) {
  ZunMIDIEventRecord packet{};
  packet.time = time;
  packet.kind = 0;
  packet.length = length;
  packet.word = flags;
  packet.data[0] = static_cast<uint8_t>(status | (channel & 0x0F));
  return packet;
}

// A note-on, note-off or poly-pressure message; nothing without a sink.
void SendNote(MidiOutSink* sink, int64_t time, uint16_t flags, uint8_t status, int32 channel,
              int32 pitch, float amount) {
  if (!sink) return;
  ZunMIDIEventRecord packet = Packet(time, flags, status, channel, 3);
  packet.data[1] = static_cast<uint8_t>(pitch & 0x7F);
  packet.data[2] = Seven(amount, 127.0);
  sink->Send(&packet, 1);
}

}  // namespace

ZunVST3MIDIOut::ZunVST3MIDIOut(size_t noteOffRoom, size_t sysexPackets) {
  fNoteOffs.reserve(noteOffRoom);
  fSysex.resize(sysexPackets);
}

void ZunVST3MIDIOut::DeliverParameters(IParameterChanges& changes,
                                       const VST_MIDI::ControllerToParamMap* map, double blockStart,
                                       MidiOutSink* sink, ControllerChanges& outputChanges) {
  for (int32 i = 0; i < changes.getParameterCount(); ++i) {
    IParamValueQueue* queue = changes.getParameterData(i);
    if (!queue) continue;
    const ParamID id = queue->getParameterId();
    const int32 points = queue->getPointCount();
    int16 bus = 0, channel = 0, controller = 0;
    if (map && map->ReverseLookup(id, bus, channel, controller)) {
      for (int32 j = 0; j < points && sink; ++j) {
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(j, offset, value) != kResultOk) continue;
        const auto time = static_cast<int64_t>(offset + blockStart);
        ZunMIDIEventRecord packet{};
        if (controller == 128) {
          packet = Packet(time, kLive, 0xD0, channel, 2);
          packet.data[1] = Seven(value, 127.0);
        } else if (controller == 129) {
          packet = Packet(time, kLive, 0xE0, channel, 3);
          const long bend = std::clamp<long>(std::lround(value * 16384.0), 0, 16383);
          packet.data[1] = static_cast<uint8_t>(bend & 0x7F);
          packet.data[2] = static_cast<uint8_t>(bend >> 7);
        } else if (controller >= 0 && controller <= 127) {
          packet = Packet(time, kLive, 0xB0, channel, 3);
          packet.data[1] = static_cast<uint8_t>(controller);
          packet.data[2] = Seven(value, 127.0);
        } else {
          break;
        }
        sink->Send(&packet, 1);
      }
      continue;
    }
    for (int32 j = 0; j < points; ++j) {
      int32 offset = 0;
      ParamValue value = 0.0;
      if (queue->getPoint(j, offset, value) != kResultOk) continue;
      const AutomationEvent change{offset + blockStart, id, value, AutomationEvent::kValue,
                                   AutomationEvent::kDelivered};
      if (!outputChanges.push_back(change)) fDropped.fetch_add(1, std::memory_order_relaxed);
    }
  }
}

void ZunVST3MIDIOut::DeliverEvents(IEventList& events, double blockStart, MidiOutSink* sink) {
  for (int32 i = 0; i < events.getEventCount(); ++i) {
    Event e{};
    if (events.getEvent(i, e) != kResultOk) continue;
    const auto time = static_cast<int64_t>(e.sampleOffset + blockStart);
    const uint16_t flags = (e.flags & Event::kIsLive) ? kLive : 0;
    switch (e.type) {
      case Event::kNoteOnEvent:
        SendNote(sink, time, flags, 0x90, e.noteOn.channel, e.noteOn.pitch, e.noteOn.velocity);
        if (e.noteOn.length > 0)
          ScheduleNoteOff({{static_cast<uint8_t>(0x80 | (e.noteOn.channel & 0x0F)),
                            static_cast<uint8_t>(e.noteOn.pitch & 0x7F), 64},
                           static_cast<double>(time + e.noteOn.length)});
        break;
      case Event::kNoteOffEvent:
        SendNote(sink, time, flags, 0x80, e.noteOff.channel, e.noteOff.pitch, e.noteOff.velocity);
        break;
      case Event::kPolyPressureEvent:
        SendNote(sink, time, flags, 0xA0, e.polyPressure.channel, e.polyPressure.pitch,
                 e.polyPressure.pressure);
        break;
      case Event::kDataEvent:
        if (sink && e.data.type == DataEvent::kMidiSysEx && e.data.bytes)
          SendSysex(e.data, time, *sink);
        break;
      default: break;
    }
  }
}

void ZunVST3MIDIOut::SendSysex(const DataEvent& data, int64_t time, MidiOutSink& sink) {
  const auto count = static_cast<size_t>(std::ceil(static_cast<float>(data.size) * 0.00390625f));
  if (count == 0) return;
  if (count > fSysex.size()) {
    fDropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  uint32 sent = 0;
  for (size_t j = 0; j < count; ++j) {
    ZunMIDIEventRecord& packet = fSysex[j];
    const uint32 length = std::min<uint32>(kPacketDataLen, data.size - sent);
    packet.time = time;
    packet.kind = 0;
    packet.length = static_cast<uint16_t>(length);
    packet.word = j > 0 ? kContinuation : 0;
    std::memcpy(packet.data, data.bytes + sent, length);
    sent += length;
  }
  sink.Send(fSysex.data(), static_cast<int32_t>(count));
}

void ZunVST3MIDIOut::ScheduleNoteOff(const NoteOff& noteOff) {
  if (fNoteOffs.size() == fNoteOffs.capacity()) {
    fDropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  auto at = std::lower_bound(fNoteOffs.begin(), fNoteOffs.end(), noteOff.time,
                             [](const NoteOff& owed, double t) { return owed.time < t; });
  fNoteOffs.insert(at, noteOff);
}

int32_t ZunVST3MIDIOut::FlushScheduledNoteOffs(double limit, MidiOutSink* sink) {
  size_t due = 0;
  for (; due < fNoteOffs.size() && fNoteOffs[due].time < limit; ++due) {
    if (!sink) continue;
    ZunMIDIEventRecord packet{};
    packet.time = static_cast<int64_t>(fNoteOffs[due].time);
    packet.length = 3;
    packet.word = kLive;
    std::memcpy(packet.data, fNoteOffs[due].bytes, 3);
    sink->Send(&packet, 1);
  }
  fNoteOffs.erase(fNoteOffs.begin(), fNoteOffs.begin() + static_cast<std::ptrdiff_t>(due));
  return static_cast<int32_t>(fNoteOffs.size());
}

}  // namespace bridge

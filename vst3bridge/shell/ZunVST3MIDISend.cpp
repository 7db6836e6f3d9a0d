#include "shell/ZunVST3MIDISend.h"

#include <algorithm>
#include <cstring>

#include "shell/HostReports.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace VST_MIDI {

namespace {
bool KeyLess(const ControllerToParamMap::Forward& a, const ControllerToParamMap::Forward& b) {
  if (a.bus != b.bus) return a.bus < b.bus;
  if (a.channel != b.channel) return a.channel < b.channel;
  return a.controller < b.controller;
}
}  // namespace

void ControllerToParamMap::Build(IMidiMapping* mapping, int32 busCount) {
  fForward.clear();
  fReverse.clear();
  if (!mapping || busCount <= 0) return;
  // Asked in key order, so the forward table comes out sorted and unique.
  for (int32 b = 0; b < busCount; ++b) {
    for (int16 c = 0; c < 16; ++c) {
      for (int16 k = 0; k < kCountCtrlNumber; ++k) {
        ParamID id = 0;
        if (mapping->getMidiControllerAssignment(b, c, k, id) != kResultOk) continue;
        fForward.push_back({static_cast<int16>(b), c, k, id});
      }
    }
  }
  // Later keys win for a parameter that several controllers drive.
  for (const Forward& f : fForward) {
    auto it = std::lower_bound(fReverse.begin(), fReverse.end(), f.id,
                               [](const Reverse& r, uint32 id) { return r.id < id; });
    if (it != fReverse.end() && it->id == f.id)
      *it = {f.id, f.bus, f.channel, f.controller};
    else
      fReverse.insert(it, {f.id, f.bus, f.channel, f.controller});
  }
}

bool ControllerToParamMap::Lookup(int16 bus, int16 channel, int16 controller, uint32& id) const {
  const Forward key{bus, channel, controller, 0};
  auto it = std::lower_bound(fForward.begin(), fForward.end(), key, KeyLess);
  if (it == fForward.end() || KeyLess(key, *it)) return false;
  id = it->id;
  return true;
}

bool ControllerToParamMap::ReverseLookup(uint32 id, int16& bus, int16& channel,
                                         int16& controller) const {
  auto it = std::lower_bound(fReverse.begin(), fReverse.end(), id,
                             [](const Reverse& r, uint32 v) { return r.id < v; });
  if (it == fReverse.end() || it->id != id) return false;
  bus = it->bus;
  channel = it->channel;
  controller = it->controller;
  return true;
}

}  // namespace VST_MIDI

namespace bridge {

namespace {
constexpr const char* kSource = "ZunVST3MIDISend";

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

Event Header(int32_t port, int32_t offset, float ticks, bool live, uint16 type) {
  Event e{};
  e.busIndex = port;
  e.sampleOffset = offset;
  e.ppqPosition = ticks / 480.0f;
  e.flags = live ? Event::kIsLive : 0;
  e.type = type;
  return e;
}

Event NoteOff(int32_t port, int32_t offset, float ticks, bool live, int channel, int pitch,
              float velocity) {
  Event e = Header(port, offset, ticks, live, Event::kNoteOffEvent);
  e.noteOff.channel = static_cast<int16>(channel);
  e.noteOff.pitch = static_cast<int16>(pitch);
  e.noteOff.velocity = velocity;
  e.noteOff.noteId = -1;
  e.noteOff.tuning = -1.0f;
  return e;
}

void AddPoint(const MidiTargets& to, ParamID id, int32_t offset, double value) {
  int32 index = 0;
  if (VST3ParameterQueue* queue = to.changes.Add(id, index)) queue->addPoint(offset, value, index);
}
}  // namespace

int16_t ChannelMessageLength(uint8_t status) {
  if ((status & 0x0F) != 0) ReportAssert("(b & 0x0F) == 0");
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0: return 3;
    case 0xC0:
    case 0xD0: return 2;
    default: ReportDebug(kSource, "Not a supported event"); return 0;
  }
}

int16_t SystemMessageLength(uint8_t status) {
  if ((status & 0x0F) == 0) ReportAssert("(b & 0x0F) != 0");
  switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    case 0xF6:
    case 0xF7:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF: return 1;
    default: ReportDebug(kSource, "unexpected type"); return 1;
  }
}

ZunVST3MIDISend::Port* ZunVST3MIDISend::PortState(int32_t port) {
  auto it = std::lower_bound(fPorts.begin(), fPorts.end(), port,
                             [](const Port& p, int32_t v) { return p.port < v; });
  if (it != fPorts.end() && it->port == port) return &*it;
  if (fBounded && fPorts.size() >= fPorts.capacity()) {
    ++fDropped;
    return nullptr;
  }
  Port fresh{};
  fresh.port = port;
  return &*fPorts.insert(it, fresh);
}

void ZunVST3MIDISend::Reserve(int32_t known, int32_t room) {
  fPorts.reserve(static_cast<size_t>(std::max({room, known, 0})));
  for (int32_t p = 0; p < known; ++p) PortState(p);
  fBounded = true;
}

int ZunVST3MIDISend::HeldNotes(int32_t port, int channel, int pitch) const {
  auto it = std::lower_bound(fPorts.begin(), fPorts.end(), port,
                             [](const Port& p, int32_t v) { return p.port < v; });
  if (it == fPorts.end() || it->port != port || channel < 0 || channel > 15 || pitch < 0 ||
      pitch > 127)
    return 0;
  return it->channels[static_cast<size_t>(channel)].notes[static_cast<size_t>(pitch)];
}

int16_t ZunVST3MIDISend::ConvertMidiMessage(int32_t port, int32_t offset, float ticks,
                                            const uint8_t* bytes, int16_t n, bool live,
                                            const VST_MIDI::ControllerToParamMap* map,
                                            const MidiTargets& to) {
  if (!bytes || n <= 0) return 0;
  Port* state = PortState(port);
  if (!state) return n;  // no room for another port: the rest of the packet is dropped
  const uint8_t s = bytes[0];
  const int ch = s & 0x0F;
  Channel& channel = state->channels[static_cast<size_t>(ch)];

  if (s < 0xF0) {
    const int16_t length = ChannelMessageLength(s & 0xF0);
    if (length == 0) return 0;
    // A message cut short is dropped whole: its data bytes are not there to read.
    if (n < length) return n;
    const uint8_t d1 = bytes[1];
    const uint8_t d2 = length > 2 ? bytes[2] : 0;
    uint32 id = 0;
    switch (s & 0xF0) {
      case 0x90:
        if (d2 != 0) {
          if (d1 < 128 && channel.notes[d1] < 127) {
            ++channel.notes[d1];
            channel.notesChanged = true;
          }
          Event e = Header(port, offset, ticks, live, Event::kNoteOnEvent);
          e.noteOn.channel = static_cast<int16>(ch);
          e.noteOn.pitch = d1;
          e.noteOn.velocity = static_cast<float>(Clamp01(d2 / 127.0));
          e.noteOn.tuning = -1.0f;
          e.noteOn.length = 0;
          e.noteOn.noteId = -1;
          to.events.Add(e);
          break;
        }
        // Velocity 0 releases the note, as MIDI defines it.
        [[fallthrough]];
      case 0x80:
        if (d1 < 128 && channel.notes[d1] > 0) {
          --channel.notes[d1];
          channel.notesChanged = true;
        }
        to.events.Add(
            NoteOff(port, offset, ticks, live, ch, d1, static_cast<float>(Clamp01(d2 / 127.0))));
        break;
      case 0xA0: {
        Event e = Header(port, offset, ticks, live, Event::kPolyPressureEvent);
        e.polyPressure.channel = static_cast<int16>(ch);
        e.polyPressure.pitch = d1;
        e.polyPressure.pressure = static_cast<float>(Clamp01(d2 * 0.0078125));
        e.polyPressure.noteId = -1;
        to.events.Add(e);
        break;
      }
      case 0xB0:
        if (map && map->Lookup(static_cast<int16>(port), static_cast<int16>(ch), d1, id)) {
          AddPoint(to, id, offset, Clamp01(d2 * 0.0078125));
          if (d1 == kCtrlSustainOnOff) {
            channel.notesChanged = true;
            channel.sustainTouched = true;
          }
        }
        break;
      case 0xE0:
        if (map && map->Lookup(static_cast<int16>(port), static_cast<int16>(ch), kPitchBend, id))
          AddPoint(to, id, offset, Clamp01(((d2 << 7) | d1) * 0.00006103515625));
        break;
      case 0xD0:
        if (map && map->Lookup(static_cast<int16>(port), static_cast<int16>(ch), kAfterTouch, id))
          AddPoint(to, id, offset, Clamp01(d1 * 0.0078125));
        break;
      default:  // program change
        break;
    }
    return length;
  }

  if (s == 0xF0) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(bytes + 1, 0xF7, n - 1));
    if (!end) return n;
    const int32 length = static_cast<int32>(end - bytes) + 1;
    Event e = Header(port, offset, ticks, live, Event::kDataEvent);
    e.data.size = static_cast<uint32>(length);
    e.data.type = DataEvent::kMidiSysEx;
    e.data.bytes = to.events.KeepData(bytes, length);
    if (e.data.bytes) to.events.Add(e);
    return static_cast<int16_t>(length);
  }

  const int16_t length = SystemMessageLength(s);
  return std::min(length, n);
}

void ZunVST3MIDISend::ConvertMidiPacket(int32_t port, int32_t offset, float ticks,
                                        const uint8_t* bytes, int16_t length, bool live,
                                        const VST_MIDI::ControllerToParamMap* map,
                                        const MidiTargets& to) {
  int16_t pos = 0;
  while (pos < length) {
    const int16_t used = ConvertMidiMessage(port, offset, ticks, bytes + pos,
                                            static_cast<int16_t>(length - pos), live, map, to);
    pos = static_cast<int16_t>(pos + std::max<int16_t>(used, 1));
  }
}

void ZunVST3MIDISend::SendAllNotesOff(int32_t port, int32_t offset, float ticks,
                                      const VST_MIDI::ControllerToParamMap* map,
                                      const MidiTargets& to) {
  Port* state = PortState(port);
  if (!state) return;  // a port without state holds no notes
  std::array<uint32, 16> reset{};
  size_t resets = 0;
  for (int c = 0; c < 16; ++c) {
    Channel& channel = state->channels[static_cast<size_t>(c)];
    if (!channel.notesChanged) continue;
    for (int p = 0; p < 128; ++p) {
      for (int k = 0; k < channel.notes[static_cast<size_t>(p)]; ++k)
        to.events.Add(NoteOff(port, offset, ticks, false, c, p, 0.5f));
      channel.notes[static_cast<size_t>(p)] = 0;
    }
    uint32 id = 0;
    if (channel.sustainTouched && map &&
        map->Lookup(static_cast<int16>(port), static_cast<int16>(c), kCtrlSustainOnOff, id) &&
        std::find(reset.begin(), reset.begin() + resets, id) == reset.begin() + resets) {
      AddPoint(to, id, offset, 0.0);
      reset[resets++] = id;
    }
    channel.sustainTouched = false;
    channel.notesChanged = false;
  }
}

}  // namespace bridge

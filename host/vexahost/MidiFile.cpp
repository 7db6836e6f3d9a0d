#include "MidiFile.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "EffectSession.h"

namespace vexahost {
namespace {

constexpr size_t kMaxMidiFile = 16u << 20;
constexpr size_t kMaxEvents = 4u << 20;

class Reader {
 public:
  Reader(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
      : fBytes(bytes), fPos(begin), fEnd(end) {}
  bool AtEnd() const { return fPos >= fEnd; }
  size_t Position() const { return fPos; }
  uint8_t Byte() {
    if (fPos >= fEnd) throw MidiFileError("unexpected end of data");
    return fBytes[fPos++];
  }
  uint32_t Big(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Variable-length quantity, at most four bytes.
  uint32_t Vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    throw MidiFileError("variable-length number longer than four bytes");
  }
  void Skip(uint64_t n) {
    if (n > fEnd - fPos) throw MidiFileError("length past the end of its chunk");
    fPos += static_cast<size_t>(n);
  }

 private:
  const std::vector<uint8_t>& fBytes;
  size_t fPos, fEnd;
};

struct TickEvent {
  uint64_t tick;
  size_t order;
  std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<TimedMidiMessage> ParseMidiFile(const std::vector<uint8_t>& bytes) {
  Reader file(bytes, 0, bytes.size());
  if (bytes.size() < 14 || file.Big(4) != 0x4D546864)
    throw MidiFileError("not a MIDI file (no MThd chunk)");
  const uint32_t headerLength = file.Big(4);
  if (headerLength < 6) throw MidiFileError("MIDI header too short");
  const uint32_t format = file.Big(2);
  const uint32_t tracks = file.Big(2);
  const uint32_t division = file.Big(2);
  file.Skip(headerLength - 6);
  if (format > 2) throw MidiFileError("unknown MIDI file format " + std::to_string(format));
  if (division == 0) throw MidiFileError("MIDI file division is 0");

  std::vector<TickEvent> events;
  std::map<uint64_t, uint32_t> tempos;  // tick -> microseconds per quarter note
  size_t order = 0;
  for (uint32_t t = 0; t < tracks && !file.AtEnd(); ++t) {
    const uint32_t id = file.Big(4);
    const uint32_t length = file.Big(4);
    const size_t begin = file.Position();
    file.Skip(length);
    if (id != 0x4D54726B) continue;  // chunks of other kinds are skipped
    Reader track(bytes, begin, begin + length);
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!track.AtEnd()) {
      tick += track.Vlq();
      uint8_t status = track.Byte();
      if (status == 0xFF) {
        const uint8_t type = track.Byte();
        const uint32_t n = track.Vlq();
        if (type == 0x51 && n == 3) {
          tempos[tick] = track.Big(3);
        } else {
          track.Skip(n);
        }
        running = 0;
        if (type == 0x2F) break;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        track.Skip(track.Vlq());
        running = 0;
        continue;
      }
      // Only a channel message may stand here: other system bytes have no length in a file.
      if (status > 0xF0) {
        char text[80];
        std::snprintf(text, sizeof text,
                      "system status byte %02X where a channel message must stand", status);
        throw MidiFileError(text);
      }
      std::vector<uint8_t> message;
      if (status & 0x80) {
        running = status;
        message.push_back(status);
      } else {
        if (!running) throw MidiFileError("data byte without a status byte");
        message.push_back(running);
        message.push_back(status);
      }
      const uint8_t kind = running & 0xF0;
      const size_t size = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
      while (message.size() < size) {
        const uint8_t b = track.Byte();
        if (b & 0x80) throw MidiFileError("status byte inside a message");
        message.push_back(b);
      }
      if (events.size() >= kMaxEvents) throw MidiFileError("too many MIDI events");
      events.push_back({tick, order++, std::move(message)});
    }
  }

  std::stable_sort(events.begin(), events.end(),
                   [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
  std::vector<TimedMidiMessage> out;
  out.reserve(events.size());
  if (division & 0x8000) {
    const int fps = -static_cast<int8_t>(division >> 8);
    const int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) throw MidiFileError("bad SMPTE division");
    for (TickEvent& e : events)
      out.push_back({static_cast<double>(e.tick) / (fps * perFrame), std::move(e.bytes)});
    return out;
  }
  // Ticks to seconds through the tempo map (120 beats per minute until the first change).
  double seconds = 0.0;
  uint64_t lastTick = 0;
  double perTick = 500000.0 / 1e6 / division;
  auto tempo = tempos.begin();
  for (TickEvent& e : events) {
    while (tempo != tempos.end() && tempo->first <= e.tick) {
      seconds += static_cast<double>(tempo->first - lastTick) * perTick;
      lastTick = tempo->first;
      perTick = tempo->second / 1e6 / division;
      ++tempo;
    }
    out.push_back({seconds + static_cast<double>(e.tick - lastTick) * perTick, std::move(e.bytes)});
  }
  return out;
}

std::vector<TimedMidiMessage> ReadMidiFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(path, kMaxMidiFile);
  } catch (const CommandError& e) {
    throw MidiFileError(e.what());
  }
  try {
    return ParseMidiFile(bytes);
  } catch (const MidiFileError& e) {
    throw MidiFileError(path + ": " + e.what());
  }
}

}  // namespace vexahost

#pragma once
// Standard MIDI files (formats 0, 1 and 2) read into timed channel messages. Every length
// read from the file is checked against what the file holds.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexahost {

struct TimedMidiMessage {
  double seconds;
  std::vector<uint8_t> bytes;  // one complete channel message
};

class MidiFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The channel messages of every track, in time order (file order among equal times);
// tempo changes apply to all tracks. Throws MidiFileError.
std::vector<TimedMidiMessage> ReadMidiFile(const std::string& path);
std::vector<TimedMidiMessage> ParseMidiFile(const std::vector<uint8_t>& bytes);

}  // namespace vexahost

// Standard MIDI files as vexahost reads them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    vexahost::ParseMidiFile(std::vector<uint8_t>(data, data + size));
  } catch (const vexahost::MidiFileError&) {
  }
  return 0;
}

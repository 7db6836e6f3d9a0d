// Host MIDI bytes into the interpreter, record by record as the audio thread parses them,
// with every flag set so that every kind of message is built.
#include <cstddef>
#include <cstdint>

#include "core/midi/MidiInterpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Midi::MidiInterpreter interpreter;
  interpreter.Reset();
  interpreter.SetChannelMask(0xFFFF);
  interpreter.SetFlags(0x7FFFFFFF);
  // Records of at most 256 bytes, as the queue hands them over.
  for (size_t at = 0; at < size; at += 256) {
    const uint8_t* cursor = data + at;
    int32_t remaining = static_cast<int32_t>(size - at < 256 ? size - at : 256);
    Midi::MidiEvent event;
    while (remaining > 0) interpreter.ParseBytes(cursor, remaining, event);
  }
  return 0;
}

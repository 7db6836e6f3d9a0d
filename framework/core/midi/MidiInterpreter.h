#pragma once
// Turns the raw channel messages of one MIDI bundle into typed events, keeping the
// controller, bank and parameter-number state across blocks.
#include <cstdint>

#include "core/midi/MidiEvent.h"

namespace Midi {

// Interpretation flags: which events a bundle produces.
enum MidiFlags : int32_t {
  kMidiNotes = 0x01,
  kMidiChannelMode = 0x02,  // also turns on controller handling
  kMidiNRPN = 0x08,
  kMidiRPN = 0x10,
  kMidiControllers = 0x20,  // also turns on controller handling
  kMidiProgramChange = 0x40,
  kMidiPolyPressure = 0x80,
};

// Bytes of each message by status byte (status included); 0: cannot be stepped over.
int32_t GetMessageLength(uint8_t status);

class MidiInterpreter {
 public:
  MidiInterpreter() = default;

  // Controller values, bank and parameter-number state back to 0; mode, flags and mask stay.
  void Reset();
  void SetChannelMask(uint16_t mask) { channelMask_ = mask; }
  void SetFlags(int32_t flags) { flags_ = flags; }
  uint16_t GetChannelMask() const { return channelMask_; }
  int32_t GetFlags() const { return flags_; }

  // Interprets messages from `cursor` until one makes an event (true: the event is in
  // `event` with its channel set; cursor and remaining stand behind that message) or the
  // record is used up. A data byte where a status is due, a message that cannot be stepped
  // over or a message cut by the end of the record ends the record (cursor at its end,
  // remaining 0). Never reads past cursor + remaining.
  bool ParseBytes(const uint8_t*& cursor, int32_t& remaining, MidiEvent& event);

  uint16_t GetControllerValue(int32_t i) const { return controllerValues_[i & 31]; }
  int16_t GetBank() const { return bank_; }

 private:
  bool Interpret(uint8_t status, uint8_t d1, uint8_t d2, MidiEvent& event);
  bool HandleController(uint8_t c, uint8_t v, MidiEvent& event);
  bool HandleHighController(uint8_t c, uint8_t v, MidiEvent& event);
  bool ParameterEvent(int32_t number, int16_t value, uint8_t controller, uint8_t raw, uint8_t kind,
                      int32_t flag, MidiEvent& event);

  uint16_t controllerValues_[32] = {};
  int32_t bankSelect_ = 0;  // bit 0: controller 32 seen, bit 1: controller 0 seen
  int16_t bank_ = 0;
  int32_t parameterMode_ = 0;  // 0 none, 1 RPN, 2 NRPN
  int32_t nrpnFlags_ = 0;      // bit 0: 98 seen, bit 1: 99 seen
  int32_t rpnFlags_ = 0;       // bit 0: 100 seen, bit 1: 101 seen
  uint16_t nrpn_ = 0;
  uint16_t rpn_ = 0;
  int32_t flags_ = 0;
  uint16_t channelMask_ = 0;
};

}  // namespace Midi

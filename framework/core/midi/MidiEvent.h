#pragma once
// A typed MIDI event as kernels see it: the message, its channel and its sample offset
// (in the block; in the slice once dispatched).
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/variant.hpp>

namespace Midi {

struct NoteOn {
  uint8_t key;
  float velocity;  // 0 to 1
  int64_t reserved = 0;
};

struct NoteOff {
  uint8_t key;
  float velocity;  // release velocity, 0 to 1
  float reserved = 0.0f;
};

struct Controller {
  int32_t slot;      // compact controller slot, -1 when the controller has none
  int16_t value;     // 14-bit value (7-bit controllers: the raw value)
  uint8_t number;    // controller number
  uint8_t rawValue;  // the message's data byte
};

struct ChannelMode {
  int32_t mode;  // controller - 120, 0 to 7
  uint8_t value;
  uint8_t number;
  uint8_t rawValue;
};

// Never produced by the interpreter.
struct Unused {};

struct ParameterNumber {
  enum Kind : uint8_t { kDataEntry = 0, kIncrement = 1, kDecrement = 2 };
  int32_t number;  // 14-bit RPN or NRPN
  int16_t value;   // 14-bit data entry value, -1 for increments and decrements
  uint8_t controller;
  uint8_t rawValue;
  uint8_t kind;
};

struct ProgramChange {
  int16_t bank;  // 14-bit
  uint8_t program;
};

struct PolyPressure {
  uint8_t key;
  float pressure;  // 0 to 1
};

struct MidiEvent {
  struct SysEx {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
  };

  enum Kind : int32_t {
    kNoteOn = 0,
    kNoteOff,
    kController,
    kChannelMode,
    kUnused,
    kParameterNumber,
    kProgramChange,
    kPolyPressure,
    kSysEx,
  };

  using Message = boost::variant<NoteOn, NoteOff, Controller, ChannelMode, Unused, ParameterNumber,
                                 ProgramChange, PolyPressure, SysEx>;

  Message message;
  int32_t channel = 0;
  int32_t offset = 0;
  uint8_t flag = 0;

  Kind GetKind() const { return static_cast<Kind>(message.which()); }
  template <class T>
  const T* Get() const {
    return boost::get<T>(&message);
  }
};

// Controllers 0 to 119 in a compact numbering; -1 for controllers without a slot (bank
// select, data entry, the parameter-number controllers and the LSB of each of those).
int32_t GetControllerSlot(int32_t controller);

}  // namespace Midi

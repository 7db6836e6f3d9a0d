#include "core/midi/MidiInterpreter.h"

namespace Midi {

int32_t GetControllerSlot(int32_t c) {
  if (c >= 1 && c <= 5) return c - 1;
  if (c >= 7 && c <= 31) return c - 2;
  if (c >= 33 && c <= 37) return c - 33;
  if (c >= 39 && c <= 95) return c - 34;
  if (c >= 102 && c <= 119) return c - 40;
  return -1;  // 0, 6, 32, 38, 96-101 and everything outside 0-119
}

int32_t GetMessageLength(uint8_t status) {
  if (status < 0x80) return 0;
  if (status <= 0xBF) return 3;
  if (status <= 0xDF) return 2;
  if (status <= 0xEF) return 3;
  switch (status) {
    case 0xF0: return 0;
    case 0xF1: return 2;
    case 0xF2: return 3;
    case 0xF3: return 2;
    case 0xF4: return 0;
    case 0xF5: return 2;
    default: return 1;  // 0xF6 to 0xFF
  }
}

void MidiInterpreter::Reset() {
  for (uint16_t& v : controllerValues_) v = 0;
  bankSelect_ = 0;
  bank_ = 0;
  nrpnFlags_ = 0;
  rpnFlags_ = 0;
  nrpn_ = 0;
  rpn_ = 0;
}

bool MidiInterpreter::ParseBytes(const uint8_t*& cursor, int32_t& remaining, MidiEvent& event) {
  while (remaining > 0) {
    const uint8_t s = cursor[0];
    const int32_t n = GetMessageLength(s);
    // A data byte where a status is due (running status is not followed), a message that
    // cannot be stepped over, or one cut by the end of the record ends the record.
    if (n == 0 || n > remaining) {
      cursor += remaining;
      remaining = 0;
      return false;
    }
    const uint8_t d1 = n > 1 ? cursor[1] : 0;
    const uint8_t d2 = n > 2 ? cursor[2] : 0;
    cursor += n;
    remaining -= n;
    if (s >= 0xF1) continue;  // system messages make no event
    if (!(channelMask_ & (1u << (s & 0x0F)))) continue;
    if (Interpret(s, d1, d2, event)) {
      event.channel = s & 0x0F;
      return true;
    }
  }
  return false;
}

bool MidiInterpreter::Interpret(uint8_t status, uint8_t d1, uint8_t d2, MidiEvent& event) {
  switch (status & 0xF0) {
    case 0x80:
      if (!(flags_ & kMidiNotes)) return false;
      event.message = NoteOff{d1, d2 / 127.0f};
      return true;
    case 0x90:
      if (!(flags_ & kMidiNotes)) return false;
      if (d2 > 0)
        event.message = NoteOn{d1, d2 / 127.0f};
      else
        event.message = NoteOff{d1, 64 / 127.0f};
      return true;
    case 0xA0:
      if (!(flags_ & kMidiPolyPressure)) return false;
      event.message = PolyPressure{d1, d2 / 127.0f};
      return true;
    case 0xB0:
      if (d1 >= 120) {
        if (flags_ & kMidiChannelMode) {
          event.message = ChannelMode{d1 - 120, d2, d1, d2};
          return true;
        }
        if (flags_ & kMidiControllers) {
          event.message = Controller{-1, 0, d1, d2};
          return true;
        }
        return false;
      }
      if (!(flags_ & (kMidiChannelMode | kMidiControllers))) return false;
      return d1 < 64 ? HandleController(d1, d2, event) : HandleHighController(d1, d2, event);
    case 0xC0:
      if (!(flags_ & kMidiProgramChange)) return false;
      if (bankSelect_ == 3) {
        bank_ = static_cast<int16_t>(controllerValues_[0]);
        bankSelect_ = 0;
      }
      event.message = ProgramChange{bank_, static_cast<uint8_t>(d1 & 0x7F)};
      return true;
    default: return false;  // channel pressure and pitch bend
  }
}

bool MidiInterpreter::HandleController(uint8_t c, uint8_t v, MidiEvent& event) {
  uint8_t number = c;
  if (c < 32) {
    controllerValues_[c] = (v == 127 && c != 0) ? 0x3FFF : static_cast<uint16_t>(v << 7);
  } else {
    number = static_cast<uint8_t>(c - 32);
    controllerValues_[number] = static_cast<uint16_t>((controllerValues_[number] & 0x3F80) | v);
  }
  if (number == 0) {
    bankSelect_ |= c < 32 ? 2 : 1;
    if (!(flags_ & kMidiControllers)) return false;
    event.message =
        Controller{GetControllerSlot(0), static_cast<int16_t>(controllerValues_[0]), 0, v};
    return true;
  }
  bankSelect_ = 0;
  if (number == 6) {
    if (parameterMode_ == 1 && rpnFlags_ == 3)
      return ParameterEvent(rpn_, static_cast<int16_t>(controllerValues_[6]), 6, v,
                            ParameterNumber::kDataEntry, kMidiRPN, event);
    if (parameterMode_ == 2 && nrpnFlags_ == 3)
      return ParameterEvent(nrpn_, static_cast<int16_t>(controllerValues_[6]), 6, v,
                            ParameterNumber::kDataEntry, kMidiNRPN, event);
  }
  event.message = Controller{GetControllerSlot(number),
                             static_cast<int16_t>(controllerValues_[number]), number, v};
  return true;
}

// A data entry in a complete RPN or NRPN state: a parameter-number event when the bundle asks
// for that kind, else a plain controller event when it asks for controllers.
bool MidiInterpreter::ParameterEvent(int32_t number, int16_t value, uint8_t controller, uint8_t raw,
                                     uint8_t kind, int32_t flag, MidiEvent& event) {
  if (flags_ & flag) {
    event.message = ParameterNumber{number, value, controller, raw, kind};
    return true;
  }
  if (flags_ & kMidiControllers) {
    event.message = Controller{-1, 0, controller, raw};
    return true;
  }
  return false;
}

bool MidiInterpreter::HandleHighController(uint8_t c, uint8_t v, MidiEvent& event) {
  bankSelect_ = 0;
  auto stateControllerEvent = [&] {
    if (!(flags_ & kMidiControllers)) return false;
    event.message = Controller{-1, v, c, v};
    return true;
  };
  switch (c) {
    case 98:
      parameterMode_ = 2;
      nrpn_ = static_cast<uint16_t>((nrpn_ & 0x3F80) | v);
      nrpnFlags_ |= 1;
      return stateControllerEvent();
    case 99:
      parameterMode_ = 2;
      nrpnFlags_ |= 2;
      nrpn_ = static_cast<uint16_t>(v << 7);
      return stateControllerEvent();
    case 100:
      parameterMode_ = 1;
      rpn_ = static_cast<uint16_t>((rpn_ & 0x3F80) | v);
      rpnFlags_ |= 1;
      return stateControllerEvent();
    case 101:
      parameterMode_ = 1;
      rpnFlags_ |= 2;
      rpn_ = static_cast<uint16_t>(v << 7);
      return stateControllerEvent();
    case 96:
    case 97: {
      const uint8_t kind = c == 96 ? ParameterNumber::kIncrement : ParameterNumber::kDecrement;
      if (parameterMode_ == 1 && rpnFlags_ == 3) {
        event.message = ParameterNumber{rpn_, -1, c, v, kind};
        return true;
      }
      if (parameterMode_ == 2 && nrpnFlags_ == 3) {
        event.message = ParameterNumber{nrpn_, -1, c, v, kind};
        return true;
      }
      return stateControllerEvent();
    }
    default: event.message = Controller{GetControllerSlot(c), v, c, v}; return true;
  }
}

}  // namespace Midi

// The engine's MIDI input: the byte walker, notes, bend, pressure, program and bank, controllers
// with their 14-bit pairs, RPN and NRPN, learn; the pseudo-parameters and the engine settings.
#include <algorithm>
#include <cmath>

#include "qz7/engine/notes/Engine.h"

namespace VEXA_QXR_Lumora {

namespace {

// Bytes of a message by its status byte, the status included; 0 ends a walk.
int32_t MessageLength(uint8_t status) {
  if (status < 0xC0) return 3;
  if (status < 0xE0) return 2;
  if (status < 0xF0) return 3;
  switch (status) {
    case 0xF0:
    case 0xF4: return 0;
    case 0xF1:
    case 0xF3:
    case 0xF5: return 2;
    case 0xF2: return 3;
    default: return 1;
  }
}

bool IsRealTime(uint8_t b) { return b >= 0xF8; }

constexpr int32_t kPseudoFirst = 0x40000000;
constexpr int32_t kPseudoLast = 0x40000050;
constexpr float kDefaultReleaseVelocity = 64.0f / 127.0f;

// A setting's plain value as an integer: truncated, NaN as 0, limited to the int32 range.
int32_t ToInt(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::fmax(-2147483648.0f, std::fmin(2147483520.0f, v)));
}

// Nearest integer, halves away from zero.
float Rnd(float v) { return std::round(v); }

}  // namespace

void SoundEngine::HandleShortMidi(uint8_t status, uint8_t data1, uint8_t data2, uint64_t time) {
  const uint8_t bytes[3] = {status, data1, data2};
  const int32_t len = MessageLength(status);
  HandleMidi(bytes, static_cast<uint16_t>(std::clamp(len, 0, 3)), time);
}

void SoundEngine::HandleMidi(const uint8_t* bytes, uint16_t count, uint64_t time) {
  if (bytes == nullptr || count == 0 || bytes[0] == 0xF0 || bytes[0] < 0x80) return;
  size_t i = 0;
  while (i < count) {
    const uint8_t status = bytes[i];
    // No running status: a data byte where a status belongs ends the walk.
    if (status < 0x80) return;
    const int32_t len = MessageLength(status);
    if (len == 0) return;
    if (status >= 0xF0) {
      i += static_cast<size_t>(len);
      continue;
    }
    uint8_t data[2] = {0, 0};
    int32_t got = 0;
    size_t j = i + 1;
    bool broken = false;
    while (got < len - 1 && j < count) {
      const uint8_t b = bytes[j];
      if (IsRealTime(b)) {
        ++j;
        continue;
      }
      // A status byte inside a message: the message is dropped and the walk goes on from there.
      if (b >= 0x80) {
        broken = true;
        break;
      }
      data[got++] = b;
      ++j;
    }
    if (broken) {
      i = j;
      continue;
    }
    if (got < len - 1) return;  // cut short
    i = j;
    HandleChannelMessage(status, data, time);
  }
}

// Only the walker calls this, with two data bytes below 0x80: note numbers index the 128-entry
// tables as they stand.
void SoundEngine::HandleChannelMessage(uint8_t status, const uint8_t* data, uint64_t time) {
  const int32_t channel = status & 0x0F;
  const int32_t kind = status & 0xF0;
  if (channel != 0) {
    HandleOtherChannel(time, channel, kind, data);
    return;
  }
  PerformanceState& ps = fNotes.Performance();
  switch (kind) {
    case 0x90:
      if (data[1] == 0) {
        NoteOff(MakeNoteID(data[0], fCurrentTuning), kDefaultReleaseVelocity, time);
      } else {
        const NoteID id = MakeNoteID(data[0], fCurrentTuning);
        const float velocity = data[1] / 127.0f;
        if (fPortamentoSourceKey < 128)
          GlideNoteOn(MakeNoteID(fPortamentoSourceKey, fCurrentTuning), id, velocity, time);
        else
          NoteOn(id, velocity, time);
        fPortamentoSourceKey = 255;
      }
      break;
    case 0x80: NoteOff(MakeNoteID(data[0], fCurrentTuning), data[1] / 127.0f, time); break;
    case 0xE0: {
      const float bend = static_cast<float>(data[0] + 128 * data[1]) / 8191.5f - 1.0f;
      if (bend != ps.pitchBend) {
        ps.pitchBend = bend;
        RecomputePitch();
      }
      break;
    }
    case 0xA0: ps.keyPressure[data[0]] = data[1] / 127.0f; break;
    case 0xD0: ps.channelPressure = data[0] / 127.0f; break;
    case 0xC0:
      if (fBankSelectState == 3) {
        fBankSelectState = 0;
        fBank = fController14[0];
      }
      SelectProgram(data[0] & 0x7F);
      break;
    case 0xB0: HandleControlChange(data[0], data[1], time); break;
    default: break;
  }
}

void SoundEngine::HandleControlChange(int32_t cc, int32_t value, uint64_t time) {
  if (cc < 0 || cc > 127 || value < 0 || value > 127) return;
  float v = 0.0f;
  if (cc < 64) {
    if (cc < 32) {
      fController14[cc] = (value == 127 && cc != 0) ? 0x3FFF : static_cast<uint16_t>(value << 7);
      if (cc == 0) {
        fBankSelectState |= 2;
        return;
      }
    } else {
      cc -= 32;
      fController14[cc] = static_cast<uint16_t>((fController14[cc] & 0x3F80) | value);
      if (cc == 0) {
        fBankSelectState |= 1;
        return;
      }
    }
    fBankSelectState = 0;
    if (cc == 6) {
      if (fParameterNumberMode == 1 && fRPNBits == 3) {
        HandleRPN(fRPN, fController14[6]);
        return;
      }
      if (fParameterNumberMode == 2 && fNRPNBits == 3) {
        SetParameterNormalized(fNRPN, fController14[6] / 16383.0f, 0);
        return;
      }
    }
    v = fController14[cc] / 16383.0f;
  } else {
    fBankSelectState = 0;
    switch (cc) {
      case 84: fPortamentoSourceKey = static_cast<uint8_t>(value); return;
      case 96:
      case 97:
      case 121:
      case 122:
      case 124:
      case 125: return;
      case 98:
        fParameterNumberMode = 2;
        fNRPN = static_cast<uint16_t>((fNRPN & 0x3F80) | value);
        fNRPNBits |= 1;
        return;
      case 99:
        fParameterNumberMode = 2;
        fNRPN = static_cast<uint16_t>((fNRPN & 0x7F) | (value << 7));
        fNRPNBits |= 2;
        return;
      case 100:
        fParameterNumberMode = 1;
        fRPN = static_cast<uint16_t>((fRPN & 0x3F80) | value);
        fRPNBits |= 1;
        return;
      case 101:
        fParameterNumberMode = 1;
        fRPN = static_cast<uint16_t>((fRPN & 0x7F) | (value << 7));
        fRPNBits |= 2;
        return;
      case 120: ResetNotes(); return;
      case 123: ReleaseAllNotes(time); return;
      case 126: SetPolyMode(false); return;
      case 127: SetPolyMode(true); return;
      default: v = value / 127.0f; break;
    }
  }
  ApplyControllerValue(cc, v);
}

void SoundEngine::ApplyControllerValue(int32_t cc, float value) {
  if (fLearnTarget != -1) {
    fControllers.Assign(cc, fLearnTarget);
    fLearnTarget = -1;
  }
  const int32_t parameter = fControllers.ParameterForController(cc);
  if (parameter != -1 && !(parameter >= kPseudoFirst && parameter <= kPseudoLast))
    SetParameterNormalized(parameter, value, 0);
  PerformanceState& ps = fNotes.Performance();
  if (cc >= 0 && cc < static_cast<int32_t>(std::size(ps.controllerValues)))
    ps.controllerValues[cc] = value;
  HandleController(cc, value);
}

void SoundEngine::HandleController(int32_t number, float value) {
  PerformanceState& ps = fNotes.Performance();
  switch (number) {
    case 5: ps.glideTime = value * static_cast<float>(fClock.sampleRate); break;
    case 64: fNotes.SetSustain(value >= 0.5f); break;
    case 65: ps.portamentoOn = value >= 0.5f ? 1 : 0; break;
    case 66: fNotes.SetSostenuto(value >= 0.5f); break;
    case 68: SetLegato(value >= 0.5f); break;
    default: break;
  }
}

void SoundEngine::HandleRPN(int32_t number, int32_t value) {
  switch (number) {
    case 0: SetPitchBendRange(static_cast<float>((value >> 7) * 100 + (value & 0x7F))); break;
    case 1:
      fFineTuning = static_cast<float>(value - 8192) / 81.92f;
      SetTuningOffset(fCoarseTuning + fFineTuning);
      break;
    case 2:
      fCoarseTuning = static_cast<float>(((value >> 7) - 64) * 100);
      SetTuningOffset(fCoarseTuning + fFineTuning);
      break;
    case 3:
      if (Tuning* t = GetTuning(value)) fCurrentTuning = t;
      break;
    default: break;
  }
}

void SoundEngine::SelectProgram(int32_t program) {
  if (fSound) fSound->LoadProgram(fBank, program);
}

void SoundEngine::SetAnyParameter(int32_t id, float value, uint64_t time) {
  if (id >= 0 && id < 65536)
    SetParameter(id, value, time, true);
  else if ((static_cast<uint32_t>(id) >> 16) == 0x4000)
    SetPseudoParameter(id, value, time, true);
}

bool SoundEngine::SetPseudoParameter(int32_t id, float value, uint64_t time, bool fromClient) {
  switch (id) {
    case kPseudoFirst: SetPitchBendRange(value); break;
    case kPseudoFirst + 1:
      fFineTuning = value;
      SetTuningOffset(value + fCoarseTuning);
      break;
    case kPseudoFirst + 2:
      fCoarseTuning = std::floor(value) * 100.0f;
      SetTuningOffset(fCoarseTuning + fFineTuning);
      break;
    case kPseudoFirst + 3:
      if (Tuning* t = GetTuning(ToInt(value))) fCurrentTuning = t;
      break;
    default: break;
  }
  return SetSoundParameter(id, value, time, fromClient);
}

bool SoundEngine::SetSoundParameter(int32_t id, float value, uint64_t time, bool fromClient) {
  if (!fSound) return false;
  return fromClient ? fSound->SetParameterValueFromClient(id, value, time)
                    : fSound->SetParameterValue(id, value, time);
}

bool SoundEngine::SetParameter(int32_t id, float value, uint64_t time, bool fromClient) {
  ApplyEngineSetting(id, value);
  return SetSoundParameter(id, value, time, fromClient);
}

bool SoundEngine::SetParameterNormalized(int32_t id, float v, uint64_t time) {
  if (!fSound || !fSound->HasParameter(id)) return false;
  ApplyEngineSettingNormalized(id, v);
  return SetSoundParameter(id, fSound->DenormalizeParameter(id, v), time, false);
}

namespace AnalogSynth {

void Engine::HandleOtherChannel(uint64_t time, int32_t channel, int32_t status,
                                const uint8_t* data) {
  if (channel != 1 || (status != 0x90 && status != 0x80) || !fSound || !fSound->GetProc()) return;
  int32_t index = -1;
  if (!fSound->GetProc()->MapTriggerNote(data[0], index)) return;
  const auto t = static_cast<int64_t>(time);
  if (status == 0x90 && data[1] > 0)
    fTriggers.TriggerOn(index, data[1] / 127.0f, t);
  else if (status == 0x90)
    fTriggers.TriggerOff(static_cast<int64_t>(fNow), index, kDefaultReleaseVelocity, t);
  else
    fTriggers.TriggerOff(static_cast<int64_t>(fNow), index, data[1] / 127.0f, t);
}

bool Engine::ApplyEngineSetting(int32_t id, float value) {
  PerformanceState& ps = fNotes.Performance();
  const bool on = value != 0.0f;
  switch (id) {
    case 0: SetPolyphony(ToInt(value)); return true;
    case 1: SetVoicesPerKey(ToInt(value)); return true;
    case 2: SetDetuneMode(ToInt(value)); return true;
    case 3: SetLinearDetune(value); return true;
    case 4: SetLogDetune(value); return true;
    case 5: SetSilenceThreshold(value); return true;
    case 6: return true;
    case 7:
    case 8: {
      float& range = id == 7 ? ps.bendRangeDown : ps.bendRangeUp;
      if (value != range) {
        range = value;
        RecomputePitch();
      }
      return true;
    }
    case 9: SetPolyMode(on); return true;
    case 10: SetLegato(on); return true;
    case 11: ps.portamentoOn = on ? 1 : 0; return true;
    case 12: ps.portamentoMode = ToInt(value); return true;
    case 13: SetPortamentoTime(value); return true;
    case 14: SetUnison(ToInt(value)); return true;
    case 15: fArp.RequestEnable(on); return true;
    case 16: {
      const double bits = std::isnan(value) ? 0.0 : std::clamp(double{value}, 0.0, 4294967295.0);
      fArp.SetPattern(static_cast<uint32_t>(bits));
      return true;
    }
    case 17: fArp.SetPatternLength(ToInt(value)); return true;
    case 18: fArp.SetSpeed(ToInt(value), fTempo); return true;
    case 19: fArp.SetSwing(value); return true;
    case 20: fArp.SetDuration(value); return true;
    case 21: fArp.SetRange(ToInt(value)); return true;
    case 22: fArp.SetDirection(ToInt(value)); return true;
    case 23: fArp.RequestHold(on); return true;
    default: return false;
  }
}

bool Engine::ApplyEngineSettingNormalized(int32_t id, float v) {
  const float sw = v >= 0.5f ? 1.0f : 0.0f;
  float plain = 0.0f;
  switch (id) {
    case 0:
    case 1:
    case 14: plain = Rnd(255.0f * v) + 1.0f; break;
    case 2: plain = Rnd(2.0f * v); break;
    case 3: plain = 5.0f * v; break;
    case 4: plain = 50.0f * v; break;
    case 5: plain = 84.0f * v - 144.0f; break;
    case 6: return true;
    case 7:
    case 8: plain = 4800.0f * v; break;
    case 9:
    case 10:
    case 11:
    case 15:
    case 23: plain = sw; break;
    case 12: plain = std::trunc(v); break;
    case 13: plain = v; break;
    case 16:
      // The 16 pattern steps as the bits of v x 65535.
      plain = Rnd(65535.0f * v);
      break;
    case 17: plain = Rnd(15.0f * v) + 1.0f; break;
    case 18: plain = Rnd(23.0f * v); break;
    case 19: plain = 300.0f * v - 150.0f; break;
    case 20: plain = 99.0f * v + 1.0f; break;
    case 21:
    case 22: plain = Rnd(3.0f * v); break;
    default: return false;
  }
  return ApplyEngineSetting(id, plain);
}

}  // namespace AnalogSynth
}  // namespace VEXA_QXR_Lumora

#pragma once
// A host timeline the tests drive, and a readable form of typed events.
#include <cstdio>
#include <string>

#include "core/midi/MidiEvent.h"
#include "host/ZunTimeline.h"

class FakeTimeline final : public IZunTimeline {
 public:
  double position = 0.0;
  bool playing = true;
  double ticksPerSample = 1.0;  // event time = samples x this when not in samples

  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  bool GetSamplePosition(double* samples) override {
    *samples = position;
    return true;
  }
  bool GetTickPosition(double*) override { return false; }
  bool GetTempo(double*) override { return false; }
  bool Slot7() override { return false; }
  bool GetMeter(uint8_t*) override { return false; }
  bool Slot9() override { return false; }
  bool GetTransportState(uint8_t* p, uint8_t* other) override {
    *p = playing ? 1 : 0;
    *other = 0;
    return true;
  }
  int64_t SamplesToEventTime(double samples) override {
    return static_cast<int64_t>(samples * ticksPerSample);
  }
  double EventTimeToSamples(int64_t time) override {
    return static_cast<double>(time) / ticksPerSample;
  }
  bool Slot13() override { return false; }
  bool Slot14() override { return false; }
  bool Slot15() override { return false; }
  bool Slot16() override { return false; }
  bool Slot17() override { return false; }
  bool Slot18() override { return false; }
  bool Slot19() override { return false; }
  bool Slot20() override { return false; }
  bool Slot21() override { return false; }
  bool Slot22() override { return false; }
  bool Slot23() override { return false; }
  bool Slot24() override { return false; }
  bool Slot25() override { return false; }
  bool Query(int32_t, void*) override { return false; }
};

// "on/3 k60 v0.5039 @12": kind, channel, payload, offset.
inline std::string Describe(const Midi::MidiEvent& e) {
  char b[160];
  using namespace Midi;
  const int ch = e.channel;
  if (auto* m = e.Get<NoteOn>())
    std::snprintf(b, sizeof b, "on/%d k%d v%.4f", ch, m->key, m->velocity);
  else if (auto* m = e.Get<NoteOff>())
    std::snprintf(b, sizeof b, "off/%d k%d v%.4f", ch, m->key, m->velocity);
  else if (auto* m = e.Get<Controller>())
    std::snprintf(b, sizeof b, "cc/%d s%d %#x n%d r%d", ch, m->slot, static_cast<int>(m->value),
                  m->number, m->rawValue);
  else if (auto* m = e.Get<ChannelMode>())
    std::snprintf(b, sizeof b, "mode/%d m%d v%d n%d", ch, m->mode, m->value, m->number);
  else if (auto* m = e.Get<ParameterNumber>())
    std::snprintf(b, sizeof b, "pn/%d #%d %d n%d r%d k%d", ch, m->number,
                  static_cast<int>(m->value), m->controller, m->rawValue, m->kind);
  else if (auto* m = e.Get<ProgramChange>())
    std::snprintf(b, sizeof b, "pc/%d b%d p%d", ch, static_cast<int>(m->bank), m->program);
  else if (auto* m = e.Get<PolyPressure>())
    std::snprintf(b, sizeof b, "pp/%d k%d p%.4f", ch, m->key, m->pressure);
  else
    std::snprintf(b, sizeof b, "other/%d", ch);
  return std::string(b) + (e.offset ? " @" + std::to_string(e.offset) : "");
}

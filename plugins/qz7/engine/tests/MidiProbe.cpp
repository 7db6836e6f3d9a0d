// Feeds MIDI events to the engine and prints what they did, for the mido checks:
//   qz7_midi_probe < events
// Each input line is one event in hex bytes ("90 3c 40"), or "learn ID" (the next controller
// is learned for parameter ID). For each line the probe prints the calls the engine made (note
// events, programs, parameters, second-channel messages, resets) in call order, then every
// performance value that changed, in a fixed order, then "end".
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qz7/engine/notes/Engine.h"

using namespace VEXA_QXR_Lumora;

namespace {

struct Proc : VoiceProc {
  VoiceState state;
  VoiceState& GetVoiceState(int32_t) override { return state; }
};

struct PrintingSound : EngineSound {
  Proc proc;
  VoiceProc* GetProc() override { return &proc; }
  void LoadProgram(int32_t bank, int32_t program) override {
    std::printf("program %d %d\n", bank, program);
  }
  bool SetParameterValue(int32_t id, float v, uint64_t) override {
    std::printf("param %d %.6f\n", id, v);
    return true;
  }
  bool HasParameter(int32_t id) const override { return id >= 0 && id < 65536; }
};

class PrintingEngine : public AnalogSynth::Engine {
 public:
  void NoteOn(const NoteID& id, float velocity, uint64_t) override {
    std::printf("on %d %.6f\n", id.note, velocity);
  }
  void GlideNoteOn(const NoteID& from, const NoteID& to, float velocity, uint64_t) override {
    std::printf("glide %d %d %.6f\n", from.note, to.note, velocity);
  }
  void NoteOff(const NoteID& id, float velocity, uint64_t) override {
    std::printf("off %d %.6f\n", id.note, velocity);
  }
  void ResetNotes() override { std::printf("reset\n"); }
  void ReleaseAllNotes(uint64_t) override { std::printf("releaseall\n"); }

 protected:
  void HandleOtherChannel(uint64_t time, int32_t channel, int32_t status,
                          const uint8_t* data) override {
    std::printf("other %d %d %d %d\n", channel, status, data[0], data[1]);
    AnalogSynth::Engine::HandleOtherChannel(time, channel, status, data);
  }
};

void Changed(const char* name, float before, float after) {
  if (before != after) std::printf("%s %.6f\n", name, after);
}

void PrintChanges(const PerformanceState& a, const PerformanceState& b, bool polyA, bool polyB) {
  Changed("bend", a.pitchBend, b.pitchBend);
  Changed("rangeup", a.bendRangeUp, b.bendRangeUp);
  Changed("rangedown", a.bendRangeDown, b.bendRangeDown);
  Changed("tuning", a.tuningOffset, b.tuningOffset);
  Changed("chanpress", a.channelPressure, b.channelPressure);
  for (int k = 0; k < 128; ++k)
    if (a.keyPressure[k] != b.keyPressure[k])
      std::printf("keypress %d %.6f\n", k, b.keyPressure[k]);
  for (int c = 0; c < 120; ++c)
    if (a.controllerValues[c] != b.controllerValues[c])
      std::printf("ctl %d %.6f\n", c, b.controllerValues[c]);
  Changed("sustain", a.sustain, b.sustain);
  Changed("sostenuto", a.sostenuto, b.sostenuto);
  Changed("legato", a.legato, b.legato);
  Changed("porta", a.portamentoOn, b.portamentoOn);
  Changed("glide", a.glideTime, b.glideTime);
  Changed("poly", polyA ? 1.0f : 0.0f, polyB ? 1.0f : 0.0f);
}

}  // namespace

int main() {
  PrintingEngine engine;
  engine.SetSound(std::make_unique<PrintingSound>());
  engine.SetSampleRate(44100.0);
  std::string line;
  uint64_t time = 0;
  while (std::getline(std::cin, line)) {
    const PerformanceState before = engine.Notes().Performance();
    const bool polyBefore = engine.IsPolyphonic();
    std::istringstream in(line);
    std::string word;
    if (line.rfind("learn ", 0) == 0) {
      in >> word;
      int32_t id = -1;
      in >> id;
      engine.SetLearnTarget(id);
    } else {
      std::vector<uint8_t> bytes;
      while (in >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
      engine.HandleMidi(bytes.data(), static_cast<uint16_t>(bytes.size()), time++);
    }
    PrintChanges(before, engine.Notes().Performance(), polyBefore, engine.IsPolyphonic());
    std::printf("end\n");
  }
  return 0;
}

// Writes notes rendered by the voice processor inside the engine, for the pitch checks of
// voice_proc_oracle_test.py: one file of 48 kHz float samples per case in the given folder.
#include <cstdio>
#include <string>

#include "ProbeFiles.h"
#include "VoiceProcRig.h"

using namespace voicerig;

namespace {

struct Case {
  const char* name;
  int32_t key;
  int32_t waveform;
  float keyFollow;
  float cents;
  float symmetry;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qz7_voice_proc_probe FOLDER\n");
    return 2;
  }
  // Oscillator 1 alone: a sine on note 69; key-follow off on note 81 (sounds note 60); 700
  // cents up on note 57; the band-limited sawtooth (a ramp at full symmetry) on note 45.
  const Case cases[] = {{"a440", 69, 0, 1.0f, 0.0f, 0.5f},
                        {"keyfollow_off", 81, 0, 0.0f, 0.0f, 0.5f},
                        {"fifth_up", 57, 0, 1.0f, 700.0f, 0.5f},
                        {"saw110", 45, 1, 1.0f, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    Synth s(48000.0, 512);
    s.Set(Osc(0, kWaveform), static_cast<float>(c.waveform));
    s.Set(Osc(0, kKeyFollow), c.keyFollow);
    s.Set(Osc(0, kPitch), c.cents);
    s.Set(Osc(0, kSymmetry), c.symmetry);
    s.engine.NoteOn(Key(c.key), 1.0f, 0);
    for (int i = 0; i < 94; ++i) s.Render(512);  // a little over a second
    if (!WriteFloats(std::string(argv[1]) + "/" + c.name + ".f32", s.left)) {
      std::fprintf(stderr, "cannot write %s\n", c.name);
      return 1;
    }
  }
  return 0;
}

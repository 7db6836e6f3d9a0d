// Writes what stereo_proc_oracle_test.py checks, into the given folder:
// - note69_left.f32, note69_right.f32: a second of MIDI note 69 (note-on bytes through the
//   engine glue) played by the synthesizer's sound with oscillator 1 alone, 48 kHz floats;
// - filters.txt: the voice filter sections the sound glue reports for the editor's response
//   graph, one line per case: mode order pitch resonance, then b0 b1 b2 a1 a2 per section.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProbeFiles.h"
#include "SynthDefFixture.h"
#include "qz7/engine/sound/SoundGlue.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr int32_t kANLG = 0x414E4C47;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qz7_stereo_proc_probe FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  deftest::SynthDef();
  SoundEngineGlue* glue = CreateEngineGlue(FSBundle());
  glue->SetSampleRate(48000.0f);
  glue->SetBlockSize(512);
  auto* sound = dynamic_cast<AnalogSynth::SndInterface*>(glue->CreateSound(kANLG, 0));
  if (sound == nullptr) {
    std::fprintf(stderr, "no sound\n");
    return 1;
  }
  // Oscillator 1 (a sine) alone at full gain, 0 dB, no velocity term, effects off.
  const std::pair<int32_t, float> settings[] = {
      {1000, 0.0f}, {1008, 1.0f}, {1006, 1.0f}, {1026, 0.0f}, {1046, 0.0f}, {1104, 0.0f},
      {1106, 0.0f}, {1107, 0.0f}, {1111, 0.0f}, {1900, 0.0f}, {1905, 0.0f}, {1927, 0.0f},
  };
  for (const auto& [id, v] : settings) sound->SetParameterValue(id, v, 0.0f);
  glue->Start(0, 0, 0);
  const uint8_t noteOn[3] = {0x90, 69, 100};
  glue->SendMIDI(noteOn, 3, 0);
  std::vector<float> left, right;
  std::vector<float> l(512), r(512);
  float* outputs[2] = {l.data(), r.data()};
  uint8_t silent[2] = {1, 1};
  for (uint64_t position = 0; position < 48000 + 4096; position += 512) {
    glue->SetTime(position);
    glue->RenderSegment(outputs, silent, 2, nullptr, 512, 0);
    left.insert(left.end(), l.begin(), l.end());
    right.insert(right.end(), r.begin(), r.end());
  }
  glue->Stop();
  if (!WriteFloats(folder + "/note69_left.f32", left) ||
      !WriteFloats(folder + "/note69_right.f32", right))
    return 1;

  FILE* f = std::fopen((folder + "/filters.txt").c_str(), "w");
  if (f == nullptr) return 1;
  for (const int32_t mode : {0, 3}) {
    for (int32_t order = 1; order <= 4; ++order) {
      for (const float pitch : {13200.0f - 1200.0f, 13200.0f - 3000.0f, 13200.0f - 6400.0f}) {
        double b0[4], b1[4], b2[4], a1[4], a2[4];
        const int32_t n = sound->GetFilterResponse(mode, order, pitch, 0.0f, 4, b0, b1, b2, a1, a2);
        std::fprintf(f, "%d %d %.9g %.9g", mode, order, static_cast<double>(pitch), 0.0);
        for (int32_t i = 0; i < n; ++i)
          std::fprintf(f, " %.17g %.17g %.17g %.17g %.17g", b0[i], b1[i], b2[i], a1[i], a2[i]);
        std::fprintf(f, "\n");
      }
    }
  }
  glue->Release();
  return std::fclose(f) == 0 ? 0 : 1;
}

// Writes what the scipy and aubio checks read, into folder DIR:
//   qz7_voice_probe DIR
//   DIR/follower.f32  a step up and down at 48 kHz (attack 10 ms, release 100 ms): the input,
//                     then the smoothed input and the three stages after each sample (5 × N)
//   DIR/gate.f32      white noise through the gate at 120 bpm and 48 kHz, quarter-note steps,
//                     every step playing, depth 1, resynchronised before every 64-sample block
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "qz7/engine/voice/EnvelopeFollower.h"
#include "qz7/engine/voice/PatternGate.h"

using namespace VEXA_QXR_Lumora;

namespace {

void WriteFloats(const std::string& path, const std::vector<float>& a) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(a.data()),
             static_cast<std::streamsize>(a.size() * sizeof(float)));
}

void Follower(const std::string& dir) {
  constexpr int32_t n = 96000;
  EnvelopeFollower f;
  f.SetSampleRate(48000.0f);
  f.SetAttackTime(10.0f);
  f.SetReleaseTime(100.0f);
  std::vector<float> out(5 * n);
  for (int32_t i = 0; i < n; ++i) out[i] = i >= 100 && i < 48000 ? 1.0f : 0.0f;
  EnvelopeFollowerState st;
  for (int32_t i = 0; i < n; ++i) {
    f.ProcessMono(1, i, out.data(), st);
    out[n + i] = st.s;
    out[2 * n + i] = st.e1;
    out[3 * n + i] = st.e2;
    out[4 * n + i] = st.e3;
  }
  WriteFloats(dir + "/follower.f32", out);
}

void Gate(const std::string& dir) {
  constexpr int32_t n = 480000, block = 64;
  std::vector<float> x(n);
  uint32_t seed = 7;
  for (float& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = 0.5f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  TempoInfo t;
  t.sampleRate = 48000.0;
  t.secondsPerBeat = 0.5;
  t.secondsPerBar = 2.0;
  t.beatsPerSample = 1.0 / 24000.0;
  PatternGate g;
  g.SetSampleRate(48000.0f);
  g.SetEnabled(true);
  g.SetDepth(1.0f);
  g.SetPattern(0xFFFF);
  g.SetSpeed(12, t);
  for (int32_t p = 0; p < n; p += block) {
    t.samplePosition = p;
    g.Resync(t);
    g.RenderMono(block, p, x.data(), 0);
  }
  WriteFloats(dir + "/gate.f32", x);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Follower(argv[1]);
  Gate(argv[1]);
  return 0;
}

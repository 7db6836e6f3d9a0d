// Writes what the scipy checks of the stereo delay read, into folder DIR:
//   qz7_effect_probe DIR
//   DIR/response.txt   one line per feedback-filter setting at 48 kHz: "mode resonance hz file";
//                      the file holds the delay's wet output of a unit impulse (no delay, no
//                      feedback), 65536 floats
//   DIR/loop.txt       one line per crossed-feedback run: "mode resonance hzL hzR dL dR
//                      feedback mix file"; the file holds the input, then the left and the
//                      right output, 8192 floats each
//   DIR/ramp.txt       the same with ramps: "mode resonance hzL hzR dL dR feedback mix at
//                      length dL' dR' feedback' mix' file": from sample `at` on, delays,
//                      feedback and mix move linearly to the primed values over `length`
//                      samples
//   DIR/sweep.txt      low- and high-pass runs whose filter frequencies and resonance ramp:
//                      "mode resonance hzL hzR dL dR feedback mix at length resonance' hzL'
//                      hzR' file"
//   DIR/shelf.txt      the reverb's damping shelf at 48 kHz: "hz file", the file holding the
//                      section's response to a unit impulse, 4096 floats
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "qz7/engine/filters/DelayModule.h"
#include "qz7/engine/filters/ReverbModule.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 512;

void WriteFloats(const std::string& path, const std::vector<float>& a) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(a.data()),
             static_cast<std::streamsize>(a.size() * sizeof(float)));
}

// Renders samples from .. to - 1 of `in` through the module in blocks; mono-in when right is
// null.
void Run(DelayModule& d, const std::vector<float>& in, std::vector<float>& left,
         std::vector<float>* right, size_t from = 0, size_t to = 0) {
  if (to == 0) to = in.size();
  left.resize(in.size());
  if (right) right->resize(in.size());
  for (size_t start = from; start < to; start += kBlock) {
    std::vector<float> l(in.begin() + static_cast<long>(start),
                         in.begin() + static_cast<long>(start + kBlock));
    std::vector<float> r = l;
    float* channels[2] = {l.data(), r.data()};
    uint8_t silent[2] = {0, 0};
    EffectBlock b;
    b.n = kBlock;
    b.channels = channels;
    b.silent = silent;
    if (right)
      d.RenderStereo(b);
    else
      d.RenderMono(b);
    std::copy(l.begin(), l.end(), left.begin() + static_cast<long>(start));
    if (right) std::copy(r.begin(), r.end(), right->begin() + static_cast<long>(start));
  }
}

void Prepare(DelayModule& d, int mode, float resonance) {
  d.SetSampleRate(kRate);
  d.Allocate();
  d.SetEnabled(true);
  d.SetFilterMode(mode);
  d.SetResonance(resonance, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qz7_effect_probe DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::FILE* response = std::fopen((dir + "/response.txt").c_str(), "w");
  int index = 0;
  for (int mode = 0; mode < 4; ++mode) {
    for (float r : {0.0f, 0.5f, 1.0f}) {
      for (float hz : {1000.0f, 5000.0f, 15000.0f}) {
        DelayModule d;
        Prepare(d, mode, r);
        d.SetFreq1(hz, 0);
        d.SetMix(1.0f, 0);
        std::vector<float> in(65536, 0.0f), out;
        in[0] = 1.0f;
        Run(d, in, out, nullptr);
        const std::string name = "response_" + std::to_string(index++) + ".f32";
        WriteFloats(dir + "/" + name, out);
        std::fprintf(response, "%d %.9g %.9g %s\n", mode, static_cast<double>(r),
                     static_cast<double>(hz), name.c_str());
      }
    }
  }
  std::fclose(response);

  std::FILE* shelf = std::fopen((dir + "/shelf.txt").c_str(), "w");
  for (float hz : {300.0f, 2000.0f, 8000.0f, 16000.0f}) {
    ReverbModule reverb;
    reverb.SetSampleRate(kRate);
    reverb.SetCutFreq(hz, 0);
    std::vector<float> h(4096);
    float state = 0.0f;
    for (size_t i = 0; i < h.size(); ++i)
      h[i] = reverb.Damping().Tick(i == 0 ? 1.0f : 0.0f, &state);
    const std::string name = "shelf_" + std::to_string(static_cast<int>(hz)) + ".f32";
    WriteFloats(dir + "/" + name, h);
    std::fprintf(shelf, "%.9g %s\n", static_cast<double>(hz), name.c_str());
  }
  std::fclose(shelf);

  // Every loop run: left at 3 kHz and 1 ms (48 samples), right at 5 kHz and 2.5 ms (120),
  // resonance 0.2, mix 0.3; from `at` on the run's own changes ramp over `length` samples and
  // end inside a block (a ramping chunk, then a steady one).
  const int at = 1024, length = 1500;
  uint32_t seed = 77;
  const auto run = [&](std::FILE* list, const std::string& kind, int mode, float feedback,
                       const auto& change, const std::string& fields) {
    DelayModule d;
    Prepare(d, mode, 0.2f);
    d.SetFreq1(3000.0f, 0);
    d.SetFreq2(5000.0f, 0);
    d.SetTime1Ms(1.0f, 0);
    d.SetTime2Ms(2.5f, 0);
    d.SetFeedback(feedback, 0);
    d.SetMix(0.3f, 0);
    std::vector<float> in(8192), left, right;
    for (float& x : in) {
      seed = seed * 1103515245u + 12345u;
      x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    Run(d, in, left, &right, 0, at);
    change(d);
    Run(d, in, left, &right, at, in.size());
    std::vector<float> all = in;
    all.insert(all.end(), left.begin(), left.end());
    all.insert(all.end(), right.begin(), right.end());
    const std::string name = kind + "_" + std::to_string(mode) + ".f32";
    WriteFloats(dir + "/" + name, all);
    std::fprintf(list, "%d 0.2 3000 5000 48 120 %.9g 0.3 %s %s\n", mode,
                 static_cast<double>(feedback), fields.c_str(), name.c_str());
  };
  const std::string ramped = std::to_string(at) + " " + std::to_string(length);

  std::FILE* loop = std::fopen((dir + "/loop.txt").c_str(), "w");
  for (int mode = 0; mode < 4; ++mode)
    run(
        loop, "loop", mode, mode % 2 == 0 ? 0.6f : -0.6f, [](DelayModule&) {}, "");
  std::fclose(loop);

  std::FILE* ramp = std::fopen((dir + "/ramp.txt").c_str(), "w");
  for (int mode = 0; mode < 4; ++mode) {
    run(
        ramp, "ramp", mode, 0.6f,
        [&](DelayModule& d) {
          d.SetTime1Ms(2.02f, length);
          d.SetTime2Ms(1.5f, length);
          d.SetFeedback(-0.4f, length);
          d.SetMix(0.8f, length);
        },
        ramped + " 97 72 -0.4 0.8");
  }
  std::fclose(ramp);

  std::FILE* sweep = std::fopen((dir + "/sweep.txt").c_str(), "w");
  for (int mode : {0, 3}) {
    run(
        sweep, "sweep", mode, 0.4f,
        [&](DelayModule& d) {
          d.SetResonance(0.4f, length);
          d.SetFreq1(6000.0f, length);
          d.SetFreq2(2000.0f, length);
        },
        ramped + " 0.4 6000 2000");
  }
  std::fclose(sweep);
  return 0;
}

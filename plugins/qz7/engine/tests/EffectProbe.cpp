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
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "qz7/engine/filters/DelayModule.h"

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

  std::FILE* loop = std::fopen((dir + "/loop.txt").c_str(), "w");
  uint32_t seed = 77;
  for (int mode = 0; mode < 4; ++mode) {
    DelayModule d;
    Prepare(d, mode, 0.2f);
    const float hzL = 3000.0f, hzR = 5000.0f, msL = 1.0f, msR = 2.5f;
    const float feedback = mode % 2 == 0 ? 0.6f : -0.6f, mix = 0.3f;
    d.SetFreq1(hzL, 0);
    d.SetFreq2(hzR, 0);
    d.SetTime1Ms(msL, 0);
    d.SetTime2Ms(msR, 0);
    d.SetFeedback(feedback, 0);
    d.SetMix(mix, 0);
    std::vector<float> in(8192), left, right;
    for (float& x : in) {
      seed = seed * 1103515245u + 12345u;
      x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    Run(d, in, left, &right);
    std::vector<float> all = in;
    all.insert(all.end(), left.begin(), left.end());
    all.insert(all.end(), right.begin(), right.end());
    const std::string name = "loop_" + std::to_string(mode) + ".f32";
    WriteFloats(dir + "/" + name, all);
    std::fprintf(loop, "%d 0.2 %.9g %.9g %d %d %.9g %.9g %s\n", mode, static_cast<double>(hzL),
                 static_cast<double>(hzR), static_cast<int>(msL * 48.0f),
                 static_cast<int>(msR * 48.0f), static_cast<double>(feedback),
                 static_cast<double>(mix), name.c_str());
  }
  std::fclose(loop);

  std::FILE* ramp = std::fopen((dir + "/ramp.txt").c_str(), "w");
  for (int mode = 0; mode < 4; ++mode) {
    DelayModule d;
    Prepare(d, mode, 0.2f);
    d.SetFreq1(3000.0f, 0);
    d.SetFreq2(5000.0f, 0);
    d.SetTime1Ms(1.0f, 0);
    d.SetTime2Ms(2.5f, 0);
    d.SetFeedback(0.6f, 0);
    d.SetMix(0.3f, 0);
    std::vector<float> in(8192), left, right;
    for (float& x : in) {
      seed = seed * 1103515245u + 12345u;
      x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    // The ramp ends inside a block: a ramping chunk, then a steady one.
    const int at = 1024, length = 1500;
    Run(d, in, left, &right, 0, at);
    d.SetTime1Ms(2.02f, length);
    d.SetTime2Ms(1.5f, length);
    d.SetFeedback(-0.4f, length);
    d.SetMix(0.8f, length);
    Run(d, in, left, &right, at, in.size());
    std::vector<float> all = in;
    all.insert(all.end(), left.begin(), left.end());
    all.insert(all.end(), right.begin(), right.end());
    const std::string name = "ramp_" + std::to_string(mode) + ".f32";
    WriteFloats(dir + "/" + name, all);
    std::fprintf(ramp, "%d 0.2 3000 5000 48 120 0.6 0.3 %d %d 97 72 -0.4 0.8 %s\n", mode, at,
                 length, name.c_str());
  }
  std::fclose(ramp);

  std::FILE* sweep = std::fopen((dir + "/sweep.txt").c_str(), "w");
  for (int mode : {0, 3}) {
    DelayModule d;
    Prepare(d, mode, 0.2f);
    d.SetFreq1(3000.0f, 0);
    d.SetFreq2(5000.0f, 0);
    d.SetTime1Ms(1.0f, 0);
    d.SetTime2Ms(2.5f, 0);
    d.SetFeedback(0.4f, 0);
    d.SetMix(0.3f, 0);
    std::vector<float> in(8192), left, right;
    for (float& x : in) {
      seed = seed * 1103515245u + 12345u;
      x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    const int at = 1024, length = 1500;
    Run(d, in, left, &right, 0, at);
    d.SetResonance(0.4f, length);
    d.SetFreq1(6000.0f, length);
    d.SetFreq2(2000.0f, length);
    Run(d, in, left, &right, at, in.size());
    std::vector<float> all = in;
    all.insert(all.end(), left.begin(), left.end());
    all.insert(all.end(), right.begin(), right.end());
    const std::string name = "sweep_" + std::to_string(mode) + ".f32";
    WriteFloats(dir + "/" + name, all);
    std::fprintf(sweep, "%d 0.2 3000 5000 48 120 0.4 0.3 %d %d 0.4 6000 2000 %s\n", mode, at,
                 length, name.c_str());
  }
  std::fclose(sweep);
  return 0;
}

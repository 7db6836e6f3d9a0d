// Writes what the scipy checks read, into folder DIR:
//   qz7_filter_probe DIR
//   DIR/voice.txt     one line per voice-filter setting at 48 kHz: "mode order cutoff resonance"
//                     then b0 b1 b2 a1 a2 of each cascade section
//   DIR/render_M_O.f32  input then output (N floats each) of RenderTo with that setting's
//                     first line for mode M and order O at 1500 Hz, resonance 0.3
//   DIR/sections.txt  one line per section class: "name coefficients..."; its input and
//                     output in DIR/section_NAME.f32
//   DIR/white.f32, DIR/pink.f32  noise rendered in 512-frame blocks
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "qz7/engine/filters/FilterDesign.h"
#include "qz7/engine/filters/FilterSection.h"
#include "qz7/engine/oscillators/RandomSources.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr int kSignal = 4096;
constexpr int kNoise = 1 << 20;

void WriteFloats(const std::string& path, const std::vector<float>& a) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(a.data()),
             static_cast<std::streamsize>(a.size() * sizeof(float)));
}

std::vector<float> Input() {
  std::vector<float> v(kSignal);
  uint32_t seed = 2024;
  for (float& x : v) {
    seed = seed * 1103515245u + 12345u;
    x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
  }
  v[0] = 1.0f;
  return v;
}

void WriteSections(std::FILE* out, const FilterSection& f, float cutoff) {
  std::fprintf(out, "%d %d %.9g %.9g", f.GetMode(), f.GetOrder(), static_cast<double>(cutoff),
               static_cast<double>(f.GetResonance()));
  double b[5];
  bool more = true;
  for (int i = 0; more; ++i) {
    more = f.GetSectionCoefficients(i, b[0], b[1], b[2], b[3], b[4]);
    for (double v : b) std::fprintf(out, " %.9g", v);
  }
  std::fprintf(out, "\n");
}

template <class Section>
void WriteSection(std::FILE* list, const std::string& dir, const std::string& name,
                  const Section& s, const std::vector<float>& coefficients) {
  std::fprintf(list, "%s", name.c_str());
  for (float c : coefficients) std::fprintf(list, " %.9g", static_cast<double>(c));
  std::fprintf(list, "\n");
  std::vector<float> in = Input(), out(in.size());
  float state[2] = {0, 0};
  for (size_t i = 0; i < in.size(); ++i) out[i] = s.Tick(in[i], state);
  in.insert(in.end(), out.begin(), out.end());
  WriteFloats(dir + "/section_" + name + ".f32", in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qz7_filter_probe DIR\n");
    return 2;
  }
  const std::string dir = argv[1];

  std::FILE* voice = std::fopen((dir + "/voice.txt").c_str(), "w");
  if (!voice) return 1;
  for (int mode = 0; mode < 4; ++mode)
    for (int order = 1; order <= 4; ++order) {
      FilterSection f(48000.0f);
      f.SetMode(mode);
      f.SetOrder(order);
      f.SetResonance(0.3f);
      f.SetCutoff(1500.0f);
      WriteSections(voice, f, 1500.0f);
      const std::vector<float> in = Input();
      std::vector<float> out(in.size());
      FilterSectionState st;
      f.RenderTo(in.data(), out.data(), kSignal, st);
      std::vector<float> both = in;
      both.insert(both.end(), out.begin(), out.end());
      WriteFloats(dir + "/render_" + std::to_string(mode) + "_" + std::to_string(order) + ".f32",
                  both);
    }
  for (int mode : {0, 3})
    for (int order = 1; order <= 4; ++order)
      for (float cutoff : {30.0f, 100.0f, 250.0f, 1000.0f, 4000.0f, 12000.0f, 20000.0f, 23000.0f}) {
        FilterSection f(48000.0f);
        f.SetMode(mode);
        f.SetOrder(order);
        f.SetResonance(0.0f);
        f.SetCutoff(cutoff);
        WriteSections(voice, f, cutoff);
      }
  std::fclose(voice);

  std::FILE* list = std::fopen((dir + "/sections.txt").c_str(), "w");
  if (!list) return 1;
  DirectForm2TransposeSOS<float> sos;
  BiquadCoefficients::Compute(sos, 0.3f, 2.0f, true);
  WriteSection(list, dir, "sos", sos, {sos.b0, sos.b1, sos.b2, sos.a1, sos.a2});
  DirectForm2TransposeFOS<float> fos;
  OnePoleCoefficients::Compute(fos, 0.5f, false);
  WriteSection(list, dir, "fos", fos, {fos.b0, fos.b1, fos.a1});
  AllpassS0Ladder<float> ladder;
  LatticeBandCoefficients::Set(ladder, 0.6f, 1.2f);
  WriteSection(list, dir, "ladder", ladder, {ladder.k1, ladder.k2});
  AllpassS0Lattice<float> lattice;
  LatticeBandCoefficients::SetLattice(lattice, 2.2f, 0.4f);
  WriteSection(list, dir, "lattice", lattice, {lattice.k1, lattice.k2});
  AllPassLatticeFOS<float> shelf;
  ShelfCoefficients::Compute(shelf, 0.4f, 0.5f, false, &ReciprocalSqrt);
  WriteSection(list, dir, "shelf", shelf, {shelf.k, shelf.c1, shelf.c2});
  std::fclose(list);

  for (const char* name : {"white", "pink"}) {
    std::vector<float> noise(kNoise);
    WhiteNoise white;
    PinkNoise pink;
    Generator& g = name[0] == 'w' ? static_cast<Generator&>(white) : pink;
    g.SetSampleRate(48000.0f);
    g.SetFrequency(440.0f);
    for (int at = 0; at < kNoise; at += 512) g.Render(noise.data() + at, nullptr, 512);
    WriteFloats(dir + "/" + name + ".f32", noise);
  }
  return 0;
}

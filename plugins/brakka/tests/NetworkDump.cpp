// Answers one request per input line with the stage coefficients it names, for a test that
// compares them with an independent computation:
//   input FS            -> b0 b1 a1
//   attack FS A         -> c b0 b1 a1
//   band K FS RES       -> b0 b1 b2 a1 a2   (K: 0 Lo, 1 Mid1, 2 Mid2, 3 Hi)
//   tone FS TONE        -> b0 b1 b2 a1 a2
//   diode K FS U V S    -> w s            (one step of band K's diode stage)
//   taps                -> the decimating filter's taps
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CircuitStages.h"
#include "DecimatingFir.h"
#include "LineDump.h"

using namespace brakka;

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "input") {
      double fs;
      in >> fs;
      const FirstOrder k = InputNetworkCoefficients(fs);
      PrintDumpLine({k.b0, k.b1, k.a1});
    } else if (what == "attack") {
      double fs, a;
      in >> fs >> a;
      AttackStage stage;
      stage.SetRate(fs);
      const FirstOrder k = AttackCoefficients(stage.GetConstant(), a);
      PrintDumpLine({stage.GetConstant(), k.b0, k.b1, k.a1});
    } else if (what == "band") {
      int band;
      double fs;
      float res;
      in >> band >> fs >> res;
      const SecondOrder k = BandPassCoefficients(static_cast<Band>(band), fs, res);
      PrintDumpLine({k.b0, k.b1, k.b2, k.a1, k.a2});
    } else if (what == "tone") {
      double fs;
      float tone;
      in >> fs >> tone;
      const SecondOrder k = ToneCoefficients(fs, 1.0f - tone);
      PrintDumpLine({k.b0, k.b1, k.b2, k.a1, k.a2});
    } else if (what == "diode") {
      int band;
      double fs;
      float u;
      BandState state;
      in >> band >> fs >> u >> state.v >> state.s;
      FuzzBand fuzz(static_cast<Band>(band));
      fuzz.SetRate(fs);
      const float w = fuzz.Diode().Process(u, state);
      PrintDumpLine({w, state.s});
    } else if (what == "taps") {
      const DecimatingFir fir(1);
      PrintDumpLine(std::vector<double>(fir.GetTaps().begin(), fir.GetTaps().end()));
    } else {
      std::fprintf(stderr, "unknown request: %s\n", line.c_str());
      return 2;
    }
    std::fflush(stdout);
  }
  return 0;
}

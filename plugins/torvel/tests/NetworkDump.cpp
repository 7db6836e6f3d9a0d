// Answers one request per input line with the circuit component it names, for a test that
// compares them with an independent computation:
//   legs P                      -> the eight potentiometer legs and the output gain at P
//   buttons BITS                -> upper and lower ratio resistor, Rx, E, F
//   fet V                       -> the FET's resistance at gate voltage V
//   input RIT RIB FS            -> b0 b1 b2 a1 a2
//   cell R FS                   -> b0 b1 b2 b3 a1 a2 a3
//   output R1 R2 ROT ROB ENGAGED FS
//   detector R1 R2 INVERTING FS -> b0 b1 a1
//   attack RA1 RA2 FS
//   release RR1 RR2 RX FS
//   shelf FS
//   core OUT ATTACK RELEASE RATIO FS -> c0..c21, E, F, engaged
//   circuit CHANNELS FS INPUT OUT ATTACK RELEASE RATIO FRAMES A0 H0 A1 H1
//                               -> per frame: each channel's output, then the control voltage;
//                                  channel c's input is a square wave of amplitude Ac that
//                                  starts high and turns every Hc frames (Hc 0: constant Ac)
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Circuit1176.h"
#include "CircuitComponents.h"
#include "LineDump.h"

using namespace torvel;

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "legs") {
      float p;
      in >> p;
      PrintDumpLine({InputPotTopLeg(p), InputPotBottomLeg(p), OutputPotTopLeg(p),
                     OutputPotBottomLeg(p), AttackPotLegA(p), AttackPotLegB(p), ReleasePotLegA(p),
                     ReleasePotLegB(p), OutputPotGain(p)});
    } else if (what == "buttons") {
      int bits;
      in >> bits;
      PrintDumpLine({RatioUpperResistor(bits), RatioLowerResistor(bits),
                     ReleaseSeriesResistance(bits), RestBiasVoltage(bits),
                     DetectorOffsetVoltage(bits)});
    } else if (what == "fet") {
      float v;
      in >> v;
      PrintDumpLine({FetResistance(v)});
    } else if (what == "input") {
      double rit, rib, fs;
      in >> rit >> rib >> fs;
      const SecondOrder k = InputNetworkCoefficients(rit, rib, fs);
      PrintDumpLine({k.b0, k.b1, k.b2, k.a1, k.a2});
    } else if (what == "cell") {
      double r, fs;
      in >> r >> fs;
      const ThirdOrder k = FetCellCoefficients(r, fs);
      PrintDumpLine({k.b0, k.b1, k.b2, k.b3, k.a1, k.a2, k.a3});
    } else if (what == "output") {
      double r1, r2, rot, rob, fs;
      int engaged;
      in >> r1 >> r2 >> rot >> rob >> engaged >> fs;
      const SecondOrder k = OutputNetworkCoefficients(r1, r2, rot, rob, engaged != 0, fs);
      PrintDumpLine({k.b0, k.b1, k.b2, k.a1, k.a2});
    } else if (what == "detector") {
      double r1, r2, fs;
      int inverting;
      in >> r1 >> r2 >> inverting >> fs;
      const FirstOrder k = DetectorCoefficients(r1, r2, inverting != 0, fs);
      PrintDumpLine({k.b0, k.b1, k.a1});
    } else if (what == "attack") {
      double ra1, ra2, fs;
      in >> ra1 >> ra2 >> fs;
      const SecondOrder k = AttackNetworkCoefficients(ra1, ra2, fs);
      PrintDumpLine({k.b0, k.b1, k.b2, k.a1, k.a2});
    } else if (what == "release") {
      double rr1, rr2, rx, fs;
      in >> rr1 >> rr2 >> rx >> fs;
      const FirstOrder k = ReleaseNetworkCoefficients(rr1, rr2, rx, fs);
      PrintDumpLine({k.b0, k.b1, k.a1});
    } else if (what == "shelf") {
      double fs;
      in >> fs;
      const FirstOrder k = GateShelfCoefficients(fs);
      PrintDumpLine({k.b0, k.b1, k.a1});
    } else if (what == "core") {
      float out, attack, release, ratio;
      double fs;
      in >> out >> attack >> release >> ratio >> fs;
      const RampPair controls[kCoreControls] = {{out, 0}, {attack, 0}, {release, 0}, {ratio, 0}};
      const CoreEvaluation e = EvaluateCoreCoefficients(controls, 0, fs);
      const char* sep = "";
      for (double c : e.coefficients.c) {
        std::printf("%s%.17g", sep, c);
        sep = " ";
      }
      std::printf(" %.17g %.17g %d\n", e.restBias, e.detectorOffset, e.engaged ? 1 : 0);
    } else if (what == "circuit") {
      int channels, frames;
      double fs;
      float controls[5], amplitude[2];
      int half[2];
      in >> channels >> fs;
      for (float& c : controls) in >> c;
      in >> frames >> amplitude[0] >> half[0] >> amplitude[1] >> half[1];
      std::vector<float> x[2], y[2];
      for (int c = 0; c < channels; ++c) {
        x[c].resize(size_t(frames));
        y[c].resize(size_t(frames));
        for (int i = 0; i < frames; ++i)
          x[c][size_t(i)] = half[c] > 0 && (i / half[c]) % 2 ? -amplitude[c] : amplitude[c];
      }
      std::vector<double> answer;
      constexpr int32_t kBlock = 256;
      Circuit1176 circuit(channels);
      circuit.SetSampleRate(fs);
      circuit.SetMaxFrames(kBlock);
      const RampPair ramps[kCircuitControls] = {{controls[0], 0}, {controls[1], 0},
                                                {controls[2], 0}, {controls[3], 0},
                                                {controls[4], 0}, {0, 0}};
      for (int at = 0; at < frames; at += kBlock) {
        const int n = std::min(kBlock, frames - at);
        const float* src[2] = {};
        float* dst[2] = {};
        for (int c = 0; c < channels; ++c) {
          src[c] = x[c].data() + at;
          dst[c] = y[c].data() + at;
        }
        circuit.Process(src, dst, ramps, n, MeterFeed{});
        for (int i = 0; i < n; ++i) {
          for (int c = 0; c < channels; ++c) answer.push_back(dst[c][i]);
          answer.push_back(circuit.GetControlVoltages()[i]);
        }
      }
      PrintDumpLine(answer);
    } else {
      std::fprintf(stderr, "unknown request: %s\n", line.c_str());
      return 2;
    }
    std::fflush(stdout);
  }
  return 0;
}

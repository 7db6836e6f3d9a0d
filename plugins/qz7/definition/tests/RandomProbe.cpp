// Prints what the oracle script checks: random numbers from state 0 by distribution, and the
// value texts of pitch and filter offsets without key follow.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/util/StringUtils.h"
#include "qz7/definition/Randomization.h"
#include "qz7/definition/SynthValueDescriptors.h"
#include "qz7/engine/oscillators/RandomSources.h"

using namespace VEXA_QXR_Lumora;

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "random") == 0) {
    gRandomState.store(0);
    const int distribution = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) std::printf("%.9g\n", RandomByDistribution(distribution));
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "freq") == 0) {
    const bool filter = std::strcmp(argv[2], "filter") == 0;
    const double rate = std::atof(argv[3]);
    for (int cents = -12000; cents <= 12000; cents += 25) {
      WideString text, unit;
      if (filter)
        FiltFreqPropValueDesc(0).GetFrequencyText(0, rate, cents, text, unit);
      else
        OscPitchPropValueDesc(0).GetFrequencyText(0, rate, cents, text, unit);
      std::printf("%d\t%s\t%s\n", cents, MakeStringFromWString(text, kEncodingUtf8).c_str(),
                  MakeStringFromWString(unit, kEncodingUtf8).c_str());
    }
    return 0;
  }
  std::fprintf(stderr, "usage: qz7_random_probe random DIST COUNT | freq pitch|filter RATE\n");
  return 2;
}

#include "Tempo.h"

#include <cmath>

namespace ovrane {

Tempo Tempo::From(const VexaPluginFramework::TimeInfo& info) {
  return {info.beatPosition, info.samplesPerBeat,      info.beatsPerSample,
          info.beatsPerBar,  info.beatsPerQuarterNote, info.flag != 0};
}

bool Tempo::IsUsable() const {
  return beatLength > 0.0 && std::isfinite(beatLength) && scale > 0.0 && std::isfinite(scale) &&
         std::isfinite(position) && std::isfinite(barLength);
}

double NoteValue(int32_t index, double barLength) {
  static const double kLengths[24] = {0.0625,
                                      0.125,
                                      0.25,
                                      0.5,
                                      1.0,
                                      2.0,
                                      4.0,
                                      -1.0,  // bar
                                      -2.0,  // 2 bars
                                      -4.0,  // 4 bars
                                      0.08333333333333333,
                                      0.16666666666666666,
                                      0.3333333333333333,
                                      0.6666666666666666,
                                      1.3333333333333333,
                                      2.6666666666666665,
                                      5.333333333333333,
                                      0.09375,
                                      0.1875,
                                      0.375,
                                      0.75,
                                      1.5,
                                      3.0,
                                      6.0};
  if (index < 0 || index > 23) return 0.0009765625;
  const double v = kLengths[index];
  return v < 0.0 ? -v * barLength : v;
}

int32_t RoundHalfAway(double x) {
  if (!(x == x)) return 0;
  const double r = x < 0.0 ? std::ceil(x - 0.5) : std::floor(x + 0.5);
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

}  // namespace ovrane

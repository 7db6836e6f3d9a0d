#include "qz7/shell/variant/ProcFigures.h"

#include <cstddef>

namespace qz7 {

MeterTicks MeterToTicks(const MeterRecord& meter, double tempo) {
  static constexpr double kUnits[] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0};
  // A unit the table does not have counts as a quarter note rather than reading past it.
  const double unit = meter.unit < 5 ? kUnits[meter.unit] : 1.0 / 4;
  const double k = meter.dotted ? 1.5 : 1.0;
  const double beatTicks = 480.0 * 4.0 * unit * k;
  // A zero denominator gives no ratio instead of an infinite one.
  const double ratio =
      meter.denominator != 0 ? meter.numerator / (meter.denominator * unit * k) : 0.0;
  return {beatTicks, ratio, beatTicks * tempo};
}

SideChainInputs RouteSideChains(int32_t busA, bool stereoA, int32_t busB, bool stereoB) {
  SideChainInputs out{{-1, -1, -1, -1}, 0};
  auto take = [&](int32_t bus, bool stereo, int32_t first) {
    if (bus < 0) return;
    out.hostInput[std::size_t(first)] = first;
    ++out.count;
    if (stereo) {
      out.hostInput[std::size_t(first) + 1] = first + 1;
      ++out.count;
    }
  };
  take(busA, stereoA, 0);
  take(busB, stereoB, 2);
  return out;
}

int32_t ProgramValue(int32_t bank, int32_t program) {
  const uint32_t b = (static_cast<uint32_t>(bank) << 8) & 0x3FFFFFu;
  return static_cast<int32_t>(b | (static_cast<uint32_t>(program) & 0x7Fu));
}

}  // namespace qz7

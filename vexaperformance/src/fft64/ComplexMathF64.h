// Constants and point arithmetic shared by the level-0 double codelets. Baseline code only:
// level translation units include fft64/PointMathF64.inc inside an anonymous namespace instead.
#pragma once

namespace vexaperf::fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace vexaperf::fft64

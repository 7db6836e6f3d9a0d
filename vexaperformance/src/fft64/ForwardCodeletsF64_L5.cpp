// Level-5 forward codelets of the double-precision real FFT and the level's forward table. The
// real members and the one- and two-point complex members are the level-0 operations (the same
// bits); the complex members from four points up are 256-bit code, up to 64 points, with the
// factor on the inputs as loaded. No fused operations here: level 6 reuses the members that its
// own set would repeat.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/ForwardCodeletsF64.inc"

#include "fft64/ForwardWideCodeletsF64.inc"
}  // namespace

VEXA_DEFINE_FWD_SMALL_CODELETS_F64(RealFFTFwdCodelet1F64_L5, RealFFTFwdCodelet2F64_L5,
                                   RealFFTFwdScaledCodelet1F64_L5, RealFFTFwdScaledCodelet2F64_L5,
                                   ComplexFFTFwdCodelet1F64_L5, ComplexFFTFwdCodelet2F64_L5,
                                   ComplexFFTFwdScaledCodelet1F64_L5,
                                   ComplexFFTFwdScaledCodelet2F64_L5)

#define VEXA_LEVEL5_REAL(N)                                                           \
  void RealFFTFwdCodelet##N##F64_L5(const double* src, double* dst) {                 \
    RealCodelet<N, false>(src, dst, 1.0);                                             \
  }                                                                                   \
  void RealFFTFwdScaledCodelet##N##F64_L5(const double* src, double* dst, double f) { \
    RealCodelet<N, true>(src, dst, f);                                                \
  }
VEXA_LEVEL5_REAL(4)
VEXA_LEVEL5_REAL(8)
VEXA_LEVEL5_REAL(16)
VEXA_LEVEL5_REAL(32)
#undef VEXA_LEVEL5_REAL

VEXA_DEFINE_WIDE_COMPLEX_F64(4, _L5, false)
VEXA_DEFINE_WIDE_COMPLEX_F64(8, _L5, false)
VEXA_DEFINE_WIDE_COMPLEX_F64(16, _L5, false)
VEXA_DEFINE_WIDE_COMPLEX_F64(32, _L5, false)
VEXA_DEFINE_WIDE_COMPLEX_F64(64, _L5, false)

const CodeletSlotF64 ForwardCodeletTableF64_L5[kWideCodeletSlotsF64] = {
    {.plain = RealFFTFwdCodelet1F64_L5},
    {.plain = RealFFTFwdCodelet2F64_L5},
    {.plain = RealFFTFwdCodelet4F64_L5},
    {.plain = RealFFTFwdCodelet8F64_L5},
    {.plain = RealFFTFwdCodelet16F64_L5},
    {.plain = RealFFTFwdCodelet32F64_L5},
    {.scaled = RealFFTFwdScaledCodelet1F64_L5},
    {.scaled = RealFFTFwdScaledCodelet2F64_L5},
    {.scaled = RealFFTFwdScaledCodelet4F64_L5},
    {.scaled = RealFFTFwdScaledCodelet8F64_L5},
    {.scaled = RealFFTFwdScaledCodelet16F64_L5},
    {.scaled = RealFFTFwdScaledCodelet32F64_L5},
    {.plain = ComplexFFTFwdCodelet1F64_L5},
    {.plain = ComplexFFTFwdCodelet2F64_L5},
    {.plain = ComplexFFTFwdCodelet4F64_L5},
    {.plain = ComplexFFTFwdCodelet8F64_L5},
    {.plain = ComplexFFTFwdCodelet16F64_L5},
    {.plain = ComplexFFTFwdCodelet32F64_L5},
    {.plain = ComplexFFTFwdCodelet64F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet1F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet2F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet4F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet8F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet16F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet32F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet64F64_L5},
};

}  // namespace vexaperf

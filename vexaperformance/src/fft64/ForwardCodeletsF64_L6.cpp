// Level-6 forward codelets of the double-precision real FFT and the level's forward table. The
// members that would repeat level 5 (real up to 8 points, complex 1, 2 and 4 points) are level
// 5's routines, built without fused operations; the others fuse: the real members of 16 and 32
// points in their general rotations, the complex members from 8 points up in their twiddle
// products, √½ rotations and factor.
#include "dispatch/LevelTarget.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#define VEXA_FWD_FUSED_ROTATIONS 1
#include "fft64/ForwardCodeletsF64.inc"
#undef VEXA_FWD_FUSED_ROTATIONS

#include "fft64/ForwardWideCodeletsF64.inc"
}  // namespace

void RealFFTFwdCodelet16F64_L6(const double* src, double* dst) {
  RealCodelet<16, false>(src, dst, 1.0);
}
void RealFFTFwdCodelet32F64_L6(const double* src, double* dst) {
  RealCodelet<32, false>(src, dst, 1.0);
}
void RealFFTFwdScaledCodelet16F64_L6(const double* src, double* dst, double f) {
  RealCodelet<16, true>(src, dst, f);
}
void RealFFTFwdScaledCodelet32F64_L6(const double* src, double* dst, double f) {
  RealCodelet<32, true>(src, dst, f);
}

VEXA_DEFINE_WIDE_COMPLEX_F64(8, _L6, true)
VEXA_DEFINE_WIDE_COMPLEX_F64(16, _L6, true)
VEXA_DEFINE_WIDE_COMPLEX_F64(32, _L6, true)
VEXA_DEFINE_WIDE_COMPLEX_F64(64, _L6, true)

const CodeletSlotF64 ForwardCodeletTableF64_L6[kWideCodeletSlotsF64] = {
    {.plain = RealFFTFwdCodelet1F64_L5},
    {.plain = RealFFTFwdCodelet2F64_L5},
    {.plain = RealFFTFwdCodelet4F64_L5},
    {.plain = RealFFTFwdCodelet8F64_L5},
    {.plain = RealFFTFwdCodelet16F64_L6},
    {.plain = RealFFTFwdCodelet32F64_L6},
    {.scaled = RealFFTFwdScaledCodelet1F64_L5},
    {.scaled = RealFFTFwdScaledCodelet2F64_L5},
    {.scaled = RealFFTFwdScaledCodelet4F64_L5},
    {.scaled = RealFFTFwdScaledCodelet8F64_L5},
    {.scaled = RealFFTFwdScaledCodelet16F64_L6},
    {.scaled = RealFFTFwdScaledCodelet32F64_L6},
    {.plain = ComplexFFTFwdCodelet1F64_L5},
    {.plain = ComplexFFTFwdCodelet2F64_L5},
    {.plain = ComplexFFTFwdCodelet4F64_L5},
    {.plain = ComplexFFTFwdCodelet8F64_L6},
    {.plain = ComplexFFTFwdCodelet16F64_L6},
    {.plain = ComplexFFTFwdCodelet32F64_L6},
    {.plain = ComplexFFTFwdCodelet64F64_L6},
    {.scaled = ComplexFFTFwdScaledCodelet1F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet2F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet4F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet8F64_L6},
    {.scaled = ComplexFFTFwdScaledCodelet16F64_L6},
    {.scaled = ComplexFFTFwdScaledCodelet32F64_L6},
    {.scaled = ComplexFFTFwdScaledCodelet64F64_L6},
};

}  // namespace vexaperf

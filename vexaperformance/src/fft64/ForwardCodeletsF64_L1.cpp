// Level-1 forward codelets of the double-precision real FFT and the level's forward table: the
// real members and the one- and two-point complex members are the level-0 operations, the
// complex members from four points up two-lane code with the factor on the outputs.
#include <emmintrin.h>

#include <cstdint>
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/ForwardCodeletsF64.inc"

#include "fft64/LanesF64.inc"

#include "fft64/ForwardComplexLanesF64.inc"
}  // namespace

VEXA_EXPAND_F64(VEXA_DEFINE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_L1)

#define VEXA_LEVEL1_MEMBERS(ORDER, N)                                                        \
  void RealFFTCodeletF64_Order##ORDER##_L1(const double* src, double* dst) {                 \
    RealCodelet<N, false>(src, dst, 1.0);                                                    \
  }                                                                                          \
  void RealFFTCodeletScaledF64_Order##ORDER##_L1(const double* src, double* dst, double f) { \
    RealCodelet<N, true>(src, dst, f);                                                       \
  }                                                                                          \
  void ComplexFFTCodeletF64_Size##N##_L1(const double* src, double* dst) {                   \
    LaneFwdCodelet<N, false>(src, dst, 1.0);                                                 \
  }                                                                                          \
  void ComplexFFTCodeletScaledF64_Size##N##_L1(const double* src, double* dst, double f) {   \
    LaneFwdCodelet<N, true>(src, dst, f);                                                    \
  }
VEXA_LEVEL1_MEMBERS(2, 4)
VEXA_LEVEL1_MEMBERS(3, 8)
VEXA_LEVEL1_MEMBERS(4, 16)
VEXA_LEVEL1_MEMBERS(5, 32)
#undef VEXA_LEVEL1_MEMBERS

const CodeletSlotF64 ForwardCodeletTableF64_L1[kCodeletSlotsF64] = {
    {.plain = RealFFTCodeletF64_Order0_L1},
    {.plain = RealFFTCodeletF64_Order1_L1},
    {.plain = RealFFTCodeletF64_Order2_L1},
    {.plain = RealFFTCodeletF64_Order3_L1},
    {.plain = RealFFTCodeletF64_Order4_L1},
    {.plain = RealFFTCodeletF64_Order5_L1},
    {.scaled = RealFFTCodeletScaledF64_Order0_L1},
    {.scaled = RealFFTCodeletScaledF64_Order1_L1},
    {.scaled = RealFFTCodeletScaledF64_Order2_L1},
    {.scaled = RealFFTCodeletScaledF64_Order3_L1},
    {.scaled = RealFFTCodeletScaledF64_Order4_L1},
    {.scaled = RealFFTCodeletScaledF64_Order5_L1},
    {.plain = ComplexFFTCodeletF64_Size1_L1},
    {.plain = ComplexFFTCodeletF64_Size2_L1},
    {.plain = ComplexFFTCodeletF64_Size4_L1},
    {.plain = ComplexFFTCodeletF64_Size8_L1},
    {.plain = ComplexFFTCodeletF64_Size16_L1},
    {.plain = ComplexFFTCodeletF64_Size32_L1},
    {.scaled = ComplexFFTCodeletScaledF64_Size1_L1},
    {.scaled = ComplexFFTCodeletScaledF64_Size2_L1},
    {.scaled = ComplexFFTCodeletScaledF64_Size4_L1},
    {.scaled = ComplexFFTCodeletScaledF64_Size8_L1},
    {.scaled = ComplexFFTCodeletScaledF64_Size16_L1},
    {.scaled = ComplexFFTCodeletScaledF64_Size32_L1},
};

}  // namespace vexaperf

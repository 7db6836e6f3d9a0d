// Level-5 inverse codelets of the double-precision real FFT and the level's inverse table.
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
#include "fft64/ForwardWideCodeletsF64.inc"

#include "fft64/InverseWideCodeletsF64.inc"
}  // namespace

VEXA_DEFINE_WIDE_INVERSE_F64(4, _L5, false)
VEXA_DEFINE_WIDE_INVERSE_F64(8, _L5, false)
VEXA_DEFINE_WIDE_INVERSE_F64(16, _L5, false)
VEXA_DEFINE_WIDE_INVERSE_F64(32, _L5, false)
VEXA_DEFINE_WIDE_INVERSE_COMPLEX_F64(64, _L5, false)

// The forward tables' slot rule; one and two points are the same in both directions.
const CodeletSlotF64 InverseCodeletTableF64_L5[kWideCodeletSlotsF64] = {
    {.plain = RealFFTFwdCodelet1F64_L5},
    {.plain = RealFFTFwdCodelet2F64_L5},
    {.plain = InverseRealF64_4_L5},
    {.plain = InverseRealF64_8_L5},
    {.plain = InverseRealF64_16_L5},
    {.plain = InverseRealF64_32_L5},
    {.scaled = RealFFTFwdScaledCodelet1F64_L5},
    {.scaled = RealFFTFwdScaledCodelet2F64_L5},
    {.scaled = InverseRealScaledF64_4_L5},
    {.scaled = InverseRealScaledF64_8_L5},
    {.scaled = InverseRealScaledF64_16_L5},
    {.scaled = InverseRealScaledF64_32_L5},
    {.plain = ComplexFFTFwdCodelet1F64_L5},
    {.plain = ComplexFFTFwdCodelet2F64_L5},
    {.plain = InverseComplexF64_4_L5},
    {.plain = InverseComplexF64_8_L5},
    {.plain = InverseComplexF64_16_L5},
    {.plain = InverseComplexF64_32_L5},
    {.plain = InverseComplexF64_64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet1F64_L5},
    {.scaled = ComplexFFTFwdScaledCodelet2F64_L5},
    {.scaled = InverseComplexScaledF64_4_L5},
    {.scaled = InverseComplexScaledF64_8_L5},
    {.scaled = InverseComplexScaledF64_16_L5},
    {.scaled = InverseComplexScaledF64_32_L5},
    {.scaled = InverseComplexScaledF64_64_L5},
};

}  // namespace vexaperf

// Level-0 inverse codelets of the double-precision real FFT and the level-0 inverse table.
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/InverseCodeletsF64.inc"
}  // namespace

VEXA_DEFINE_INV_REAL_CODELETS_F64()
VEXA_DEFINE_INV_COMPLEX_SCALAR_CODELETS_F64()
VEXA_DEFINE_INV_CODELET_TABLE_F64(, RealFFTCodeletF64_Order0, RealFFTCodeletF64_Order1,
                                  RealFFTCodeletScaledF64_Order0, RealFFTCodeletScaledF64_Order1,
                                  ComplexFFTCodeletF64_Size1, ComplexFFTCodeletF64_Size2,
                                  ComplexFFTCodeletScaledF64_Size1,
                                  ComplexFFTCodeletScaledF64_Size2)

}  // namespace vexaperf

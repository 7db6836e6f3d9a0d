// Level-0 forward codelets of the double-precision real FFT and the level-0 forward table.
#include <utility>

#include "fft64/CodeletsF64.h"

namespace vexaperf {
namespace {
namespace fft64 {
#include "fft64/PointMathF64.inc"
}  // namespace fft64
#include "fft64/ForwardCodeletsF64.inc"
}  // namespace

VEXA_DEFINE_FWD_SMALL_CODELETS_F64(RealFFTCodeletF64_Order0, RealFFTCodeletF64_Order1,
                                   RealFFTCodeletScaledF64_Order0, RealFFTCodeletScaledF64_Order1,
                                   ComplexFFTCodeletF64_Size1, ComplexFFTCodeletF64_Size2,
                                   ComplexFFTCodeletScaledF64_Size1,
                                   ComplexFFTCodeletScaledF64_Size2)

void RealFFTCodeletF64_Order2(const double* src, double* dst) {
  RealCodelet<4, false>(src, dst, 1.0);
}
void RealFFTCodeletF64_Order3(const double* src, double* dst) {
  RealCodelet<8, false>(src, dst, 1.0);
}
void RealFFTCodeletF64_Order4(const double* src, double* dst) {
  RealCodelet<16, false>(src, dst, 1.0);
}
void RealFFTCodeletF64_Order5(const double* src, double* dst) {
  RealCodelet<32, false>(src, dst, 1.0);
}
void RealFFTCodeletScaledF64_Order2(const double* src, double* dst, double f) {
  RealCodelet<4, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order3(const double* src, double* dst, double f) {
  RealCodelet<8, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order4(const double* src, double* dst, double f) {
  RealCodelet<16, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order5(const double* src, double* dst, double f) {
  RealCodelet<32, true>(src, dst, f);
}

void ComplexFFTCodeletF64_Size4(const double* src, double* dst) {
  ComplexCodelet<4, false>(src, dst, 1.0);
}
void ComplexFFTCodeletF64_Size8(const double* src, double* dst) {
  ComplexCodelet<8, false>(src, dst, 1.0);
}
void ComplexFFTCodeletF64_Size16(const double* src, double* dst) {
  ComplexCodelet<16, false>(src, dst, 1.0);
}
void ComplexFFTCodeletF64_Size32(const double* src, double* dst) {
  ComplexCodelet<32, false>(src, dst, 1.0);
}
void ComplexFFTCodeletScaledF64_Size4(const double* src, double* dst, double f) {
  ComplexCodelet<4, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size8(const double* src, double* dst, double f) {
  ComplexCodelet<8, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size16(const double* src, double* dst, double f) {
  ComplexCodelet<16, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size32(const double* src, double* dst, double f) {
  ComplexCodelet<32, true>(src, dst, f);
}

const CodeletSlotF64 ForwardCodeletTableF64[kCodeletSlotsF64] = {
    {.plain = RealFFTCodeletF64_Order0},           {.plain = RealFFTCodeletF64_Order1},
    {.plain = RealFFTCodeletF64_Order2},           {.plain = RealFFTCodeletF64_Order3},
    {.plain = RealFFTCodeletF64_Order4},           {.plain = RealFFTCodeletF64_Order5},
    {.scaled = RealFFTCodeletScaledF64_Order0},    {.scaled = RealFFTCodeletScaledF64_Order1},
    {.scaled = RealFFTCodeletScaledF64_Order2},    {.scaled = RealFFTCodeletScaledF64_Order3},
    {.scaled = RealFFTCodeletScaledF64_Order4},    {.scaled = RealFFTCodeletScaledF64_Order5},
    {.plain = ComplexFFTCodeletF64_Size1},         {.plain = ComplexFFTCodeletF64_Size2},
    {.plain = ComplexFFTCodeletF64_Size4},         {.plain = ComplexFFTCodeletF64_Size8},
    {.plain = ComplexFFTCodeletF64_Size16},        {.plain = ComplexFFTCodeletF64_Size32},
    {.scaled = ComplexFFTCodeletScaledF64_Size1},  {.scaled = ComplexFFTCodeletScaledF64_Size2},
    {.scaled = ComplexFFTCodeletScaledF64_Size4},  {.scaled = ComplexFFTCodeletScaledF64_Size8},
    {.scaled = ComplexFFTCodeletScaledF64_Size16}, {.scaled = ComplexFFTCodeletScaledF64_Size32},
};

}  // namespace vexaperf

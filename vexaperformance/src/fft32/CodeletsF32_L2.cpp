// Level-2 codelets: the forward real codelets (the level-0 computation, operation for operation),
// the inverse real codelets (likewise) and the vector inverse complex codelets, with the inverse
// row of the level's codelet tables.
#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexInverseVecF32.inc"
}  // namespace

#define VEXA_SUFFIX _L2
#include "fft32/CodeletMembersF32.inc"

void RealInvCodeletF32_4_L2(const float* s, float* d) { RealInverseCodelet<4, false>(s, d, 1.0f); }
void RealInvCodeletF32_8_L2(const float* s, float* d) { RealInverseCodelet<8, false>(s, d, 1.0f); }
void RealInvCodeletF32_16_L2(const float* s, float* d) {
  RealInverseCodelet<16, false>(s, d, 1.0f);
}
void RealInvCodeletF32_32_L2(const float* s, float* d) {
  RealInverseCodelet<32, false>(s, d, 1.0f);
}
void RealInvCodeletScaledF32_4_L2(const float* s, float* d, float f) {
  RealInverseCodelet<4, true>(s, d, f);
}
void RealInvCodeletScaledF32_8_L2(const float* s, float* d, float f) {
  RealInverseCodelet<8, true>(s, d, f);
}
void RealInvCodeletScaledF32_16_L2(const float* s, float* d, float f) {
  RealInverseCodelet<16, true>(s, d, f);
}
void RealInvCodeletScaledF32_32_L2(const float* s, float* d, float f) {
  RealInverseCodelet<32, true>(s, d, f);
}
void ComplexInvCodeletF32_4_L2(const float* s, float* d) {
  ComplexInverseVec<4, false>(s, d, 1.0f);
}
void ComplexInvCodeletF32_8_L2(const float* s, float* d) {
  ComplexInverseVec<8, false>(s, d, 1.0f);
}
void ComplexInvCodeletF32_16_L2(const float* s, float* d) {
  ComplexInverseVec<16, false>(s, d, 1.0f);
}
void ComplexInvCodeletF32_32_L2(const float* s, float* d) {
  ComplexInverseVec<32, false>(s, d, 1.0f);
}
void ComplexInvCodeletScaledF32_4_L2(const float* s, float* d, float f) {
  ComplexInverseVec<4, true>(s, d, f);
}
void ComplexInvCodeletScaledF32_8_L2(const float* s, float* d, float f) {
  ComplexInverseVec<8, true>(s, d, f);
}
void ComplexInvCodeletScaledF32_16_L2(const float* s, float* d, float f) {
  ComplexInverseVec<16, true>(s, d, f);
}
void ComplexInvCodeletScaledF32_32_L2(const float* s, float* d, float f) {
  ComplexInverseVec<32, true>(s, d, f);
}

void ComplexFFT1F32_L2(const float* s, float* d) { ComplexForwardCodelet<1, false>(s, d, 1.0f); }
void ComplexFFT2F32_L2(const float* s, float* d) { ComplexForwardCodelet<2, false>(s, d, 1.0f); }
void ComplexFFT1ScaledF32_L2(const float* s, float* d, float f) {
  ComplexForwardCodelet<1, true>(s, d, f);
}
void ComplexFFT2ScaledF32_L2(const float* s, float* d, float f) {
  ComplexForwardCodelet<2, true>(s, d, f);
}

#define C(f) reinterpret_cast<AnyCodeletF32>(f)
const AnyCodeletF32 kInverseCodeletRowF32_L2[kCodeletSlotsL0] = {
    C(RealFFT1F32_L2),
    C(RealFFT2F32_L2),
    C(RealInvCodeletF32_4_L2),
    C(RealInvCodeletF32_8_L2),
    C(RealInvCodeletF32_16_L2),
    C(RealInvCodeletF32_32_L2),
    C(RealFFT1ScaledF32_L2),
    C(RealFFT2ScaledF32_L2),
    C(RealInvCodeletScaledF32_4_L2),
    C(RealInvCodeletScaledF32_8_L2),
    C(RealInvCodeletScaledF32_16_L2),
    C(RealInvCodeletScaledF32_32_L2),
    C(ComplexFFT1F32_L2),
    C(ComplexFFT2F32_L2),
    C(ComplexInvCodeletF32_4_L2),
    C(ComplexInvCodeletF32_8_L2),
    C(ComplexInvCodeletF32_16_L2),
    C(ComplexInvCodeletF32_32_L2),
    C(ComplexFFT1ScaledF32_L2),
    C(ComplexFFT2ScaledF32_L2),
    C(ComplexInvCodeletScaledF32_4_L2),
    C(ComplexInvCodeletScaledF32_8_L2),
    C(ComplexInvCodeletScaledF32_16_L2),
    C(ComplexInvCodeletScaledF32_32_L2),
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};
#undef C

}  // namespace vexaperf

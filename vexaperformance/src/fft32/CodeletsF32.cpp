// Level-0 codelets: forward real (orders 0-5), forward half-size complex (1-32 points), inverse
// real and complex (4-32 points), and the level-0 codelet tables of the four transform kinds.
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
}  // namespace

#define VEXA_SUFFIX
#include "fft32/CodeletMembersF32.inc"

void ComplexFFT1F32(const float* s, float* d) { ComplexForwardCodelet<1, false>(s, d, 1.0f); }
void ComplexFFT2F32(const float* s, float* d) { ComplexForwardCodelet<2, false>(s, d, 1.0f); }
void ComplexFFT4F32(const float* s, float* d) { ComplexForwardCodelet<4, false>(s, d, 1.0f); }
void ComplexFFT8F32(const float* s, float* d) { ComplexForwardCodelet<8, false>(s, d, 1.0f); }
void ComplexFFT16F32(const float* s, float* d) { ComplexForwardCodelet<16, false>(s, d, 1.0f); }
void ComplexFFT32F32(const float* s, float* d) { ComplexForwardCodelet<32, false>(s, d, 1.0f); }
void ComplexFFT1ScaledF32(const float* s, float* d, float f) {
  ComplexForwardCodelet<1, true>(s, d, f);
}
void ComplexFFT2ScaledF32(const float* s, float* d, float f) {
  ComplexForwardCodelet<2, true>(s, d, f);
}
void ComplexFFT4ScaledF32(const float* s, float* d, float f) {
  ComplexForwardCodelet<4, true>(s, d, f);
}
void ComplexFFT8ScaledF32(const float* s, float* d, float f) {
  ComplexForwardCodelet<8, true>(s, d, f);
}
void ComplexFFT16ScaledF32(const float* s, float* d, float f) {
  ComplexForwardCodelet<16, true>(s, d, f);
}
void ComplexFFT32ScaledF32(const float* s, float* d, float f) {
  ComplexForwardCodelet<32, true>(s, d, f);
}

void RealInvCodeletF32_4(const float* s, float* d) { RealInverseCodelet<4, false>(s, d, 1.0f); }
void RealInvCodeletF32_8(const float* s, float* d) { RealInverseCodelet<8, false>(s, d, 1.0f); }
void RealInvCodeletF32_16(const float* s, float* d) { RealInverseCodelet<16, false>(s, d, 1.0f); }
void RealInvCodeletF32_32(const float* s, float* d) { RealInverseCodelet<32, false>(s, d, 1.0f); }
void RealInvCodeletScaledF32_4(const float* s, float* d, float f) {
  RealInverseCodelet<4, true>(s, d, f);
}
void RealInvCodeletScaledF32_8(const float* s, float* d, float f) {
  RealInverseCodelet<8, true>(s, d, f);
}
void RealInvCodeletScaledF32_16(const float* s, float* d, float f) {
  RealInverseCodelet<16, true>(s, d, f);
}
void RealInvCodeletScaledF32_32(const float* s, float* d, float f) {
  RealInverseCodelet<32, true>(s, d, f);
}
void ComplexInvCodeletF32_4(const float* s, float* d) {
  ComplexInverseCodelet<4, false>(s, d, 1.0f);
}
void ComplexInvCodeletF32_8(const float* s, float* d) {
  ComplexInverseCodelet<8, false>(s, d, 1.0f);
}
void ComplexInvCodeletF32_16(const float* s, float* d) {
  ComplexInverseCodelet<16, false>(s, d, 1.0f);
}
void ComplexInvCodeletF32_32(const float* s, float* d) {
  ComplexInverseCodelet<32, false>(s, d, 1.0f);
}
void ComplexInvCodeletScaledF32_4(const float* s, float* d, float f) {
  ComplexInverseCodelet<4, true>(s, d, f);
}
void ComplexInvCodeletScaledF32_8(const float* s, float* d, float f) {
  ComplexInverseCodelet<8, true>(s, d, f);
}
void ComplexInvCodeletScaledF32_16(const float* s, float* d, float f) {
  ComplexInverseCodelet<16, true>(s, d, f);
}
void ComplexInvCodeletScaledF32_32(const float* s, float* d, float f) {
  ComplexInverseCodelet<32, true>(s, d, f);
}

#define C(f) reinterpret_cast<AnyCodeletF32>(f)
#define VEXA_FORWARD_ROW                                                                       \
  {                                                                                            \
    C(RealFFT1F32), C(RealFFT2F32), C(RealFFT4F32), C(RealFFT8F32), C(RealFFT16F32),           \
        C(RealFFT32F32), C(RealFFT1ScaledF32), C(RealFFT2ScaledF32), C(RealFFT4ScaledF32),     \
        C(RealFFT8ScaledF32), C(RealFFT16ScaledF32), C(RealFFT32ScaledF32), C(ComplexFFT1F32), \
        C(ComplexFFT2F32), C(ComplexFFT4F32), C(ComplexFFT8F32), C(ComplexFFT16F32),           \
        C(ComplexFFT32F32), C(ComplexFFT1ScaledF32), C(ComplexFFT2ScaledF32),                  \
        C(ComplexFFT4ScaledF32), C(ComplexFFT8ScaledF32), C(ComplexFFT16ScaledF32),            \
        C(ComplexFFT32ScaledF32), nullptr, nullptr, nullptr, nullptr, nullptr                  \
  }
#define VEXA_INVERSE_ROW                                                                           \
  {                                                                                                \
    C(RealFFT1F32), C(RealFFT2F32), C(RealInvCodeletF32_4), C(RealInvCodeletF32_8),                \
        C(RealInvCodeletF32_16), C(RealInvCodeletF32_32), C(RealFFT1ScaledF32),                    \
        C(RealFFT2ScaledF32), C(RealInvCodeletScaledF32_4), C(RealInvCodeletScaledF32_8),          \
        C(RealInvCodeletScaledF32_16), C(RealInvCodeletScaledF32_32), C(ComplexFFT1F32),           \
        C(ComplexFFT2F32), C(ComplexInvCodeletF32_4), C(ComplexInvCodeletF32_8),                   \
        C(ComplexInvCodeletF32_16), C(ComplexInvCodeletF32_32), C(ComplexFFT1ScaledF32),           \
        C(ComplexFFT2ScaledF32), C(ComplexInvCodeletScaledF32_4), C(ComplexInvCodeletScaledF32_8), \
        C(ComplexInvCodeletScaledF32_16), C(ComplexInvCodeletScaledF32_32), nullptr, nullptr,      \
        nullptr, nullptr, nullptr                                                                  \
  }

const AnyCodeletF32 kCodeletTableF32[4][kCodeletSlotsL0] = {VEXA_FORWARD_ROW, VEXA_FORWARD_ROW,
                                                            VEXA_INVERSE_ROW, VEXA_INVERSE_ROW};
#undef VEXA_FORWARD_ROW
#undef VEXA_INVERSE_ROW
#undef C

}  // namespace vexaperf

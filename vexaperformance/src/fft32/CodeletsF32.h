// Straight-line transforms of the smallest single-precision sizes, every level's members, and
// the codelet tables through which the real-FFT entries reach them.
#pragma once

#include <cstdint>

namespace vexaperf {

using CodeletF32 = void (*)(const float* src, float* dst);
using ScaledCodeletF32 = void (*)(const float* src, float* dst, float factor);
// A table slot holds either form (slots 6-11 and 18-23 the scaled one); it is cast back before
// the call.
using AnyCodeletF32 = void (*)();
using ForwardCodeletF32 = AnyCodeletF32;
using InverseCodeletF32 = AnyCodeletF32;
inline constexpr int kCodeletSlotsL0 = 29;  // levels 0 to 4
inline constexpr int kCodeletSlotsL5 = 32;  // levels 5 and 6: a 64-point half-size member more

// Tables by transform kind: 0 forward to packed, 1 forward to CCS, 2 inverse from packed, 3
// inverse from CCS. Slots: real codelets of orders 0-5, their scaled forms, half-size complex
// codelets of 1 to 32 (64) points, their scaled forms, then null. The inverse kinds hold the
// forward members where one and two points make the forward and the inverse transform agree.
extern const AnyCodeletF32 kCodeletTableF32[4][kCodeletSlotsL0];
extern const AnyCodeletF32 kCodeletTableF32_L1[4][kCodeletSlotsL0];
extern const AnyCodeletF32 kCodeletTableF32_L2[4][kCodeletSlotsL0];
extern const AnyCodeletF32 kCodeletTableF32_L3[4][kCodeletSlotsL0];
extern const AnyCodeletF32 kCodeletTableF32_L4[4][kCodeletSlotsL0];
extern const AnyCodeletF32 kCodeletTableF32_L5[4][kCodeletSlotsL5];
extern const AnyCodeletF32 kCodeletTableF32_L6[4][kCodeletSlotsL5];

#define VEXA_REAL_CODELETS(S)                              \
  void RealFFT1F32##S(const float*, float*);               \
  void RealFFT2F32##S(const float*, float*);               \
  void RealFFT4F32##S(const float*, float*);               \
  void RealFFT8F32##S(const float*, float*);               \
  void RealFFT16F32##S(const float*, float*);              \
  void RealFFT32F32##S(const float*, float*);              \
  void RealFFT1ScaledF32##S(const float*, float*, float);  \
  void RealFFT2ScaledF32##S(const float*, float*, float);  \
  void RealFFT4ScaledF32##S(const float*, float*, float);  \
  void RealFFT8ScaledF32##S(const float*, float*, float);  \
  void RealFFT16ScaledF32##S(const float*, float*, float); \
  void RealFFT32ScaledF32##S(const float*, float*, float);
VEXA_REAL_CODELETS()
VEXA_REAL_CODELETS(_L1)
VEXA_REAL_CODELETS(_L2)
VEXA_REAL_CODELETS(_L3)
#undef VEXA_REAL_CODELETS

// Level-0 half-size complex codelets (forward), 1 to 32 points.
void ComplexFFT1F32(const float*, float*);
void ComplexFFT2F32(const float*, float*);
void ComplexFFT4F32(const float*, float*);
void ComplexFFT8F32(const float*, float*);
void ComplexFFT16F32(const float*, float*);
void ComplexFFT32F32(const float*, float*);
void ComplexFFT1ScaledF32(const float*, float*, float);
void ComplexFFT2ScaledF32(const float*, float*, float);
void ComplexFFT4ScaledF32(const float*, float*, float);
void ComplexFFT8ScaledF32(const float*, float*, float);
void ComplexFFT16ScaledF32(const float*, float*, float);
void ComplexFFT32ScaledF32(const float*, float*, float);

// Inverse codelets of levels 0, 1 and 2: real (codelet order in, N samples out) and complex.
#define VEXA_INVERSE_CODELETS(S)                                      \
  void RealInvCodeletF32_4##S(const float*, float*);                  \
  void RealInvCodeletF32_8##S(const float*, float*);                  \
  void RealInvCodeletF32_16##S(const float*, float*);                 \
  void RealInvCodeletF32_32##S(const float*, float*);                 \
  void RealInvCodeletScaledF32_4##S(const float*, float*, float);     \
  void RealInvCodeletScaledF32_8##S(const float*, float*, float);     \
  void RealInvCodeletScaledF32_16##S(const float*, float*, float);    \
  void RealInvCodeletScaledF32_32##S(const float*, float*, float);    \
  void ComplexInvCodeletF32_4##S(const float*, float*);               \
  void ComplexInvCodeletF32_8##S(const float*, float*);               \
  void ComplexInvCodeletF32_16##S(const float*, float*);              \
  void ComplexInvCodeletF32_32##S(const float*, float*);              \
  void ComplexInvCodeletScaledF32_4##S(const float*, float*, float);  \
  void ComplexInvCodeletScaledF32_8##S(const float*, float*, float);  \
  void ComplexInvCodeletScaledF32_16##S(const float*, float*, float); \
  void ComplexInvCodeletScaledF32_32##S(const float*, float*, float);
VEXA_INVERSE_CODELETS()
VEXA_INVERSE_CODELETS(_L1)
VEXA_INVERSE_CODELETS(_L2)
#undef VEXA_INVERSE_CODELETS

// Forward half-size complex codelets of levels 1 to 3, 1 to 32 points; the inverse rows hold
// the 1- and 2-point members too.
#define VEXA_FORWARD_COMPLEX_CODELETS(S)                      \
  void ComplexFFT1F32##S(const float*, float*);               \
  void ComplexFFT2F32##S(const float*, float*);               \
  void ComplexFFT4F32##S(const float*, float*);               \
  void ComplexFFT8F32##S(const float*, float*);               \
  void ComplexFFT16F32##S(const float*, float*);              \
  void ComplexFFT32F32##S(const float*, float*);              \
  void ComplexFFT1ScaledF32##S(const float*, float*, float);  \
  void ComplexFFT2ScaledF32##S(const float*, float*, float);  \
  void ComplexFFT4ScaledF32##S(const float*, float*, float);  \
  void ComplexFFT8ScaledF32##S(const float*, float*, float);  \
  void ComplexFFT16ScaledF32##S(const float*, float*, float); \
  void ComplexFFT32ScaledF32##S(const float*, float*, float);
VEXA_FORWARD_COMPLEX_CODELETS(_L1)
VEXA_FORWARD_COMPLEX_CODELETS(_L2)
VEXA_FORWARD_COMPLEX_CODELETS(_L3)
#undef VEXA_FORWARD_COMPLEX_CODELETS

// Forward codelets of levels 4 to 6: real 1 to 32 points, complex 1 to 32 points (and 64 points
// at levels 5 and 6), each plain and scaled.
#define VEXA_FWD_CODELETS_BY_SIZE(S)                                  \
  void RealFwdCodeletF32_1##S(const float*, float*);                  \
  void RealFwdCodeletF32_2##S(const float*, float*);                  \
  void RealFwdCodeletF32_4##S(const float*, float*);                  \
  void RealFwdCodeletF32_8##S(const float*, float*);                  \
  void RealFwdCodeletF32_16##S(const float*, float*);                 \
  void RealFwdCodeletF32_32##S(const float*, float*);                 \
  void RealFwdCodeletScaledF32_1##S(const float*, float*, float);     \
  void RealFwdCodeletScaledF32_2##S(const float*, float*, float);     \
  void RealFwdCodeletScaledF32_4##S(const float*, float*, float);     \
  void RealFwdCodeletScaledF32_8##S(const float*, float*, float);     \
  void RealFwdCodeletScaledF32_16##S(const float*, float*, float);    \
  void RealFwdCodeletScaledF32_32##S(const float*, float*, float);    \
  void ComplexFwdCodeletF32_1##S(const float*, float*);               \
  void ComplexFwdCodeletF32_2##S(const float*, float*);               \
  void ComplexFwdCodeletF32_4##S(const float*, float*);               \
  void ComplexFwdCodeletF32_8##S(const float*, float*);               \
  void ComplexFwdCodeletF32_16##S(const float*, float*);              \
  void ComplexFwdCodeletF32_32##S(const float*, float*);              \
  void ComplexFwdCodeletScaledF32_1##S(const float*, float*, float);  \
  void ComplexFwdCodeletScaledF32_2##S(const float*, float*, float);  \
  void ComplexFwdCodeletScaledF32_4##S(const float*, float*, float);  \
  void ComplexFwdCodeletScaledF32_8##S(const float*, float*, float);  \
  void ComplexFwdCodeletScaledF32_16##S(const float*, float*, float); \
  void ComplexFwdCodeletScaledF32_32##S(const float*, float*, float);
VEXA_FWD_CODELETS_BY_SIZE(_L4)
VEXA_FWD_CODELETS_BY_SIZE(_L5)
VEXA_FWD_CODELETS_BY_SIZE(_L6)
#undef VEXA_FWD_CODELETS_BY_SIZE
void ComplexFwdCodeletF32_64_L5(const float*, float*);
void ComplexFwdCodeletF32_64_L6(const float*, float*);
void ComplexFwdCodeletScaledF32_64_L5(const float*, float*, float);
void ComplexFwdCodeletScaledF32_64_L6(const float*, float*, float);

// Inverse codelets of levels 3 to 6: real orders 2 to 5 (head-packed spectrum in, N samples
// out) and complex 4 to 32 points (64 points at levels 5 and 6), each plain and scaled.
#define VEXA_INV_CODELETS_BY_SIZE(S)                                         \
  void RealFFTInvCodeletF32_Order2##S(const float*, float*);                 \
  void RealFFTInvCodeletF32_Order3##S(const float*, float*);                 \
  void RealFFTInvCodeletF32_Order4##S(const float*, float*);                 \
  void RealFFTInvCodeletF32_Order5##S(const float*, float*);                 \
  void RealFFTInvCodeletScaledF32_Order2##S(const float*, float*, float);    \
  void RealFFTInvCodeletScaledF32_Order3##S(const float*, float*, float);    \
  void RealFFTInvCodeletScaledF32_Order4##S(const float*, float*, float);    \
  void RealFFTInvCodeletScaledF32_Order5##S(const float*, float*, float);    \
  void ComplexFFTInvCodeletF32_Size4##S(const float*, float*);               \
  void ComplexFFTInvCodeletF32_Size8##S(const float*, float*);               \
  void ComplexFFTInvCodeletF32_Size16##S(const float*, float*);              \
  void ComplexFFTInvCodeletF32_Size32##S(const float*, float*);              \
  void ComplexFFTInvCodeletScaledF32_Size4##S(const float*, float*, float);  \
  void ComplexFFTInvCodeletScaledF32_Size8##S(const float*, float*, float);  \
  void ComplexFFTInvCodeletScaledF32_Size16##S(const float*, float*, float); \
  void ComplexFFTInvCodeletScaledF32_Size32##S(const float*, float*, float);
VEXA_INV_CODELETS_BY_SIZE(_L3)
VEXA_INV_CODELETS_BY_SIZE(_L4)
VEXA_INV_CODELETS_BY_SIZE(_L5)
VEXA_INV_CODELETS_BY_SIZE(_L6)
#undef VEXA_INV_CODELETS_BY_SIZE
void ComplexFFTInvCodeletF32_Size64_L5(const float*, float*);
void ComplexFFTInvCodeletF32_Size64_L6(const float*, float*);
void ComplexFFTInvCodeletScaledF32_Size64_L5(const float*, float*, float);
void ComplexFFTInvCodeletScaledF32_Size64_L6(const float*, float*, float);

}  // namespace vexaperf

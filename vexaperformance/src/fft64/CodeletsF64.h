// Straight-line transforms of the smallest double-precision real FFT sizes, and the
// level-0 codelet tables through which the real-FFT entries reach them.
#pragma once

#include <cstdint>

namespace vexaperf {

using CodeletF64 = void (*)(const double* src, double* dst);
using ScaledCodeletF64 = void (*)(const double* src, double* dst, double factor);

// One slot of a codelet table. Slots 0-5 and 12-17 hold plain codelets, 6-11 and 18-23 scaled
// ones; the caller knows which member to read from the slot number.
union CodeletSlotF64 {
  CodeletF64 plain;
  ScaledCodeletF64 scaled;
};

inline constexpr int kCodeletSlotsF64 = 24;         // forward tables of levels 0-4
inline constexpr int kInverseCodeletSlotsF64 = 29;  // inverse tables of levels 0-4 (24-28 empty)

// Forward codelets, level 0. Real codelets write the head-packed spectrum
// [R0, R(N/2), R1, I1, ...]; complex codelets work on interleaved points in natural order.
void RealFFTCodeletF64_Order0(const double* src, double* dst);
void RealFFTCodeletF64_Order1(const double* src, double* dst);
void RealFFTCodeletF64_Order2(const double* src, double* dst);
void RealFFTCodeletF64_Order3(const double* src, double* dst);
void RealFFTCodeletF64_Order4(const double* src, double* dst);
void RealFFTCodeletF64_Order5(const double* src, double* dst);
void RealFFTCodeletScaledF64_Order0(const double* src, double* dst, double factor);
void RealFFTCodeletScaledF64_Order1(const double* src, double* dst, double factor);
void RealFFTCodeletScaledF64_Order2(const double* src, double* dst, double factor);
void RealFFTCodeletScaledF64_Order3(const double* src, double* dst, double factor);
void RealFFTCodeletScaledF64_Order4(const double* src, double* dst, double factor);
void RealFFTCodeletScaledF64_Order5(const double* src, double* dst, double factor);
void ComplexFFTCodeletF64_Size1(const double* src, double* dst);
void ComplexFFTCodeletF64_Size2(const double* src, double* dst);
void ComplexFFTCodeletF64_Size4(const double* src, double* dst);
void ComplexFFTCodeletF64_Size8(const double* src, double* dst);
void ComplexFFTCodeletF64_Size16(const double* src, double* dst);
void ComplexFFTCodeletF64_Size32(const double* src, double* dst);
void ComplexFFTCodeletScaledF64_Size1(const double* src, double* dst, double factor);
void ComplexFFTCodeletScaledF64_Size2(const double* src, double* dst, double factor);
void ComplexFFTCodeletScaledF64_Size4(const double* src, double* dst, double factor);
void ComplexFFTCodeletScaledF64_Size8(const double* src, double* dst, double factor);
void ComplexFFTCodeletScaledF64_Size16(const double* src, double* dst, double factor);
void ComplexFFTCodeletScaledF64_Size32(const double* src, double* dst, double factor);

// Inverse codelets, level 0 (unnormalised, sign +). Real codelets read the head-packed spectrum
// and write N reals; complex codelets work on interleaved points in natural order.
void RealFFTInvCodelet4F64(const double* src, double* dst);
void RealFFTInvCodelet8F64(const double* src, double* dst);
void RealFFTInvCodelet16F64(const double* src, double* dst);
void RealFFTInvCodelet32F64(const double* src, double* dst);
void RealFFTInvScaledCodelet4F64(const double* src, double* dst, double factor);
void RealFFTInvScaledCodelet8F64(const double* src, double* dst, double factor);
void RealFFTInvScaledCodelet16F64(const double* src, double* dst, double factor);
void RealFFTInvScaledCodelet32F64(const double* src, double* dst, double factor);
void ComplexFFTInvCodelet4F64(const double* src, double* dst);
void ComplexFFTInvCodelet8F64(const double* src, double* dst);
void ComplexFFTInvCodelet16F64(const double* src, double* dst);
void ComplexFFTInvCodelet32F64(const double* src, double* dst);
void ComplexFFTInvScaledCodelet4F64(const double* src, double* dst, double factor);
void ComplexFFTInvScaledCodelet8F64(const double* src, double* dst, double factor);
void ComplexFFTInvScaledCodelet16F64(const double* src, double* dst, double factor);
void ComplexFFTInvScaledCodelet32F64(const double* src, double* dst, double factor);

// Inverse codelets of levels 1 to 4: the level-0 names with the level suffix. The real members
// are the level-0 computation at every level; the complex members of level 3 are level 0's, those
// of levels 1, 2 and 4 are two-lane code with the factor on the outputs.
#define VEXA_DECLARE_INV_CODELETS_F64(SFX)                                                  \
  void RealFFTInvCodelet4F64##SFX(const double* src, double* dst);                          \
  void RealFFTInvCodelet8F64##SFX(const double* src, double* dst);                          \
  void RealFFTInvCodelet16F64##SFX(const double* src, double* dst);                         \
  void RealFFTInvCodelet32F64##SFX(const double* src, double* dst);                         \
  void RealFFTInvScaledCodelet4F64##SFX(const double* src, double* dst, double factor);     \
  void RealFFTInvScaledCodelet8F64##SFX(const double* src, double* dst, double factor);     \
  void RealFFTInvScaledCodelet16F64##SFX(const double* src, double* dst, double factor);    \
  void RealFFTInvScaledCodelet32F64##SFX(const double* src, double* dst, double factor);    \
  void ComplexFFTInvCodelet4F64##SFX(const double* src, double* dst);                       \
  void ComplexFFTInvCodelet8F64##SFX(const double* src, double* dst);                       \
  void ComplexFFTInvCodelet16F64##SFX(const double* src, double* dst);                      \
  void ComplexFFTInvCodelet32F64##SFX(const double* src, double* dst);                      \
  void ComplexFFTInvScaledCodelet4F64##SFX(const double* src, double* dst, double factor);  \
  void ComplexFFTInvScaledCodelet8F64##SFX(const double* src, double* dst, double factor);  \
  void ComplexFFTInvScaledCodelet16F64##SFX(const double* src, double* dst, double factor); \
  void ComplexFFTInvScaledCodelet32F64##SFX(const double* src, double* dst, double factor); \
  extern const CodeletSlotF64 InverseCodeletTableF64##SFX[kInverseCodeletSlotsF64];

VEXA_DECLARE_INV_CODELETS_F64(_L1)
VEXA_DECLARE_INV_CODELETS_F64(_L2)
VEXA_DECLARE_INV_CODELETS_F64(_L3)
VEXA_DECLARE_INV_CODELETS_F64(_L4)

// Forward one- and two-point members of levels 1 to 4; they are also
// the direction-free members of the level's inverse table.
#define VEXA_DECLARE_FWD_SMALL_CODELETS_F64(R1, R2, R1S, R2S, C1, C2, C1S, C2S) \
  void R1(const double* src, double* dst);                                      \
  void R2(const double* src, double* dst);                                      \
  void R1S(const double* src, double* dst, double factor);                      \
  void R2S(const double* src, double* dst, double factor);                      \
  void C1(const double* src, double* dst);                                      \
  void C2(const double* src, double* dst);                                      \
  void C1S(const double* src, double* dst, double factor);                      \
  void C2S(const double* src, double* dst, double factor);

#define VEXA_FWD_SMALL_NAMES_F64_L1                                                            \
  RealFFTCodeletF64_Order0_L1, RealFFTCodeletF64_Order1_L1, RealFFTCodeletScaledF64_Order0_L1, \
      RealFFTCodeletScaledF64_Order1_L1, ComplexFFTCodeletF64_Size1_L1,                        \
      ComplexFFTCodeletF64_Size2_L1, ComplexFFTCodeletScaledF64_Size1_L1,                      \
      ComplexFFTCodeletScaledF64_Size2_L1
#define VEXA_FWD_SMALL_NAMES_F64_LN(SFX)                                                     \
  RealFFTCodelet1F64##SFX, RealFFTCodelet2F64##SFX, RealFFTCodelet1ScaledF64##SFX,           \
      RealFFTCodelet2ScaledF64##SFX, ComplexFFTCodelet1F64##SFX, ComplexFFTCodelet2F64##SFX, \
      ComplexFFTCodelet1ScaledF64##SFX, ComplexFFTCodelet2ScaledF64##SFX
#define VEXA_EXPAND_F64(M, ...) M(__VA_ARGS__)

VEXA_EXPAND_F64(VEXA_DECLARE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_L1)
VEXA_EXPAND_F64(VEXA_DECLARE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_LN(_L2))
VEXA_EXPAND_F64(VEXA_DECLARE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_LN(_L3))

// Forward members of the sized names from 4 points up (levels 2 to 4) and their tables.
#define VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(N, SFX)                                       \
  void RealFFTCodelet##N##F64##SFX(const double* src, double* dst);                      \
  void RealFFTCodelet##N##ScaledF64##SFX(const double* src, double* dst, double factor); \
  void ComplexFFTCodelet##N##F64##SFX(const double* src, double* dst);                   \
  void ComplexFFTCodelet##N##ScaledF64##SFX(const double* src, double* dst, double factor);

VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(4, _L2)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(8, _L2)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(16, _L2)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(32, _L2)
extern const CodeletSlotF64 ForwardCodeletTableF64_L2[kCodeletSlotsF64];
// Level 4: the level-2 members built again.
VEXA_EXPAND_F64(VEXA_DECLARE_FWD_SMALL_CODELETS_F64, VEXA_FWD_SMALL_NAMES_F64_LN(_L4))
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(4, _L4)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(8, _L4)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(16, _L4)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(32, _L4)
extern const CodeletSlotF64 ForwardCodeletTableF64_L4[kCodeletSlotsF64];
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(4, _L3)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(8, _L3)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(16, _L3)
VEXA_DECLARE_FWD_SIZED_MEMBERS_F64(32, _L3)
extern const CodeletSlotF64 ForwardCodeletTableF64_L3[kCodeletSlotsF64];

// Level-1 forward members from order 2 and 4 points up, and the level's forward table.
#define VEXA_DECLARE_LEVEL1_MEMBERS_F64(ORDER, N)                                                \
  void RealFFTCodeletF64_Order##ORDER##_L1(const double* src, double* dst);                      \
  void RealFFTCodeletScaledF64_Order##ORDER##_L1(const double* src, double* dst, double factor); \
  void ComplexFFTCodeletF64_Size##N##_L1(const double* src, double* dst);                        \
  void ComplexFFTCodeletScaledF64_Size##N##_L1(const double* src, double* dst, double factor);

VEXA_DECLARE_LEVEL1_MEMBERS_F64(2, 4)
VEXA_DECLARE_LEVEL1_MEMBERS_F64(3, 8)
VEXA_DECLARE_LEVEL1_MEMBERS_F64(4, 16)
VEXA_DECLARE_LEVEL1_MEMBERS_F64(5, 32)
extern const CodeletSlotF64 ForwardCodeletTableF64_L1[kCodeletSlotsF64];

// Forward members and tables of levels 5 and 6. Their tables have 32 slots: real members of 1 to
// 32 points in 0-5, scaled 6-11; complex members of 1 to 64 points in 12-18, scaled 19-25;
// 26-31 empty. Level 6 holds level 5's routines where it would repeat them (real up to 8 points,
// complex 1, 2 and 4 points).
inline constexpr int kWideCodeletSlotsF64 = 32;

#define VEXA_DECLARE_WIDE_REAL_F64(N, SFX)                             \
  void RealFFTFwdCodelet##N##F64##SFX(const double* src, double* dst); \
  void RealFFTFwdScaledCodelet##N##F64##SFX(const double* src, double* dst, double factor);
#define VEXA_DECLARE_WIDE_COMPLEX_F64(N, SFX)                             \
  void ComplexFFTFwdCodelet##N##F64##SFX(const double* src, double* dst); \
  void ComplexFFTFwdScaledCodelet##N##F64##SFX(const double* src, double* dst, double factor);

VEXA_DECLARE_WIDE_REAL_F64(1, _L5)
VEXA_DECLARE_WIDE_REAL_F64(2, _L5)
VEXA_DECLARE_WIDE_REAL_F64(4, _L5)
VEXA_DECLARE_WIDE_REAL_F64(8, _L5)
VEXA_DECLARE_WIDE_REAL_F64(16, _L5)
VEXA_DECLARE_WIDE_REAL_F64(32, _L5)
VEXA_DECLARE_WIDE_COMPLEX_F64(1, _L5)
VEXA_DECLARE_WIDE_COMPLEX_F64(2, _L5)
VEXA_DECLARE_WIDE_COMPLEX_F64(4, _L5)
VEXA_DECLARE_WIDE_COMPLEX_F64(8, _L5)
VEXA_DECLARE_WIDE_COMPLEX_F64(16, _L5)
VEXA_DECLARE_WIDE_COMPLEX_F64(32, _L5)
VEXA_DECLARE_WIDE_COMPLEX_F64(64, _L5)
VEXA_DECLARE_WIDE_REAL_F64(16, _L6)
VEXA_DECLARE_WIDE_REAL_F64(32, _L6)
VEXA_DECLARE_WIDE_COMPLEX_F64(8, _L6)
VEXA_DECLARE_WIDE_COMPLEX_F64(16, _L6)
VEXA_DECLARE_WIDE_COMPLEX_F64(32, _L6)
VEXA_DECLARE_WIDE_COMPLEX_F64(64, _L6)
extern const CodeletSlotF64 ForwardCodeletTableF64_L5[kWideCodeletSlotsF64];
extern const CodeletSlotF64 ForwardCodeletTableF64_L6[kWideCodeletSlotsF64];

// Inverse members of levels 5 and 6 (unnormalised, sign +) and their tables, on the forward
// tables' slot rule (the one- and two-point slots hold the level's forward members). Real members
// read the DC-Nyquist-first spectrum [R0, R(N/2), R1, I1, ...] and write N reals; complex members
// work on interleaved points in natural order; both read their whole input before they store.
#define VEXA_DECLARE_WIDE_INVERSE_F64(N, SFX)                                        \
  void InverseRealF64_##N##SFX(const double* src, double* dst);                      \
  void InverseRealScaledF64_##N##SFX(const double* src, double* dst, double factor); \
  void InverseComplexF64_##N##SFX(const double* src, double* dst);                   \
  void InverseComplexScaledF64_##N##SFX(const double* src, double* dst, double factor);
VEXA_DECLARE_WIDE_INVERSE_F64(4, _L5)
VEXA_DECLARE_WIDE_INVERSE_F64(8, _L5)
VEXA_DECLARE_WIDE_INVERSE_F64(16, _L5)
VEXA_DECLARE_WIDE_INVERSE_F64(32, _L5)
VEXA_DECLARE_WIDE_INVERSE_F64(4, _L6)
VEXA_DECLARE_WIDE_INVERSE_F64(8, _L6)
VEXA_DECLARE_WIDE_INVERSE_F64(16, _L6)
VEXA_DECLARE_WIDE_INVERSE_F64(32, _L6)
#undef VEXA_DECLARE_WIDE_INVERSE_F64
void InverseComplexF64_64_L5(const double* src, double* dst);
void InverseComplexScaledF64_64_L5(const double* src, double* dst, double factor);
void InverseComplexF64_64_L6(const double* src, double* dst);
void InverseComplexScaledF64_64_L6(const double* src, double* dst, double factor);
extern const CodeletSlotF64 InverseCodeletTableF64_L5[kWideCodeletSlotsF64];
extern const CodeletSlotF64 InverseCodeletTableF64_L6[kWideCodeletSlotsF64];

// Level-0 tables. The forward-to-Pack and forward-to-CCS entries share ForwardCodeletTableF64,
// the two inverse entries share InverseCodeletTableF64, whose direction-free slots
// (0, 1, 6, 7, 12, 13, 18, 19) hold the forward routines.
extern const CodeletSlotF64 ForwardCodeletTableF64[kCodeletSlotsF64];
extern const CodeletSlotF64 InverseCodeletTableF64[kInverseCodeletSlotsF64];

}  // namespace vexaperf

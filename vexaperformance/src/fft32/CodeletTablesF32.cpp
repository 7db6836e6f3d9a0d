// The codelet tables of levels 1 to 6, one per transform kind: the forward kinds hold the level's
// forward codelets, the inverse kinds its inverse ones, with the forward members of one and two
// points (for which the forward and the unnormalised inverse transform agree). Addresses only,
// so the tables are baseline code for every level.
#include "fft32/CodeletsF32.h"

namespace vexaperf {

#define C(f) reinterpret_cast<AnyCodeletF32>(f)

#define VEXA_FORWARD_ROW                                                                          \
  {                                                                                               \
    C(RealFFT1F32_L1), C(RealFFT2F32_L1), C(RealFFT4F32_L1), C(RealFFT8F32_L1),                   \
        C(RealFFT16F32_L1), C(RealFFT32F32_L1), C(RealFFT1ScaledF32_L1), C(RealFFT2ScaledF32_L1), \
        C(RealFFT4ScaledF32_L1), C(RealFFT8ScaledF32_L1), C(RealFFT16ScaledF32_L1),               \
        C(RealFFT32ScaledF32_L1), C(ComplexFFT1F32_L1), C(ComplexFFT2F32_L1),                     \
        C(ComplexFFT4F32_L1), C(ComplexFFT8F32_L1), C(ComplexFFT16F32_L1), C(ComplexFFT32F32_L1), \
        C(ComplexFFT1ScaledF32_L1), C(ComplexFFT2ScaledF32_L1), C(ComplexFFT4ScaledF32_L1),       \
        C(ComplexFFT8ScaledF32_L1), C(ComplexFFT16ScaledF32_L1), C(ComplexFFT32ScaledF32_L1),     \
        nullptr, nullptr, nullptr, nullptr, nullptr                                               \
  }
#define VEXA_INVERSE_ROW                                                                           \
  {                                                                                                \
    C(RealFFT1F32_L1), C(RealFFT2F32_L1), C(RealInvCodeletF32_4_L1), C(RealInvCodeletF32_8_L1),    \
        C(RealInvCodeletF32_16_L1), C(RealInvCodeletF32_32_L1), C(RealFFT1ScaledF32_L1),           \
        C(RealFFT2ScaledF32_L1), C(RealInvCodeletScaledF32_4_L1), C(RealInvCodeletScaledF32_8_L1), \
        C(RealInvCodeletScaledF32_16_L1), C(RealInvCodeletScaledF32_32_L1), C(ComplexFFT1F32_L1),  \
        C(ComplexFFT2F32_L1), C(ComplexInvCodeletF32_4_L1), C(ComplexInvCodeletF32_8_L1),          \
        C(ComplexInvCodeletF32_16_L1), C(ComplexInvCodeletF32_32_L1), C(ComplexFFT1ScaledF32_L1),  \
        C(ComplexFFT2ScaledF32_L1), C(ComplexInvCodeletScaledF32_4_L1),                            \
        C(ComplexInvCodeletScaledF32_8_L1), C(ComplexInvCodeletScaledF32_16_L1),                   \
        C(ComplexInvCodeletScaledF32_32_L1), nullptr, nullptr, nullptr, nullptr, nullptr           \
  }
const AnyCodeletF32 kCodeletTableF32_L1[4][kCodeletSlotsL0] = {VEXA_FORWARD_ROW, VEXA_FORWARD_ROW,
                                                               VEXA_INVERSE_ROW, VEXA_INVERSE_ROW};
#undef VEXA_FORWARD_ROW
#undef VEXA_INVERSE_ROW

#define VEXA_FORWARD_ROW                                                                          \
  {                                                                                               \
    C(RealFFT1F32_L2), C(RealFFT2F32_L2), C(RealFFT4F32_L2), C(RealFFT8F32_L2),                   \
        C(RealFFT16F32_L2), C(RealFFT32F32_L2), C(RealFFT1ScaledF32_L2), C(RealFFT2ScaledF32_L2), \
        C(RealFFT4ScaledF32_L2), C(RealFFT8ScaledF32_L2), C(RealFFT16ScaledF32_L2),               \
        C(RealFFT32ScaledF32_L2), C(ComplexFFT1F32_L2), C(ComplexFFT2F32_L2),                     \
        C(ComplexFFT4F32_L2), C(ComplexFFT8F32_L2), C(ComplexFFT16F32_L2), C(ComplexFFT32F32_L2), \
        C(ComplexFFT1ScaledF32_L2), C(ComplexFFT2ScaledF32_L2), C(ComplexFFT4ScaledF32_L2),       \
        C(ComplexFFT8ScaledF32_L2), C(ComplexFFT16ScaledF32_L2), C(ComplexFFT32ScaledF32_L2),     \
        nullptr, nullptr, nullptr, nullptr, nullptr                                               \
  }
#define VEXA_INVERSE_ROW                                                                           \
  {                                                                                                \
    C(RealFFT1F32_L2), C(RealFFT2F32_L2), C(RealInvCodeletF32_4_L2), C(RealInvCodeletF32_8_L2),    \
        C(RealInvCodeletF32_16_L2), C(RealInvCodeletF32_32_L2), C(RealFFT1ScaledF32_L2),           \
        C(RealFFT2ScaledF32_L2), C(RealInvCodeletScaledF32_4_L2), C(RealInvCodeletScaledF32_8_L2), \
        C(RealInvCodeletScaledF32_16_L2), C(RealInvCodeletScaledF32_32_L2), C(ComplexFFT1F32_L2),  \
        C(ComplexFFT2F32_L2), C(ComplexInvCodeletF32_4_L2), C(ComplexInvCodeletF32_8_L2),          \
        C(ComplexInvCodeletF32_16_L2), C(ComplexInvCodeletF32_32_L2), C(ComplexFFT1ScaledF32_L2),  \
        C(ComplexFFT2ScaledF32_L2), C(ComplexInvCodeletScaledF32_4_L2),                            \
        C(ComplexInvCodeletScaledF32_8_L2), C(ComplexInvCodeletScaledF32_16_L2),                   \
        C(ComplexInvCodeletScaledF32_32_L2), nullptr, nullptr, nullptr, nullptr, nullptr           \
  }
const AnyCodeletF32 kCodeletTableF32_L2[4][kCodeletSlotsL0] = {VEXA_FORWARD_ROW, VEXA_FORWARD_ROW,
                                                               VEXA_INVERSE_ROW, VEXA_INVERSE_ROW};
#undef VEXA_FORWARD_ROW
#undef VEXA_INVERSE_ROW

#define VEXA_FORWARD_ROW                                                                          \
  {                                                                                               \
    C(RealFFT1F32_L3), C(RealFFT2F32_L3), C(RealFFT4F32_L3), C(RealFFT8F32_L3),                   \
        C(RealFFT16F32_L3), C(RealFFT32F32_L3), C(RealFFT1ScaledF32_L3), C(RealFFT2ScaledF32_L3), \
        C(RealFFT4ScaledF32_L3), C(RealFFT8ScaledF32_L3), C(RealFFT16ScaledF32_L3),               \
        C(RealFFT32ScaledF32_L3), C(ComplexFFT1F32_L3), C(ComplexFFT2F32_L3),                     \
        C(ComplexFFT4F32_L3), C(ComplexFFT8F32_L3), C(ComplexFFT16F32_L3), C(ComplexFFT32F32_L3), \
        C(ComplexFFT1ScaledF32_L3), C(ComplexFFT2ScaledF32_L3), C(ComplexFFT4ScaledF32_L3),       \
        C(ComplexFFT8ScaledF32_L3), C(ComplexFFT16ScaledF32_L3), C(ComplexFFT32ScaledF32_L3),     \
        nullptr, nullptr, nullptr, nullptr, nullptr                                               \
  }
#define VEXA_INVERSE_ROW                                                                        \
  {                                                                                             \
    C(RealFFT1F32_L3), C(RealFFT2F32_L3), C(RealFFTInvCodeletF32_Order2_L3),                    \
        C(RealFFTInvCodeletF32_Order3_L3), C(RealFFTInvCodeletF32_Order4_L3),                   \
        C(RealFFTInvCodeletF32_Order5_L3), C(RealFFT1ScaledF32_L3), C(RealFFT2ScaledF32_L3),    \
        C(RealFFTInvCodeletScaledF32_Order2_L3), C(RealFFTInvCodeletScaledF32_Order3_L3),       \
        C(RealFFTInvCodeletScaledF32_Order4_L3), C(RealFFTInvCodeletScaledF32_Order5_L3),       \
        C(ComplexFFT1F32_L3), C(ComplexFFT2F32_L3), C(ComplexFFTInvCodeletF32_Size4_L3),        \
        C(ComplexFFTInvCodeletF32_Size8_L3), C(ComplexFFTInvCodeletF32_Size16_L3),              \
        C(ComplexFFTInvCodeletF32_Size32_L3), C(ComplexFFT1ScaledF32_L3),                       \
        C(ComplexFFT2ScaledF32_L3), C(ComplexFFTInvCodeletScaledF32_Size4_L3),                  \
        C(ComplexFFTInvCodeletScaledF32_Size8_L3), C(ComplexFFTInvCodeletScaledF32_Size16_L3),  \
        C(ComplexFFTInvCodeletScaledF32_Size32_L3), nullptr, nullptr, nullptr, nullptr, nullptr \
  }
const AnyCodeletF32 kCodeletTableF32_L3[4][kCodeletSlotsL0] = {VEXA_FORWARD_ROW, VEXA_FORWARD_ROW,
                                                               VEXA_INVERSE_ROW, VEXA_INVERSE_ROW};
#undef VEXA_FORWARD_ROW
#undef VEXA_INVERSE_ROW

#define VEXA_FORWARD_ROW                                                                          \
  {                                                                                               \
    C(RealFwdCodeletF32_1_L4), C(RealFwdCodeletF32_2_L4), C(RealFwdCodeletF32_4_L4),              \
        C(RealFwdCodeletF32_8_L4), C(RealFwdCodeletF32_16_L4), C(RealFwdCodeletF32_32_L4),        \
        C(RealFwdCodeletScaledF32_1_L4), C(RealFwdCodeletScaledF32_2_L4),                         \
        C(RealFwdCodeletScaledF32_4_L4), C(RealFwdCodeletScaledF32_8_L4),                         \
        C(RealFwdCodeletScaledF32_16_L4), C(RealFwdCodeletScaledF32_32_L4),                       \
        C(ComplexFwdCodeletF32_1_L4), C(ComplexFwdCodeletF32_2_L4), C(ComplexFwdCodeletF32_4_L4), \
        C(ComplexFwdCodeletF32_8_L4), C(ComplexFwdCodeletF32_16_L4),                              \
        C(ComplexFwdCodeletF32_32_L4), C(ComplexFwdCodeletScaledF32_1_L4),                        \
        C(ComplexFwdCodeletScaledF32_2_L4), C(ComplexFwdCodeletScaledF32_4_L4),                   \
        C(ComplexFwdCodeletScaledF32_8_L4), C(ComplexFwdCodeletScaledF32_16_L4),                  \
        C(ComplexFwdCodeletScaledF32_32_L4), nullptr, nullptr, nullptr, nullptr, nullptr          \
  }
#define VEXA_INVERSE_ROW                                                                        \
  {                                                                                             \
    C(RealFwdCodeletF32_1_L4), C(RealFwdCodeletF32_2_L4), C(RealFFTInvCodeletF32_Order2_L4),    \
        C(RealFFTInvCodeletF32_Order3_L4), C(RealFFTInvCodeletF32_Order4_L4),                   \
        C(RealFFTInvCodeletF32_Order5_L4), C(RealFwdCodeletScaledF32_1_L4),                     \
        C(RealFwdCodeletScaledF32_2_L4), C(RealFFTInvCodeletScaledF32_Order2_L4),               \
        C(RealFFTInvCodeletScaledF32_Order3_L4), C(RealFFTInvCodeletScaledF32_Order4_L4),       \
        C(RealFFTInvCodeletScaledF32_Order5_L4), C(ComplexFwdCodeletF32_1_L4),                  \
        C(ComplexFwdCodeletF32_2_L4), C(ComplexFFTInvCodeletF32_Size4_L4),                      \
        C(ComplexFFTInvCodeletF32_Size8_L4), C(ComplexFFTInvCodeletF32_Size16_L4),              \
        C(ComplexFFTInvCodeletF32_Size32_L4), C(ComplexFwdCodeletScaledF32_1_L4),               \
        C(ComplexFwdCodeletScaledF32_2_L4), C(ComplexFFTInvCodeletScaledF32_Size4_L4),          \
        C(ComplexFFTInvCodeletScaledF32_Size8_L4), C(ComplexFFTInvCodeletScaledF32_Size16_L4),  \
        C(ComplexFFTInvCodeletScaledF32_Size32_L4), nullptr, nullptr, nullptr, nullptr, nullptr \
  }
const AnyCodeletF32 kCodeletTableF32_L4[4][kCodeletSlotsL0] = {VEXA_FORWARD_ROW, VEXA_FORWARD_ROW,
                                                               VEXA_INVERSE_ROW, VEXA_INVERSE_ROW};
#undef VEXA_FORWARD_ROW
#undef VEXA_INVERSE_ROW

#define VEXA_FORWARD_ROW                                                                          \
  {                                                                                               \
    C(RealFwdCodeletF32_1_L5), C(RealFwdCodeletF32_2_L5), C(RealFwdCodeletF32_4_L5),              \
        C(RealFwdCodeletF32_8_L5), C(RealFwdCodeletF32_16_L5), C(RealFwdCodeletF32_32_L5),        \
        C(RealFwdCodeletScaledF32_1_L5), C(RealFwdCodeletScaledF32_2_L5),                         \
        C(RealFwdCodeletScaledF32_4_L5), C(RealFwdCodeletScaledF32_8_L5),                         \
        C(RealFwdCodeletScaledF32_16_L5), C(RealFwdCodeletScaledF32_32_L5),                       \
        C(ComplexFwdCodeletF32_1_L5), C(ComplexFwdCodeletF32_2_L5), C(ComplexFwdCodeletF32_4_L5), \
        C(ComplexFwdCodeletF32_8_L5), C(ComplexFwdCodeletF32_16_L5),                              \
        C(ComplexFwdCodeletF32_32_L5), C(ComplexFwdCodeletF32_64_L5),                             \
        C(ComplexFwdCodeletScaledF32_1_L5), C(ComplexFwdCodeletScaledF32_2_L5),                   \
        C(ComplexFwdCodeletScaledF32_4_L5), C(ComplexFwdCodeletScaledF32_8_L5),                   \
        C(ComplexFwdCodeletScaledF32_16_L5), C(ComplexFwdCodeletScaledF32_32_L5),                 \
        C(ComplexFwdCodeletScaledF32_64_L5), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr \
  }
#define VEXA_INVERSE_ROW                                                                         \
  {                                                                                              \
    C(RealFwdCodeletF32_1_L5), C(RealFwdCodeletF32_2_L5), C(RealFFTInvCodeletF32_Order2_L5),     \
        C(RealFFTInvCodeletF32_Order3_L5), C(RealFFTInvCodeletF32_Order4_L5),                    \
        C(RealFFTInvCodeletF32_Order5_L5), C(RealFwdCodeletScaledF32_1_L5),                      \
        C(RealFwdCodeletScaledF32_2_L5), C(RealFFTInvCodeletScaledF32_Order2_L5),                \
        C(RealFFTInvCodeletScaledF32_Order3_L5), C(RealFFTInvCodeletScaledF32_Order4_L5),        \
        C(RealFFTInvCodeletScaledF32_Order5_L5), C(ComplexFwdCodeletF32_1_L5),                   \
        C(ComplexFwdCodeletF32_2_L5), C(ComplexFFTInvCodeletF32_Size4_L5),                       \
        C(ComplexFFTInvCodeletF32_Size8_L5), C(ComplexFFTInvCodeletF32_Size16_L5),               \
        C(ComplexFFTInvCodeletF32_Size32_L5), C(ComplexFFTInvCodeletF32_Size64_L5),              \
        C(ComplexFwdCodeletScaledF32_1_L5), C(ComplexFwdCodeletScaledF32_2_L5),                  \
        C(ComplexFFTInvCodeletScaledF32_Size4_L5), C(ComplexFFTInvCodeletScaledF32_Size8_L5),    \
        C(ComplexFFTInvCodeletScaledF32_Size16_L5), C(ComplexFFTInvCodeletScaledF32_Size32_L5),  \
        C(ComplexFFTInvCodeletScaledF32_Size64_L5), nullptr, nullptr, nullptr, nullptr, nullptr, \
        nullptr                                                                                  \
  }
const AnyCodeletF32 kCodeletTableF32_L5[4][kCodeletSlotsL5] = {VEXA_FORWARD_ROW, VEXA_FORWARD_ROW,
                                                               VEXA_INVERSE_ROW, VEXA_INVERSE_ROW};
#undef VEXA_FORWARD_ROW
#undef VEXA_INVERSE_ROW

#define VEXA_FORWARD_ROW                                                                          \
  {                                                                                               \
    C(RealFwdCodeletF32_1_L6), C(RealFwdCodeletF32_2_L6), C(RealFwdCodeletF32_4_L6),              \
        C(RealFwdCodeletF32_8_L6), C(RealFwdCodeletF32_16_L6), C(RealFwdCodeletF32_32_L6),        \
        C(RealFwdCodeletScaledF32_1_L6), C(RealFwdCodeletScaledF32_2_L6),                         \
        C(RealFwdCodeletScaledF32_4_L6), C(RealFwdCodeletScaledF32_8_L6),                         \
        C(RealFwdCodeletScaledF32_16_L6), C(RealFwdCodeletScaledF32_32_L6),                       \
        C(ComplexFwdCodeletF32_1_L6), C(ComplexFwdCodeletF32_2_L6), C(ComplexFwdCodeletF32_4_L6), \
        C(ComplexFwdCodeletF32_8_L6), C(ComplexFwdCodeletF32_16_L6),                              \
        C(ComplexFwdCodeletF32_32_L6), C(ComplexFwdCodeletF32_64_L6),                             \
        C(ComplexFwdCodeletScaledF32_1_L6), C(ComplexFwdCodeletScaledF32_2_L6),                   \
        C(ComplexFwdCodeletScaledF32_4_L6), C(ComplexFwdCodeletScaledF32_8_L6),                   \
        C(ComplexFwdCodeletScaledF32_16_L6), C(ComplexFwdCodeletScaledF32_32_L6),                 \
        C(ComplexFwdCodeletScaledF32_64_L6), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr \
  }
#define VEXA_INVERSE_ROW                                                                         \
  {                                                                                              \
    C(RealFwdCodeletF32_1_L6), C(RealFwdCodeletF32_2_L6), C(RealFFTInvCodeletF32_Order2_L6),     \
        C(RealFFTInvCodeletF32_Order3_L6), C(RealFFTInvCodeletF32_Order4_L6),                    \
        C(RealFFTInvCodeletF32_Order5_L6), C(RealFwdCodeletScaledF32_1_L6),                      \
        C(RealFwdCodeletScaledF32_2_L6), C(RealFFTInvCodeletScaledF32_Order2_L6),                \
        C(RealFFTInvCodeletScaledF32_Order3_L6), C(RealFFTInvCodeletScaledF32_Order4_L6),        \
        C(RealFFTInvCodeletScaledF32_Order5_L6), C(ComplexFwdCodeletF32_1_L6),                   \
        C(ComplexFwdCodeletF32_2_L6), C(ComplexFFTInvCodeletF32_Size4_L6),                       \
        C(ComplexFFTInvCodeletF32_Size8_L6), C(ComplexFFTInvCodeletF32_Size16_L6),               \
        C(ComplexFFTInvCodeletF32_Size32_L6), C(ComplexFFTInvCodeletF32_Size64_L6),              \
        C(ComplexFwdCodeletScaledF32_1_L6), C(ComplexFwdCodeletScaledF32_2_L6),                  \
        C(ComplexFFTInvCodeletScaledF32_Size4_L6), C(ComplexFFTInvCodeletScaledF32_Size8_L6),    \
        C(ComplexFFTInvCodeletScaledF32_Size16_L6), C(ComplexFFTInvCodeletScaledF32_Size32_L6),  \
        C(ComplexFFTInvCodeletScaledF32_Size64_L6), nullptr, nullptr, nullptr, nullptr, nullptr, \
        nullptr                                                                                  \
  }
const AnyCodeletF32 kCodeletTableF32_L6[4][kCodeletSlotsL5] = {VEXA_FORWARD_ROW, VEXA_FORWARD_ROW,
                                                               VEXA_INVERSE_ROW, VEXA_INVERSE_ROW};
#undef VEXA_FORWARD_ROW
#undef VEXA_INVERSE_ROW

#undef C

}  // namespace vexaperf

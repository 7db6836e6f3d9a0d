// The vector operations of every processor level: copy, zero fill, flip, multiply in place and
// complex magnitude, their byte bodies, and the cache-size estimate that chooses streaming stores.
//
// Level members carry the suffix _L1 .. _L6; level-0 members have none. Slot 2 of each dispatch
// table runs the level-3 member. This header declares only: the members of a level are compiled
// in that level's own translation unit, and nothing here is inline.
#pragma once

#include <cstdint>

namespace vexaperf {

// ---- Processor information -------------------------------------------------------------------
// The estimates read the processor through QueryCpuid (probes/CpuProbes.h), which tests replace.

// Descriptor byte and size code pairs, ending with a descriptor byte of 0.
extern const uint8_t kCacheDescriptorSizes[][2];
// Largest cache named by the leaf-2 descriptors (per core when asked), or -1.
int64_t CacheSizeFromDescriptors(bool perCore);

// Streaming decisions of the bodies, exposed so that they can be checked on their own.
bool CopyStreams_L1(int64_t remaining);
bool CopyStreams_L3(int64_t remaining);
bool CopyStreams_L4(int64_t remaining);
bool ZeroStreams_L1(int64_t remaining);   // levels 1 to 4 share the zero body
bool ZeroLargeStreams_L5(int64_t count);  // levels 5 and 6, by GetCacheSize

// ---- Copy --------------------------------------------------------------------------------------
int CopyF32(const float* src, float* dst, int n);
int CopyF64(const double* src, double* dst, int n);
#define VEXA_COPY_MEMBERS(L)                             \
  int CopyF32_L##L(const float* src, float* dst, int n); \
  int CopyF64_L##L(const double* src, double* dst, int n);
VEXA_COPY_MEMBERS(1)
VEXA_COPY_MEMBERS(3)
VEXA_COPY_MEMBERS(4)
VEXA_COPY_MEMBERS(5)
VEXA_COPY_MEMBERS(6)
#undef VEXA_COPY_MEMBERS

void CopyBody_L0(const void* src, void* dst, int n);
void CopyBody_L1(const void* src, void* dst, int n);
void CopyBody_L2(const void* src, void* dst, int n);
void CopyBody_L3(const void* src, void* dst, int n);
void CopyBody_L4(const void* src, void* dst, int n);
void CopyBody_L5(const void* src, void* dst, int n);
void CopyBodyLarge_L5(const void* src, void* dst, int n);
void CopyBody_L6(const void* src, void* dst, int n);
void CopyBodyLarge_L6(const void* src, void* dst, int n);
int CopyBytes_L1(const void* src, void* dst, int n);
int CopyBytes_L2(const void* src, void* dst, int n);
int CopyBytes_L3(const void* src, void* dst, int n);
int CopyBytes_L4(const void* src, void* dst, int n);
int CopyBytes_L5(const void* src, void* dst, int n);
int CopyBytes_L6(const void* src, void* dst, int n);

// ---- Zero fill ---------------------------------------------------------------------------------
void ZeroBytes_L0(void* dst, int n);
void ZeroBytes_L1(void* dst, int n);
void ZeroBytes_L2(void* dst, int n);
void ZeroBytes_L3(void* dst, int n);
void ZeroBytes_L4(void* dst, int n);
void ZeroBytes_L5(void* dst, int n);
void ZeroBytes_L6(void* dst, int n);
void ZeroBytesLarge_L5(void* dst, int n);
void ZeroBytesLarge_L6(void* dst, int n);
int ZeroF32(float* p, int n);
int ZeroF64(double* p, int n);
#define VEXA_ZERO_MEMBERS(L)         \
  int ZeroF32_L##L(float* p, int n); \
  int ZeroF64_L##L(double* p, int n);
VEXA_ZERO_MEMBERS(1)
VEXA_ZERO_MEMBERS(3)
VEXA_ZERO_MEMBERS(4)
VEXA_ZERO_MEMBERS(5)
VEXA_ZERO_MEMBERS(6)
#undef VEXA_ZERO_MEMBERS

// ---- Flip --------------------------------------------------------------------------------------
int FlipF32(float* p, int n);
int FlipF32_L1(float* p, int n);
int FlipF32_L3(float* p, int n);
int FlipF32_L4(float* p, int n);
int FlipF32_L5(float* p, int n);
int FlipF32_L6(float* p, int n);
void FlipInPlaceF32_L1(float* p, uint32_t n);
void FlipInPlaceF32_L3(float* p, uint32_t n);
void FlipInPlaceF32_L4(float* p, uint32_t n);
void FlipInPlaceF32_L5(float* p, uint32_t n);
void FlipInPlaceF32_L6(float* p, uint32_t n);

// ---- Multiply in place -------------------------------------------------------------------------
int MultiplyInPlaceF32(const float* src, float* srcDst, int n);
int MultiplyInPlaceF64(const double* src, double* srcDst, int n);
#define VEXA_MUL_MEMBERS(L)                                            \
  int MultiplyInPlaceF32_L##L(const float* src, float* srcDst, int n); \
  int MultiplyInPlaceF64_L##L(const double* src, double* srcDst, int n);
VEXA_MUL_MEMBERS(1)
VEXA_MUL_MEMBERS(3)
VEXA_MUL_MEMBERS(4)
VEXA_MUL_MEMBERS(5)
VEXA_MUL_MEMBERS(6)
#undef VEXA_MUL_MEMBERS
void MultiplyInPlaceBodyF32_L1(const float* src, float* srcDst, int n);
void MultiplyInPlaceBodyF32_L3(const float* src, float* srcDst, int n);
void MultiplyInPlaceBodyF32_L4(const float* src, float* srcDst, int n);
void MultiplyInPlaceBodyF64_L1(const double* src, double* srcDst, int n);
void MultiplyInPlaceBodyF64_L3(const double* src, double* srcDst, int n);
void MultiplyInPlaceBodyF64_L4(const double* src, double* srcDst, int n);

// ---- Complex magnitude -------------------------------------------------------------------------
int ComplexMagnitudeF32(const float* src, float* dst, int n);
int ComplexMagnitudeF64(const double* src, double* dst, int n);
#define VEXA_MAG_MEMBERS(L)                                          \
  int ComplexMagnitudeF32_L##L(const float* src, float* dst, int n); \
  int ComplexMagnitudeF64_L##L(const double* src, double* dst, int n);
VEXA_MAG_MEMBERS(1)
VEXA_MAG_MEMBERS(3)
VEXA_MAG_MEMBERS(4)
VEXA_MAG_MEMBERS(5)
VEXA_MAG_MEMBERS(6)
#undef VEXA_MAG_MEMBERS
int ComplexMagnitudeBodyF32_L1(const float* src, float* dst, int n);
int ComplexMagnitudeBodyF32_L3(const float* src, float* dst, int n);
int ComplexMagnitudeBodyF32_L4(const float* src, float* dst, int n);
int ComplexMagnitudeBodyF32_L5(const float* src, float* dst, int n);
int ComplexMagnitudeBodyF32_L6(const float* src, float* dst, int n);
int ComplexMagnitudeBodyF64_L1(const double* src, double* dst, int n);
int ComplexMagnitudeBodyF64_L3(const double* src, double* dst, int n);
int ComplexMagnitudeBodyF64_L4(const double* src, double* dst, int n);
int SqrtShortF32_L6(const float* src, float* dst, int count);

}  // namespace vexaperf

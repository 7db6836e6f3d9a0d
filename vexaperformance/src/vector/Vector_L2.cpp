// Level-2 (SSSE3) bodies: reached only by the level-2 FFT code; the simple operations of slot 2
// run the level-3 members.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fftrecord/RealFFTRecord.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr uint64_t kZero64 = 0;
// Order matters: each piece uses the ones before it.
// clang-format off
#include "vector/CopySmall.inc"
#include "vector/CopyBodyShift.inc"
#include "vector/ZeroBody16.inc"
// clang-format on
}  // namespace

void CopyBody_L2(const void* src, void* dst, int n) {
  CopyBodyShift(static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), n);
}

void ZeroBytes_L2(void* dst, int n) { ZeroBody16(dst, n); }

#define LEVEL 2
#define VEXA_BYTE_MEMBERS_ONLY
#include "vector/CommonMembers.inc"

}  // namespace vexaperf

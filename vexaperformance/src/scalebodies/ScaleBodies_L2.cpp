// Level-2 multiply-by-constant body of double vectors.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "levels/Status.h"
#include "scalebodies/ScaleBodies.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "scalebodies/MultiplyConstBody.inc"
}  // namespace

void MultiplyConstBodyF64_L2(double factor, double* data, int32_t n) {
  MultiplyConstBody(factor, data, n);
}

int32_t ZeroFillF64_L2(double* data, int32_t n) {
  if (!data) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  // The byte body takes a signed 32-bit count: large fills go in pieces.
  constexpr int32_t kPiece = 0x0ffffff0;  // doubles per piece, 8 * kPiece below 2^31
  for (int32_t done = 0; done < n;) {
    const int32_t count = n - done < kPiece ? n - done : kPiece;
    ZeroBytes_L2(data + done, count * 8);
    done += count;
  }
  return kStatusOk;
}

}  // namespace vexaperf

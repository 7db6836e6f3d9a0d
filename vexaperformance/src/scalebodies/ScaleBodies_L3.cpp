// Level-3 multiply-by-constant body of double vectors.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "scalebodies/ScaleBodies.h"

namespace vexaperf {
namespace {
#include "scalebodies/MultiplyConstBody.inc"
}  // namespace

void MultiplyConstBodyF64_L3(double factor, double* data, int32_t n) {
  MultiplyConstBody(factor, data, n);
}

}  // namespace vexaperf

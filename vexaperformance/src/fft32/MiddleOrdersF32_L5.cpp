// Level-5 middle-order complex transforms, forward and inverse (eight-float registers).
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dispatch/LevelTarget.h"
#include "fft32/LargeOrdersUpperF32.h"
#include "fft32/UpperKernelsF32.h"

namespace vexaperf {
namespace {
constexpr bool kFused = false;
#include "fft32/MiddleOrdersWideF32.inc"
}  // namespace

#define VEXA_SUFFIX _L5
#include "fft32/MiddleOrdersWideMembersF32.inc"

}  // namespace vexaperf

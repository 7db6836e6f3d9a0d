// Level-5 extremum kernels: the 8-bit, signed 16-bit and float
// families and the unsigned 16-bit maximum.
#include "kernels/extremum/ExtremumDefine.inl"

namespace vexaperf {

VEXA_DEF_U8_FAMILY(L5)
VEXA_DEF_S16_FAMILY(L5)
VEXA_DEF_S16_MINMAX1(L5)
VEXA_DEF_U16_MAX(L5)
VEXA_DEF_F32_FAMILY(L5)

}  // namespace vexaperf

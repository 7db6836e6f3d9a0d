// Level-2 extremum kernels (also serving level 3): the 8-bit, signed 16-bit and float
// families and the unsigned 16-bit maximum.
#include "kernels/extremum/ExtremumDefine.inl"

namespace vexaperf {

VEXA_DEF_U8_FAMILY(L2)
VEXA_DEF_S16_FAMILY(L2)
VEXA_DEF_S16_MINMAX1(L2)
VEXA_DEF_U16_MAX(L2)
VEXA_DEF_F32_FAMILY(L2)
VEXA_DEF_F32_MINMAX(L2)

}  // namespace vexaperf

// Level-1 extremum kernels: the 8-bit, signed 16-bit and float
// families and the unsigned 16-bit maximum.
#include "kernels/extremum/ExtremumDefine.inl"

namespace vexaperf {

VEXA_DEF_U8_FAMILY(L1)
VEXA_DEF_S16_FAMILY(L1)
VEXA_DEF_S16_MINMAX1(L1)
VEXA_DEF_U16_MAX(L1)
VEXA_DEF_F32_FAMILY(L1)
VEXA_DEF_F32_MINMAX(L1)

}  // namespace vexaperf

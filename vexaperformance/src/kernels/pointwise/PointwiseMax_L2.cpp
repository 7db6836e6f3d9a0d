// Level-2 point-wise maximum kernels (also serving level 3).
#include "kernels/pointwise/PointwiseMax.inl"
#include "kernels/pointwise/PointwiseMaxKernels.h"

namespace vexaperf {

VEXA_DEFINE_POINTWISE_KERNELS(L2)

}  // namespace vexaperf

// Level-5 point-wise maximum kernels.
#include "kernels/pointwise/PointwiseMax.inl"
#include "kernels/pointwise/PointwiseMaxKernels.h"

namespace vexaperf {

VEXA_DEFINE_POINTWISE_KERNELS(L5)

}  // namespace vexaperf

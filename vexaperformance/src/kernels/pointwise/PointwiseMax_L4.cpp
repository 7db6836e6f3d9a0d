// Level-4 point-wise maximum kernels.
#include "kernels/pointwise/PointwiseMax.inl"
#include "kernels/pointwise/PointwiseMaxKernels.h"

namespace vexaperf {

VEXA_DEFINE_POINTWISE_KERNELS(L4)

}  // namespace vexaperf

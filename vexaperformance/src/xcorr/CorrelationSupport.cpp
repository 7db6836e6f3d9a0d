// Level-0 support routines of the cross-correlation.
#include "xcorr/CorrelationSupport.h"

#include <cstring>

#include "levels/Status.h"

namespace vexaperf {
namespace {
#include "xcorr/CorrelationSupport.inc"
}  // namespace

VEXA_DEFINE_CORRELATION_SUPPORT(, 0, _L0, false, ReverseWordsF32)

}  // namespace vexaperf

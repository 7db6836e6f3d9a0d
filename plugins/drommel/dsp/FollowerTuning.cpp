#include "FollowerTuning.h"

namespace drommel {

const FollowerTuning kBassTuning = {
    0.0074482758620689656,    0.253448275862069, 0.003448275862068966, 0.005f, 1.8, 10.0, 430.0,
    ovrane::DeadZone::kSingle};

}  // namespace drommel

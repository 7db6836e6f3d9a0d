#include "SynthFollowerGuitar.h"

namespace fandle {

const drommel::FollowerTuning kGuitarTuning = {
    0.011886138613861388,     0.11138613861386139, 0.011386138613861388, 0.01f, 2.1, 4.0, 800.0,
    ovrane::DeadZone::kDouble};

}  // namespace fandle

#pragma once
// Fandle's kernels: Drommel's kernel behaviour (bypass, silence, the one-second tail, the
// trigger indicator) over the guitar's followers. Fandle's parameters bind to
// SynthFollowerGuitarKernel, so they never read another product's kernel.
#include "SynthFollowerGuitar.h"
#include "SynthFollowerKernel.h"

namespace fandle {

class SynthFollowerGuitarKernel : public drommel::SynthFollowerKernel {};

class MonoKernel final : public drommel::SynthFollowerKernelImp<SynthFollowerGuitarMonoFilter, 1,
                                                                SynthFollowerGuitarKernel> {};
class StereoKernel final : public drommel::SynthFollowerKernelImp<SynthFollowerGuitarStereoFilter,
                                                                  2, SynthFollowerGuitarKernel> {};

}  // namespace fandle

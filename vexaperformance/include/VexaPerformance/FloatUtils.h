// Floating-point helpers exported by libVexaPerformance.so.
#pragma once

#include "VexaPerformance/Export.h"

// A namespace of its own at global scope, as FFTComputer is a global template.
namespace FloatUtils {

// True when |a - b| is at most maxRelDiff times the larger magnitude. Any NaN or infinity
// among a and b gives false.
VEXAPERFORMANCE_API bool AlmostEqualRelative(double a, double b, double maxRelDiff);

// Clears the calling thread's floating-point exception flags (x87 and SSE).
VEXAPERFORMANCE_API void ClearSignalingNAN();

}  // namespace FloatUtils

// Included first by every level file (*_L<n>.cpp) after defining VEXA_LEVEL to its level.
#pragma once

#include <immintrin.h>

#ifndef VEXA_LEVEL
#error "define VEXA_LEVEL before including dispatch/LevelTarget.h"
#endif

// Levels 5 and 6 clear the upper halves of the 256-bit registers before they return, so that
// SSE code after them pays no transition penalty.
#if VEXA_LEVEL >= 5
#define VEXA_LEAVE_AVX() _mm256_zeroupper()
#else
#define VEXA_LEAVE_AVX() ((void)0)
#endif

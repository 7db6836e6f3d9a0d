// Level-5 complex transforms of the large orders.
#define VEXA_SUFFIX _L5
#include "fft32/LargeOrdersUpperLevelF32.inc"

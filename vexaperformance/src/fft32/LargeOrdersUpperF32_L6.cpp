// Level-6 complex transforms of the large orders.
#define VEXA_SUFFIX _L6
#include "fft32/LargeOrdersUpperLevelF32.inc"

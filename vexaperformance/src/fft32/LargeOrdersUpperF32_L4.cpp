// Level-4 complex transforms of the large orders.
#define VEXA_SUFFIX _L4
#include "fft32/LargeOrdersUpperLevelF32.inc"

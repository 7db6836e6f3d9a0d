// Level-2 real-FFT entries.
#define VEXA_SUFFIX _L2
#include "fft32/RealFFTEntriesLevelF32.inc"

// Level-1 real-FFT entries.
#define VEXA_SUFFIX _L1
#include "fft32/RealFFTEntriesLevelF32.inc"

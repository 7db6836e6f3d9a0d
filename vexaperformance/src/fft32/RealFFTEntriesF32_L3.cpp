// Level-3 real-FFT entries.
#define VEXA_SUFFIX _L3
#include "fft32/RealFFTEntriesLevelF32.inc"

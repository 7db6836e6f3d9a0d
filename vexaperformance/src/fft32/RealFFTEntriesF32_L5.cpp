// Level-5 real-FFT entries.
#define VEXA_SUFFIX _L5
#include "fft32/RealFFTEntriesLevelF32.inc"

// Level-6 real-FFT entries.
#define VEXA_SUFFIX _L6
#include "fft32/RealFFTEntriesLevelF32.inc"

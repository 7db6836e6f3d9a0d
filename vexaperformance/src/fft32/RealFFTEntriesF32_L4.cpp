// Level-4 real-FFT entries.
#define VEXA_SUFFIX _L4
#include "fft32/RealFFTEntriesLevelF32.inc"

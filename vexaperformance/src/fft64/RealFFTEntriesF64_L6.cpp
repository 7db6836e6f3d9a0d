// Level-6 double real-FFT entries.
#define VEXA_SUFFIX _L6
#include "fft64/RealFFTEntriesLevelF64.inc"

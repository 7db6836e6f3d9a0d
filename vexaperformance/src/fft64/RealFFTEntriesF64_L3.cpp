// Level-3 double real-FFT entries.
#define VEXA_SUFFIX _L3
#include "fft64/RealFFTEntriesLevelF64.inc"

// Level-1 double real-FFT entries.
#define VEXA_SUFFIX _L1
#include "fft64/RealFFTEntriesLevelF64.inc"

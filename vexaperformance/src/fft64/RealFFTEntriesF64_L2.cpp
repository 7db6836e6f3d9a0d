// Level-2 double real-FFT entries.
#define VEXA_SUFFIX _L2
#include "fft64/RealFFTEntriesLevelF64.inc"

// Level-4 double real-FFT entries.
#define VEXA_SUFFIX _L4
#include "fft64/RealFFTEntriesLevelF64.inc"

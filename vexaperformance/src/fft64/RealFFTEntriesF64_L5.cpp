// Level-5 double real-FFT entries.
#define VEXA_SUFFIX _L5
#include "fft64/RealFFTEntriesLevelF64.inc"

// FFTComputer: real FFTs of one power-of-two size N with an analysis window, exported for float
// and double by libVexaPerformance.so.
//
// Spectra: X[k] = sum x[n] e^(-2 pi i k n / N), unscaled unless a method says otherwise.
//  - half spectrum (Transform, TransformMag, InverseTransform): re[k], im[k] for k = 0 .. N/2;
//  - split form (VDSPTransformInPlace, ...Backwards): two arrays of N/2 values; as a signal
//    re[j] = x[2j], im[j] = x[2j + 1]; as a spectrum re[0] = X[0], im[0] = X[N/2], and re[k],
//    im[k] = X[k] for k = 1 .. N/2 - 1.
// One object serves one thread at a time: every method, the const ones too, uses its scratch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VexaPerformance/Export.h"

enum WindowType : int32_t {
  kRectangularWindow = 0,
  kRaisedCosineWindow = 2,  // Hann window of N + 2 points without its two zero end points
};

enum ScaleMode : int32_t {
  kUnscaled = 0,
  kScaleByInverseSize = 1,  // split-form forward result times 1/N
};

template <typename T>
struct FFTComputerImpl;

template <typename T>
class VEXAPERFORMANCE_API FFTComputer {
 public:
  // n must be a power of two that the real FFT supports (the split-form methods need at least
  // 2 and leave their arrays alone below), and type a known window: std::invalid_argument
  // otherwise. std::bad_alloc when memory runs out.
  FFTComputer(size_t n, WindowType type);
  ~FFTComputer();
  FFTComputer(const FFTComputer&) = delete;
  FFTComputer& operator=(const FFTComputer&) = delete;

  int32_t GetFFTSize() const;
  const T* GetWindow();  // N values

  // Windowed forward transform of in (N values) to re and im (N/2 + 1 values each).
  void Transform(const T* in, T* re, T* im);
  // Windowed forward transform to magnitudes (N/2 + 1 values).
  void TransformMag(const T* in, T* mag);
  // Inverse of a half spectrum (im[0] and im[N/2] are not read), scaled by 1/N, to N values.
  void InverseTransform(const T* re, const T* im, T* out);
  // Split-form signal to split-form spectrum in place, no window; times 1/N with
  // kScaleByInverseSize.
  void VDSPTransformInPlace(T* re, T* im, ScaleMode mode) const;
  // Split-form spectrum to split-form signal in place, unscaled.
  void VDSPTransformInPlaceBackwards(T* re, T* im) const;

 private:
  void InitializeWindow(WindowType type);

  FFTComputerImpl<T>* fImpl;
};

extern template class FFTComputer<float>;
extern template class FFTComputer<double>;

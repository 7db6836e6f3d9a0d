// FFTComputer over the dispatched real transforms and vector operations.
#include "VexaPerformance/FFTComputer.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "dispatch/Operations.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/Status.h"

namespace {

using vexaperf::RealFFTSpec;

template <typename T>
struct Ops;

template <>
struct Ops<float> {
  static int32_t Create(RealFFTSpec<float>** s, int32_t order) {
    return vexaperf::DispatchRealFFTCreateF32(s, order, vexaperf::kScaleNone, 0);
  }
  static int32_t Free(RealFFTSpec<float>* s) { return vexaperf::DispatchRealFFTFreeF32(s); }
  static int32_t Copy(const float* s, float* d, int32_t n) {
    return vexaperf::DispatchCopyF32(s, d, n);
  }
  static int32_t Multiply(const float* s, float* d, int32_t n) {
    return vexaperf::DispatchMultiplyInPlaceF32(s, d, n);
  }
  static int32_t Magnitude(const float* s, float* d, int32_t n) {
    return vexaperf::DispatchComplexMagnitudeF32(s, d, n);
  }
  static int32_t ForwardToCCS(const float* s, float* d, const RealFFTSpec<float>* spec,
                              uint8_t* w) {
    return vexaperf::DispatchRealFFTForwardToCCSF32(s, d, spec, w);
  }
  static int32_t InverseFromCCS(const float* s, float* d, const RealFFTSpec<float>* spec,
                                uint8_t* w) {
    return vexaperf::DispatchRealFFTInverseFromCCSF32(s, d, spec, w);
  }
  static int32_t ForwardToPack(const float* s, float* d, const RealFFTSpec<float>* spec,
                               uint8_t* w) {
    return vexaperf::DispatchRealFFTForwardToPackF32(s, d, spec, w);
  }
  static int32_t InverseFromPack(const float* s, float* d, const RealFFTSpec<float>* spec,
                                 uint8_t* w) {
    return vexaperf::DispatchRealFFTInverseFromPackF32(s, d, spec, w);
  }
  static float InverseScale(int32_t size) { return float(1.0 / double(float(size))); }
};

template <>
struct Ops<double> {
  static int32_t Create(RealFFTSpec<double>** s, int32_t order) {
    return vexaperf::DispatchRealFFTCreateF64(s, order, vexaperf::kScaleNone, 0);
  }
  static int32_t Free(RealFFTSpec<double>* s) { return vexaperf::DispatchRealFFTFreeF64(s); }
  static int32_t Copy(const double* s, double* d, int32_t n) {
    return vexaperf::DispatchCopyF64(s, d, n);
  }
  static int32_t Multiply(const double* s, double* d, int32_t n) {
    return vexaperf::DispatchMultiplyInPlaceF64(s, d, n);
  }
  static int32_t Magnitude(const double* s, double* d, int32_t n) {
    return vexaperf::DispatchComplexMagnitudeF64(s, d, n);
  }
  static int32_t ForwardToCCS(const double* s, double* d, const RealFFTSpec<double>* spec,
                              uint8_t* w) {
    return vexaperf::DispatchRealFFTForwardToCCSF64(s, d, spec, w);
  }
  static int32_t InverseFromCCS(const double* s, double* d, const RealFFTSpec<double>* spec,
                                uint8_t* w) {
    return vexaperf::DispatchRealFFTInverseFromCCSF64(s, d, spec, w);
  }
  static int32_t ForwardToPack(const double* s, double* d, const RealFFTSpec<double>* spec,
                               uint8_t* w) {
    return vexaperf::DispatchRealFFTForwardToPackF64(s, d, spec, w);
  }
  static int32_t InverseFromPack(const double* s, double* d, const RealFFTSpec<double>* spec,
                                 uint8_t* w) {
    return vexaperf::DispatchRealFFTInverseFromPackF64(s, d, spec, w);
  }
  static double InverseScale(int32_t size) { return 1.0 / double(size); }
};

// The vector operations and transforms cannot fail on the object's own buffers and record; a
// status that says otherwise is a defect worth stopping for, not something to compute on.
void Check(int32_t status, const char* method) {
  if (status < 0)
    throw std::runtime_error(std::string(method) + ": status " + std::to_string(status));
}

}  // namespace

template <typename T>
struct FFTComputerImpl {
  int32_t size = 0;
  int32_t order = 0;
  double inverseSize = 0;
  std::unique_ptr<T[]> window;
  std::unique_ptr<T[]> input;
  std::unique_ptr<T[]> spectrum;  // N/2 + 1 interleaved bins
  std::unique_ptr<T[]> output;
  // Scratch of the transforms, so that no call allocates (and none can fail to).
  std::unique_ptr<uint8_t[]> work;
  RealFFTSpec<T>* spec = nullptr;

  ~FFTComputerImpl() {
    if (spec) Ops<T>::Free(spec);
  }
  uint8_t* Work() const { return work.get(); }
};

template <typename T>
FFTComputer<T>::FFTComputer(size_t n, WindowType type) : fImpl(nullptr) {
  static const char* const kMethod = "FFTComputer::FFTComputer";
  if (n == 0 || (n & (n - 1)) != 0)
    throw std::invalid_argument(std::string(kMethod) + ": the size must be a power of two");
  if (type != kRectangularWindow && type != kRaisedCosineWindow)
    throw std::invalid_argument(std::string(kMethod) + ": unknown window type " +
                                std::to_string(int(type)));
  int32_t order = 0;
  while ((size_t(1) << order) < n) ++order;

  auto impl = std::make_unique<FFTComputerImpl<T>>();
  const int32_t status = Ops<T>::Create(&impl->spec, order);
  if (status == vexaperf::kStatusNoMemory) throw std::bad_alloc();
  if (status == vexaperf::kStatusBadOrder)
    throw std::invalid_argument(std::string(kMethod) + ": size 2^" + std::to_string(order) +
                                " is too large");
  if (status < 0 || !impl->spec)
    throw std::runtime_error(std::string(kMethod) + ": the transform could not be set up (status " +
                             std::to_string(status) + ")");
  impl->size = int32_t(n);
  impl->order = order;
  impl->inverseSize = 1.0 / double(n);
  impl->window.reset(new T[n]);
  impl->input.reset(new T[n]);
  impl->spectrum.reset(new T[n + 2]);
  impl->output.reset(new T[n]);
  if (impl->spec->workBytes > 0) impl->work.reset(new uint8_t[size_t(impl->spec->workBytes) + 64]);
  fImpl = impl.release();
  InitializeWindow(type);
}

template <typename T>
FFTComputer<T>::~FFTComputer() {
  delete fImpl;
}

template <typename T>
int32_t FFTComputer<T>::GetFFTSize() const {
  return fImpl->size;
}

template <typename T>
const T* FFTComputer<T>::GetWindow() {
  return fImpl->window.get();
}

template <typename T>
void FFTComputer<T>::InitializeWindow(WindowType type) {
  T* w = fImpl->window.get();
  const int32_t n = fImpl->size;
  if (type == kRectangularWindow) {
    for (int32_t i = 0; i < n; ++i) w[i] = T(1);
  } else {
    const double span = double(n + 1);
    for (int32_t i = 0; i < n; ++i)
      w[i] = T(0.5 * (1.0 - std::cos((double(i + 1) * 6.283185307179586) / span)));
  }
}

namespace {

template <typename T>
void ForwardWindowed(FFTComputerImpl<T>& m, const T* in, const char* method) {
  if (in != m.input.get()) Check(Ops<T>::Copy(in, m.input.get(), m.size), method);
  Check(Ops<T>::Multiply(m.window.get(), m.input.get(), m.size), method);
  Check(Ops<T>::ForwardToCCS(m.input.get(), m.spectrum.get(), m.spec, m.Work()), method);
}

}  // namespace

template <typename T>
void FFTComputer<T>::Transform(const T* in, T* re, T* im) {
  FFTComputerImpl<T>& m = *fImpl;
  ForwardWindowed(m, in, "FFTComputer::Transform");
  const T* s = m.spectrum.get();
  for (int32_t k = 0; k <= m.size / 2; ++k) {
    re[k] = s[2 * k];
    im[k] = s[2 * k + 1];
  }
}

template <typename T>
void FFTComputer<T>::TransformMag(const T* in, T* mag) {
  FFTComputerImpl<T>& m = *fImpl;
  ForwardWindowed(m, in, "FFTComputer::TransformMag");
  Check(Ops<T>::Magnitude(m.spectrum.get(), mag, m.size / 2 + 1), "FFTComputer::TransformMag");
}

template <typename T>
void FFTComputer<T>::InverseTransform(const T* re, const T* im, T* out) {
  FFTComputerImpl<T>& m = *fImpl;
  T* s = m.spectrum.get();
  for (int32_t k = 0; k <= m.size / 2; ++k) {
    s[2 * k] = re[k];
    s[2 * k + 1] = im[k];
  }
  Check(Ops<T>::InverseFromCCS(s, out, m.spec, m.Work()), "FFTComputer::InverseTransform");
  const T scale = Ops<T>::InverseScale(m.size);
  for (int32_t i = 0; i < m.size; ++i) out[i] = scale * out[i];
}

template <typename T>
void FFTComputer<T>::VDSPTransformInPlace(T* re, T* im, ScaleMode mode) const {
  FFTComputerImpl<T>& m = *fImpl;
  const int32_t half = m.size / 2;
  if (half == 0) return;  // one point: the split form holds no values
  T* in = m.input.get();
  T* out = m.output.get();
  for (int32_t j = 0; j < half; ++j) {
    in[2 * j] = re[j];
    in[2 * j + 1] = im[j];
  }
  Check(Ops<T>::ForwardToPack(in, out, m.spec, m.Work()), "FFTComputer::VDSPTransformInPlace");
  const double s = mode == kScaleByInverseSize ? m.inverseSize : 1.0;
  re[0] = T(double(out[0]) * s);
  im[0] = T(double(out[m.size - 1]) * s);
  for (int32_t k = 1; k < half; ++k) {
    re[k] = T(double(out[2 * k - 1]) * s);
    im[k] = T(double(out[2 * k]) * s);
  }
}

template <typename T>
void FFTComputer<T>::VDSPTransformInPlaceBackwards(T* re, T* im) const {
  FFTComputerImpl<T>& m = *fImpl;
  const int32_t half = m.size / 2;
  if (half == 0) return;
  T* in = m.input.get();
  T* out = m.output.get();
  in[0] = re[0];
  for (int32_t k = 1; k < half; ++k) {
    in[2 * k - 1] = re[k];
    in[2 * k] = im[k];
  }
  in[m.size - 1] = im[0];
  Check(Ops<T>::InverseFromPack(in, out, m.spec, m.Work()),
        "FFTComputer::VDSPTransformInPlaceBackwards");
  for (int32_t j = 0; j < half; ++j) {
    re[j] = out[2 * j];
    im[j] = out[2 * j + 1];
  }
}

template class FFTComputer<float>;
template class FFTComputer<double>;

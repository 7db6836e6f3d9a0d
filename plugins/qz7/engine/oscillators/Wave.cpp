#include "qz7/engine/oscillators/Wave.h"

#include <algorithm>
#include <cmath>

namespace VEXA_QXR_Lumora {

Wave<LinearInterpolator<float>>::Wave(const float* samples, uint64_t length)
    : fStorage(new float[length + 2]),
      fSamples(fStorage.get() + 1),
      fLength(length),
      fLengthAsFloat(static_cast<float>(length)) {
  std::copy(samples, samples + length, fSamples);
  fSamples[-1] = fSamples[length - 1];
  fSamples[length] = fSamples[0];
  fReadLimit = fLengthAsFloat;
  if (static_cast<double>(fReadLimit) > static_cast<double>(length))
    fReadLimit = std::nextafter(fReadLimit, 0.0f);
}

float Wave<LinearInterpolator<float>>::Fold(float x) const {
  if (!std::isfinite(x)) return 0.0f;
  const double cycles = static_cast<double>(x) / static_cast<double>(fLengthAsFloat);
  const float folded = static_cast<float>((cycles - std::floor(cycles)) * fLengthAsFloat);
  return folded >= 0.0f && folded <= fReadLimit ? folded : 0.0f;
}

}  // namespace VEXA_QXR_Lumora

#include "DecimatingFir.h"

#include <cmath>
#include <cstring>

namespace brakka {

DecimatingFir::DecimatingFir(int32_t factor) : fFactor(factor), fTaps(size_t(GetLength())) {
  constexpr float kPi = 3.1415927f;
  const int32_t length = GetLength(), centre = fFactor * kHalfLength - 1;
  const float f = static_cast<float>(fFactor);
  float t = -static_cast<float>(kHalfLength);
  for (int32_t k = 0; k < length; ++k) {
    const float window = (1.0f - std::cos(float(k) * (kPi / float(centre)))) * 0.5f;
    t = static_cast<float>(1.0 / fFactor + double(t));
    const float a = t * kPi;
    // sin(a) / a has no value at the centre, where t is 0: the tap there is 1 / F.
    fTaps[size_t(k)] = k == centre ? 1.0f / f : std::sin(a) / (f * a) * window;
  }
}

void DecimatingFir::Process(const float* in, float* out, int32_t n,
                            std::vector<float>& history) const {
  float* h = history.data();
  const size_t length = history.size();
  for (int32_t i = 0; i < n; ++i) {
    if (i % fFactor == 0) {
      double sum = 0.0;
      for (size_t k = 0; k < length; ++k) sum += double(h[k] * fTaps[k]);
      out[i / fFactor] = static_cast<float>(sum);
    }
    std::memmove(h + 1, h, (length - 1) * sizeof(float));
    h[0] = in[i];
  }
}

}  // namespace brakka

// Level-0 maximum bodies. Integer maxima replace the running value when x >= m and stop after
// the row that reaches the type's largest value; float maxima replace it only when x > m, so a
// NaN never enters and a NaN first element stays.
#define VEXA_LEVEL 0
#include "kernels/extremum/MaxOpsL0.h"

#include <emmintrin.h>

#include <cmath>

#include "dispatch/LevelTarget.h"
#include "kernels/Unaligned.h"

namespace vexaperf {
namespace {

template <typename T>
inline const T* Row(const T* src, int32_t step, int32_t r) {
  return reinterpret_cast<const T*>(reinterpret_cast<const char*>(src) + int64_t(step) * r);
}

template <typename T>
inline int32_t Check(const T* src, const T* out, ImageSize size) {
  if (!src || !out) return kStatusNullPointer;
  if (size.width < 1 || size.height < 1) return kStatusBadSize;
  return kStatusOk;
}

}  // namespace

int32_t MaxU8Op_L0(const uint8_t* src, int32_t step, ImageSize size, uint8_t* out) {
  if (const int32_t s = Check(src, out, size)) return s;
  const int32_t width = size.width;
  uint8_t m = src[0];
  for (int32_t r = 0; r < size.height; ++r) {
    const uint8_t* row = Row(src, step, r);
    const int32_t head = int32_t((16 - (reinterpret_cast<uintptr_t>(row) & 15)) & 15);
    if (width < 16 || width < head + 16) {
      for (int32_t i = 0; i < width; ++i) m = row[i] >= m ? row[i] : m;
    } else {
      for (int32_t i = 0; i < head; ++i) m = row[i] >= m ? row[i] : m;
      __m128i v = _mm_set1_epi8(char(m));
      const int32_t blockEnd = width - ((width - head) % 16);
      for (int32_t i = head; i < blockEnd; i += 16)
        v = _mm_max_epu8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(row + i)));
      v = _mm_max_epu8(v, _mm_srli_si128(v, 8));
      v = _mm_max_epu8(v, _mm_srli_si128(v, 4));
      v = _mm_max_epu8(v, _mm_srli_si128(v, 2));
      v = _mm_max_epu8(v, _mm_srli_si128(v, 1));
      m = uint8_t(_mm_cvtsi128_si32(v));
      for (int32_t i = blockEnd; i < width; ++i) m = row[i] >= m ? row[i] : m;
    }
    if (m == 255) break;  // later rows are not read
  }
  *out = m;
  return kStatusOk;
}

int32_t MaxS16Op_L0(const int16_t* src, int32_t step, ImageSize size, int16_t* out) {
  if (const int32_t s = Check(src, out, size)) return s;
  // Two running maxima, of the even and of the odd columns, both starting at the first element;
  // with a width of 1 the odd one keeps it for the whole scan.
  int32_t even = Ld(src), odd = Ld(src);
  const int32_t width = size.width;
  for (int32_t r = 0; r < size.height; ++r) {
    const int16_t* row = Row(src, step, r);
    const int32_t pairs = width / 2;
    int32_t k = 0;
    if (pairs >= 4) {
      // Four pairs per vector: even columns in the even 16-bit lanes, odd in the odd ones.
      __m128i v = _mm_unpacklo_epi16(_mm_set1_epi16(int16_t(even)), _mm_set1_epi16(int16_t(odd)));
      const int32_t blockPairs = pairs - pairs % 4;
      for (; k < blockPairs; k += 4)
        v = _mm_max_epi16(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * k)));
      int16_t lanes[8];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
      for (int j = 0; j < 8; j += 2) {
        even = lanes[j] >= even ? lanes[j] : even;
        odd = lanes[j + 1] >= odd ? lanes[j + 1] : odd;
      }
    }
    for (; k < pairs; ++k) {
      const int32_t e = Ld(row + 2 * k), o = Ld(row + 2 * k + 1);
      even = e >= even ? e : even;
      odd = o >= odd ? o : odd;
    }
    if (width & 1) {
      const int32_t e = Ld(row + width - 1);
      even = e >= even ? e : even;
    }
    if (even + odd == 65534) break;  // both are 32767
  }
  *out = int16_t(even >= odd ? even : odd);
  return kStatusOk;
}

int32_t MaxU16Op_L0(const uint16_t* src, int32_t step, ImageSize size, uint16_t* out) {
  if (const int32_t s = Check(src, out, size)) return s;
  uint32_t m = 0;
  for (int32_t r = 0; r < size.height; ++r) {
    const uint16_t* row = Row(src, step, r);
    for (int32_t i = 0; i < size.width; ++i) {
      const uint32_t x = Ld(row + i);
      m = x >= m ? x : m;
    }
    if (m == 65535) break;
  }
  St(out, uint16_t(m));
  return kStatusOk;
}

int32_t MaxRowF32_L0(const float* src, int32_t n, float* out) {
  if (!src || !out) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  float m = Ld(src);
  auto scan = [&](int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) {
      const float x = Ld(src + i);
      m = x > m ? x : m;
    }
  };
  const uintptr_t addr = reinterpret_cast<uintptr_t>(src);
  const int32_t head = int32_t(((16 - (addr & 15)) & 15) / 4);
  if (n >= 8 && addr % 4 == 0 && n >= head + 8) {
    scan(0, head);
    __m128 v = _mm_set1_ps(m);
    const int32_t blockEnd = n - ((n - head) % 8);
    for (int32_t i = head; i < blockEnd; i += 8) {
      v = _mm_max_ps(_mm_load_ps(src + i), v);  // lane x replaces a when x > a
      v = _mm_max_ps(_mm_load_ps(src + i + 4), v);
    }
    float l[4];
    _mm_storeu_ps(l, v);
    const float c0 = l[0] > l[2] ? l[0] : l[2];
    const float c1 = l[1] > l[3] ? l[1] : l[3];
    m = c0 > c1 ? c0 : c1;
    scan(blockEnd, n);
  } else {
    scan(1, n);
  }
  St(out, m);
  return kStatusOk;
}

int32_t MaxF32Op_L0(const float* src, int32_t step, ImageSize size, float* out) {
  if (const int32_t s = Check(src, out, size)) return s;
  float m = Ld(src);
  for (int32_t r = 0; r < size.height; ++r) {
    // A row maximum is NaN when the row starts with NaN; start such a row at its first
    // number, so that its other elements still count.
    const float* row = Row(src, step, r);
    int32_t k = 0;
    while (k < size.width && std::isnan(Ld(row + k))) ++k;
    if (k == size.width) continue;
    float x;
    MaxRowF32_L0(row + k, size.width - k, &x);
    m = x > m ? x : m;
  }
  St(out, m);
  return kStatusOk;
}

}  // namespace vexaperf

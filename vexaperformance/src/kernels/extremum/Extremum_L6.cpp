// Level-6 extremum kernels: the signed 16-bit family (without MinMaxS16), the float family
// (without the MinMax members), the unsigned 16-bit maximum and the 8-bit maximum on 32-byte
// vectors.
#include "kernels/extremum/ExtremumDefine.inl"

namespace vexaperf {

VEXA_DEF_S16_FAMILY(L6)
VEXA_DEF_U16_MAX(L6)
VEXA_DEF_F32_FAMILY(L6)

// Rows narrower than 32 bytes go byte by byte, testing for 255 before each row. Wider rows take
// an unaligned 32-byte load at an unaligned start, whole aligned vectors, and a last load that
// ends at the row's last byte (re-reading bytes changes no maximum); 255 is tested after each row.
// Sizes are signed; one of 0 or less reads nothing and stores 0.
void MaxU8_L6(const uint8_t* src, int32_t step, int32_t width, int32_t height, uint8_t* out) {
  if (width < 32) {
    uint8_t m = 0;
    for (int32_t r = 0; r < height && m != 255; ++r) {
      const uint8_t* row = RowAt(src, step, uint32_t(r));
      for (int32_t i = 0; i < width; ++i) m = row[i] > m ? row[i] : m;
    }
    _mm256_zeroupper();
    *out = m;
    return;
  }
  __m256i v = _mm256_setzero_si256();
  const __m256i all = _mm256_set1_epi8(char(255));
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* p = RowAt(src, step, uint32_t(r));
    const uint8_t* end = p + width;
    if (reinterpret_cast<uintptr_t>(p) & 31) {
      v = _mm256_max_epu8(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
      p += 32 - (reinterpret_cast<uintptr_t>(p) & 31);
    }
    for (; end - p >= 32; p += 32)
      v = _mm256_max_epu8(v, _mm256_load_si256(reinterpret_cast<const __m256i*>(p)));
    if (p != end)
      v = _mm256_max_epu8(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(end - 32)));
    if (!_mm256_testz_si256(_mm256_cmpeq_epi8(v, all), _mm256_cmpeq_epi8(v, all))) {
      _mm256_zeroupper();
      *out = 255;
      return;
    }
  }
  __m128i x = _mm_max_epu8(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  x = _mm_max_epu8(x, _mm_srli_si128(x, 8));
  x = _mm_max_epu8(x, _mm_srli_si128(x, 4));
  x = _mm_max_epu8(x, _mm_srli_si128(x, 2));
  x = _mm_max_epu8(x, _mm_srli_si128(x, 1));
  const uint8_t m = uint8_t(_mm_cvtsi128_si32(x));
  _mm256_zeroupper();
  *out = m;
}

}  // namespace vexaperf

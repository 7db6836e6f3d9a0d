// The one-channel maxima that the level entries of the Max operations call, each with its own
// block structure: alignment heads that bring the main loops to aligned loads, independent
// accumulators, partial loads at the row ends, and the per-row exit tests.
#pragma once

#include "kernels/extremum/ExtremumCore.inl"

namespace vexaperf {
namespace {

inline uintptr_t AddrOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

inline __m128i Load8(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }  // upper half zero
inline __m128i Load4(const void* p)
{
    int32_t v;
    __builtin_memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

// ---- unsigned 8-bit, levels 1 to 5 -----------------------------------------------------------
// Two vector accumulators and a scalar, all starting at 0 (zero-filled partial loads change no
// maximum). Per row: a head of 8, 4 and single bytes up to the 16-byte boundary when the row is
// longer than that distance; 32-byte blocks; then 16, 8 and 4 bytes; then single bytes. A 255 in
// the vectors ends the walk after the vector steps, a 255 in the scalar after the row's tail.
inline void MaxU8Walk(const uint8_t* src, int32_t step, uint32_t width, uint32_t height, uint8_t* out)
{
    __m128i v0 = _mm_setzero_si128(), v1 = _mm_setzero_si128();
    uint8_t s = 0;
    const __m128i all = _mm_set1_epi8(char(255));
    const uint8_t* row = src;
    for (uint32_t r = 0; r < height; ++r, row += int64_t(step)) {
        const uint8_t* p = row;
        uint32_t n = width;
        const uint32_t d = AddrOf(row) & 15 ? 16 - uint32_t(AddrOf(row) & 15) : 0;
        if (d > 0 && width > d) {
            uint32_t h = d;
            if (h >= 8) {
                v1 = _mm_max_epu8(v1, Load8(p));
                p += 8, h -= 8;
            }
            if (h >= 4) {
                v1 = _mm_max_epu8(v1, Load4(p));
                p += 4, h -= 4;
            }
            for (; h > 0; --h, ++p)
                s = *p > s ? *p : s;
            n = width - d;
        }
        for (; n >= 32; n -= 32, p += 32) {
            v0 = _mm_max_epu8(v0, _mm_load_si128(reinterpret_cast<const __m128i*>(p)));
            v1 = _mm_max_epu8(v1, _mm_load_si128(reinterpret_cast<const __m128i*>(p + 16)));
        }
        if (n >= 16) {
            v1 = _mm_max_epu8(v1, _mm_load_si128(reinterpret_cast<const __m128i*>(p)));
            p += 16, n -= 16;
        }
        if (n >= 8) {
            v1 = _mm_max_epu8(v1, Load8(p));
            p += 8, n -= 8;
        }
        if (n >= 4) {
            v1 = _mm_max_epu8(v1, Load4(p));
            p += 4, n -= 4;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v0, v1), all))) {
            *out = 255;
            return;
        }
        if (n > 0) {
            for (; n > 0; --n, ++p)
                s = *p > s ? *p : s;
            if (s == 255) {
                *out = 255;
                return;
            }
        }
    }
    __m128i v = _mm_max_epu8(v0, v1);
    v = _mm_max_epu8(v, _mm_srli_si128(v, 8));
    v = _mm_max_epu8(v, _mm_srli_si128(v, 4));
    v = _mm_max_epu8(v, _mm_srli_si128(v, 2));
    v = _mm_max_epu8(v, _mm_srli_si128(v, 1));
    const uint8_t m = uint8_t(_mm_cvtsi128_si32(v));
    *out = m > s ? m : s;
}

// ---- signed 16-bit, levels 1 to 6 ------------------------------------------------------------
// Four accumulators and a filler of -32768. Rows starting on a 16-byte boundary take the aligned
// body (64 bytes a step), odd rows the unaligned body (32 bytes a step), other even rows a
// prologue up to the boundary and then the aligned body; partial loads fill with -32768.
inline __m128i S16Partial(const int16_t* p, uint32_t count, __m128i fill)
{
    if (count >= 4)
        return _mm_unpacklo_epi64(Load8(p), _mm_unpackhi_epi64(fill, fill));
    __m128i v = fill;
    v = _mm_insert_epi16(v, Ld(p), 0);
    if (count >= 2)
        v = _mm_insert_epi16(v, Ld(p + 1), 1);
    return v;
}

inline void MaxS16Walk(const int16_t* src, int32_t step, uint32_t width, uint32_t height, int16_t* out)
{
    const __m128i fill = _mm_set1_epi16(-32768);
    const __m128i top = _mm_set1_epi16(32767);
    __m128i a0 = fill, a1 = fill, a2 = fill, a3 = fill;
    for (uint32_t r = 0; r < height; ++r) {
        const int16_t* q = RowAt(src, step, r);
        uint32_t n = width;
        auto aligned = [&](const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
        auto unaligned = [&](const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        if (AddrOf(q) & 1) {
            for (; n >= 16; n -= 16, q += 16) {
                a0 = _mm_max_epi16(a0, unaligned(q));
                a1 = _mm_max_epi16(a1, unaligned(q + 8));
            }
            if (n >= 8) {
                a0 = _mm_max_epi16(a0, unaligned(q));
                n -= 8, q += 8;
            }
        } else {
            const uint32_t k = AddrOf(q) & 15 ? 8 - uint32_t(AddrOf(q) & 15) / 2 : 0;
            if (k > 0 && n > k) {
                n -= k;
                uint32_t left = k;
                if (left >= 4) {
                    a0 = _mm_max_epi16(a0, S16Partial(q, 4, fill));
                    q += 4, left -= 4;
                }
                if (left >= 2) {
                    a0 = _mm_max_epi16(a0, S16Partial(q, 2, fill));
                    q += 2, left -= 2;
                }
                if (left == 1) {
                    a0 = _mm_max_epi16(a0, S16Partial(q, 1, fill));
                    q += 1;
                }
            }
            if (k == 0 || n > k || (AddrOf(q) & 15) == 0) {
                for (; n >= 32; n -= 32, q += 32) {
                    a0 = _mm_max_epi16(a0, aligned(q));
                    a1 = _mm_max_epi16(a1, aligned(q + 8));
                    a2 = _mm_max_epi16(a2, aligned(q + 16));
                    a3 = _mm_max_epi16(a3, aligned(q + 24));
                }
                if (n >= 16) {
                    a0 = _mm_max_epi16(a0, aligned(q));
                    a1 = _mm_max_epi16(a1, aligned(q + 8));
                    n -= 16, q += 16;
                }
                if (n >= 8) {
                    a0 = _mm_max_epi16(a0, aligned(q));
                    n -= 8, q += 8;
                }
            }
        }
        // Tail of 0 to 7 elements.
        if (n >= 4) {
            a0 = _mm_max_epi16(a0, S16Partial(q, 4, fill));
            n -= 4, q += 4;
        }
        if (n >= 2) {
            a0 = _mm_max_epi16(a0, S16Partial(q, 2, fill));
            n -= 2, q += 2;
        }
        if (n == 1)
            a0 = _mm_max_epi16(a0, S16Partial(q, 1, fill));
        const __m128i m = _mm_max_epi16(_mm_max_epi16(a0, a1), _mm_max_epi16(a2, a3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(m, top))) {
            *out = 32767;
            return;
        }
    }
    __m128i m = _mm_max_epi16(_mm_max_epi16(a0, a1), _mm_max_epi16(a2, a3));
    m = _mm_max_epi16(m, _mm_srli_si128(m, 8));
    m = _mm_max_epi16(m, _mm_srli_si128(m, 4));
    m = _mm_max_epi16(m, _mm_srli_si128(m, 2));
    *out = int16_t(_mm_cvtsi128_si32(m));
}

// ---- unsigned 16-bit, levels 1 to 6 ----------------------------------------------------------
// Rows narrower than 11 elements go element by element; wider rows take a head up to the
// 16-byte boundary (none for an odd start), blocks of 32 elements in two accumulators (reset per
// row), then 16, 8 and 4 elements, a fold into the running result, and 0 to 3 single elements.
// 0xFFFF ends the walk after its row.
inline void MaxU16Walk(const uint16_t* src, int32_t step, int32_t width, int32_t height, uint16_t* out)
{
    using VT = Vec<uint16_t>;
    uint32_t m = 0;
    auto raise = [&](const uint16_t* p, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t x = Ld(p + i);
            m = x > m ? x : m;
        }
    };
    for (int32_t r = 0; r < height; ++r) {
        const uint16_t* q = RowAt(src, step, uint32_t(r));
        uint32_t n = uint32_t(width);
        if (width < 11) {
            raise(q, n);
        } else {
            __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128();
            if ((AddrOf(q) & 1) == 0) {
                const uint32_t h = uint32_t((0u - (AddrOf(q) / 2)) & 7);
                raise(q, h);
                q += h, n -= h;
            }
            auto load = [&](const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
            for (; n >= 32; n -= 32, q += 32) {
                a = VT::Max(a, load(q));
                b = VT::Max(b, load(q + 8));
                a = VT::Max(a, load(q + 16));
                b = VT::Max(b, load(q + 24));
            }
            if (n >= 16) {
                a = VT::Max(a, load(q));
                b = VT::Max(b, load(q + 8));
                n -= 16, q += 16;
            }
            if (n >= 8) {
                a = VT::Max(a, load(q));
                n -= 8, q += 8;
            }
            if (n >= 4) {
                a = VT::Max(a, Load8(q));
                n -= 4, q += 4;
            }
            a = VT::Max(a, b);
            a = VT::Max(a, _mm_srli_si128(a, 8));
            a = VT::Max(a, _mm_srli_si128(a, 4));
            uint16_t lanes[8];
            VT::Store(lanes, a);
            m = lanes[0] > m ? lanes[0] : m;
            m = lanes[1] > m ? lanes[1] : m;
            raise(q, n);
        }
        if (m == 0xFFFF)
            break;
    }
    St(out, uint16_t(m));
}

// ---- float, levels 1 to 6 --------------------------------------------------------------------
// Two accumulators starting at -inf. Rows on a 4-byte boundary take a head of 3, 2 or 1 elements
// up to the 16-byte boundary (only when the row is longer), then blocks of 8 from aligned
// addresses; other rows take LDDQU loads throughout. Then 4, 2 and 1 elements with -inf in the
// lanes no element reaches. NaN elements never enter (the incoming value is the first operand of
// MAXPS); the result is NaN exactly when the first element is.
inline void MaxF32Walk(const float* src, int32_t step, uint32_t width, uint32_t height, float* out)
{
    const float lowest = -__builtin_inff();
    __m128 a = _mm_set1_ps(lowest), b = a;
    auto take = [](__m128 acc, __m128 x) { return _mm_max_ps(x, acc); };
    auto two = [&](const float* p) { return _mm_setr_ps(Ld(p), Ld(p + 1), lowest, lowest); };
    auto one = [&](const float* p) { return _mm_setr_ps(Ld(p), lowest, lowest, lowest); };
    auto lddqu = [](const float* p) { return _mm_castsi128_ps(_mm_lddqu_si128(reinterpret_cast<const __m128i*>(p))); };
    for (uint32_t r = 0; r < height; ++r) {
        const float* p = RowAt(src, step, r);
        uint32_t n = width;
        const uintptr_t addr = AddrOf(p);
        const bool fourAligned = (addr & 3) == 0;
        if (fourAligned && (addr & 15)) {
            const uint32_t h = 4 - uint32_t(addr & 15) / 4;
            if (n > h) {
                if (h >= 2) {
                    a = take(a, two(p));
                    p += 2;
                }
                if (h & 1) {
                    a = take(a, one(p));
                    p += 1;
                }
                n -= h;
            }
        }
        if (fourAligned && (AddrOf(p) & 15) == 0) {
            for (; n >= 8; n -= 8, p += 8) {
                a = take(a, _mm_load_ps(p));
                b = take(b, _mm_load_ps(p + 4));
            }
        } else {
            for (; n >= 8; n -= 8, p += 8) {
                a = take(a, lddqu(p));
                b = take(b, lddqu(p + 4));
            }
        }
        if (n >= 4) {
            a = take(a, lddqu(p));
            n -= 4, p += 4;
        }
        if (n >= 2) {
            a = take(a, two(p));
            n -= 2, p += 2;
        }
        if (n == 1)
            a = take(a, one(p));
    }
    float l[4];
    _mm_storeu_ps(l, take(a, b));
    const float c0 = l[2] > l[0] ? l[2] : l[0];
    const float c1 = l[3] > l[1] ? l[3] : l[1];
    float m = c0 > c1 ? c0 : c1;
    if (width > 0 && __builtin_isnan(Ld(src)))
        m = Ld(src);
    St(out, m);
}

}  // namespace
}  // namespace vexaperf

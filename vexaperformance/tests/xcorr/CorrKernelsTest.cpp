// The direct correlation kernels of levels 1 to 6 against scalar models of their summation
// orders (bit for bit), the worked cases of their orders written out, long-double sums, and guard
// pages around every input and output.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "TestSupport.h"
#include "xcorr/CorrKernels.h"

namespace vexaperf {
namespace {

enum Role { kDown, kUp, kFirst, kSecond };
const char* const kRoleNames[] = {"RampDown", "RampUp", "FullShortFirst", "FullShortSecond"};

template <typename T>
using Kernel = void (*)(const T*, const T*, int32_t, T*, int32_t);

template <typename T>
struct Member {
  int level;
  Kernel<T> fn[4];
};

#define VEXA_MEMBER(T, P, L)                                                      \
  Member<T> {                                                                     \
    L, {                                                                          \
      CorrRampDown##P##_L##L, CorrRampUp##P##_L##L, CorrFullShortFirst##P##_L##L, \
          CorrFullShortSecond##P##_L##L                                           \
    }                                                                             \
  }
const Member<float> kF32[] = {VEXA_MEMBER(float, F32, 1), VEXA_MEMBER(float, F32, 3),
                              VEXA_MEMBER(float, F32, 4), VEXA_MEMBER(float, F32, 5),
                              VEXA_MEMBER(float, F32, 6)};
const Member<double> kF64[] = {VEXA_MEMBER(double, F64, 1), VEXA_MEMBER(double, F64, 3),
                               VEXA_MEMBER(double, F64, 4), VEXA_MEMBER(double, F64, 5),
                               VEXA_MEMBER(double, F64, 6)};
#undef VEXA_MEMBER

// A level the processor cannot run is reported and left out.
bool Runnable(int level) {
  if (ProcessorSupportsLevel(level)) return true;
  GTEST_LOG_(INFO) << "skipping level " << level << ": the processor lacks its instructions";
  return false;
}

// First element of a role's range of a, relative to the kernel's a.
int32_t ALow(Role r, int32_t count) { return r == kSecond ? 1 - count : 0; }
int32_t ASize(Role r, int32_t n, int32_t count) {
  return r == kFirst || r == kSecond ? n + count - 1 : n;
}

// The kernel's out from the first (lowest) element of the output range, and the outputs in k order.
template <typename T>
T* OutArg(Role r, T* low, int32_t count) {
  return r == kUp ? low + count - 1 : low;
}
template <typename T>
std::vector<T> InKOrder(Role r, const T* low, int32_t count) {
  std::vector<T> v(count);
  for (int32_t k = 0; k < count; ++k) v[k] = r == kUp ? low[count - 1 - k] : low[k];
  return v;
}

template <typename T>
T Prod(Role r, const T* a, const T* b, int32_t k, int32_t j) {
  return (r == kSecond ? a[j - k] : a[k + j]) * b[j];
}
int32_t Terms(Role r, int32_t n, int32_t k) { return r == kDown || r == kUp ? n - k : n; }
bool Ramp(Role r) { return r == kDown || r == kUp; }
bool Aligned16(const void* p) { return reinterpret_cast<uintptr_t>(p) % 16 == 0; }

// ---- Models, one output at a time.

// Levels 1, 3, 4 (float): pre-step, scalar path, groups and leftovers, ramp passes.
std::vector<float> ModelSse(Role role, const float* a, const float* b, int32_t n, const float* out,
                            int32_t count) {
  const bool ramp = Ramp(role);
  auto kOf = [&](int32_t m) { return role == kSecond ? count - 1 - m : m; };
  auto tested = [&](int32_t m) {  // the address the pre-step looks at
    const int32_t k = kOf(m);
    return role == kUp ? out - k + 1 : role == kSecond ? out + k + 1 : out + k;
  };
  auto p = [&](int32_t m, int32_t j) { return Prod(role, a, b, kOf(m), j); };
  std::vector<float> res(count);
  auto set = [&](int32_t m, float v) { res[kOf(m)] = v; };
  auto seq = [&](int32_t m) {
    float v = p(m, 0);
    for (int32_t j = 1; j < Terms(role, n, m); ++j) v += p(m, j);
    return v;
  };
  int32_t m = 0;
  for (;; ++m) {
    if (ramp && (n - m < 7 || count - m < 6)) {
      for (; m < count; ++m) set(m, seq(m));
      return res;
    }
    if (m == count || m == 3 || Aligned16(tested(m))) break;
    const int32_t T = Terms(role, n, m);
    float L[4] = {0, 0, 0, 0};
    int32_t e = 0;
    for (; T - e >= 8; e += 8)
      for (int l = 0; l < 4; ++l) L[l] = (L[l] + p(m, e + l)) + p(m, e + 4 + l);
    if (T - e >= 4) {
      for (int l = 0; l < 4; ++l) L[l] += p(m, e + l);
      e += 4;
    }
    if (T - e >= 2) L[0] += p(m, e), L[1] += p(m, e + 1), e += 2;
    if (T - e == 1) L[0] += p(m, e);
    set(m, (L[0] + L[2]) + (L[1] + L[3]));
  }
  const int32_t m0 = m;
  if (!ramp) {
    const int32_t E = (count - m0) % 4, gEnd = count - E;
    for (m = m0; m < count; ++m) {
      float v = 0;
      const bool group = m < gEnd, lead = !group && E >= 2 && m < gEnd + 2;
      for (int32_t be = 0; be < n / 4; ++be) {
        const float P0 = p(m, 4 * be), P1 = p(m, 4 * be + 1), P2 = p(m, 4 * be + 2),
                    P3 = p(m, 4 * be + 3);
        if (group)
          v = ((P1 + P2) + (v + P0)) + P3;
        else if (lead)
          v = (((P0 + P1) + P2) + P3) + v;
        else
          v = ((P1 + P2) + P3) + (P0 + v);
      }
      const int32_t r = n % 4, j0 = n - r;
      if (group && r == 3)
        v = ((p(m, j0) + p(m, j0 + 2)) + v) + p(m, j0 + 1);
      else if (group && r == 2)
        v = (p(m, j0) + v) + p(m, j0 + 1);
      else if (role == kSecond && lead && r > 0) {
        float s = p(m, j0);
        for (int32_t j = j0 + 1; j < n; ++j) s += p(m, j);
        v = v + s;
      } else {
        for (int32_t j = j0; j < n; ++j) v += p(m, j);
      }
      set(m, v);
    }
    return res;
  }
  // Ramp passes: the strip end and treatment of each pass first, then each output through them.
  const int32_t N = n - m0, C = count - m0, t = (N - 3) % 4 + 3, NT = N - t;
  const int32_t G = N == C ? C - t : std::min(C, N - 3) / 4 * 4, E = C - G;
  struct PassInfo {
    int32_t stripEnd;
    int kind;
  };  // 0 t outputs, 1 term by term, 2 extra
  std::vector<PassInfo> passes;
  int32_t B = G, countdown = 2;
  bool done = false;
  for (int32_t be = 0; 4 * be < B; ++be) {
    PassInfo pi{B - 4 * be, 0};
    if (!(N == C || done)) {
      if (B == NT)
        --countdown, pi.kind = 1;
      else
        B += 4, pi.kind = B == NT ? 1 : 2;
    }
    done = done || countdown == 0;
    passes.push_back(pi);
  }
  for (int32_t i = 0; i < C; ++i) {
    const int32_t mm = m0 + i, terms = N - i;
    float v = 0;
    for (int32_t be = 0; be < int32_t(passes.size()); ++be) {
      const int32_t has = std::clamp(terms - 4 * be, 0, 4);
      if (has == 0) continue;
      float P[4] = {0, 0, 0, 0};
      for (int32_t x = 0; x < has; ++x) P[x] = p(mm, 4 * be + x);
      const PassInfo& pi = passes[be];
      if (i < pi.stripEnd) {
        v = pi.stripEnd >= 8 ? ((P[0] + P[1]) + (P[2] + P[3])) + v
                             : ((P[1] + P[2]) + (v + P[0])) + P[3];
      } else if (pi.kind == 0) {
        if (i < pi.stripEnd + t) {
          float s = P[0];
          for (int32_t x = 1; x < has; ++x) s += P[x];
          v = s + v;
        }
      } else if (pi.kind == 1) {
        for (int32_t x = 0; x < has; ++x) v += P[x];
      } else if (E >= 2 && (i == G || i == G + 1)) {
        v = (((P[0] + P[1]) + P[2]) + P[3]) + v;
      } else if (E % 2 == 1 && i == G + E - 1) {
        v = ((P[1] + P[2]) + P[3]) + (P[0] + v);
      }
    }
    if (i < t) {
      const int32_t c = t - i;
      float Q[6];
      for (int32_t x = 0; x < c; ++x) Q[x] = p(mm, NT + x);
      if (role == kDown && t == 3) {
        for (int32_t x = 0; x < c; ++x) v += Q[x];
      } else if (role == kDown && t <= 5) {
        float s = Q[0];
        for (int32_t x = 1; x < std::min(c, 3); ++x) s += Q[x];
        v = s + v;
        for (int32_t x = 3; x < c; ++x) v += Q[x];
      } else if (role == kDown) {
        if (i < 4) {
          float s = (Q[1] + Q[2]) + (Q[0] + v);
          if (c >= 4) s += Q[3];
          v = i == 0 ? (Q[4] + Q[5]) + s : i == 1 ? Q[4] + s : s;
        } else {
          v = i == 4 ? (v + Q[1]) + Q[0] : v + Q[0];
        }
      } else if (t <= 5) {
        float s = Q[0];
        for (int32_t x = 1; x < c; ++x) s += Q[x];
        v = v + s;
      } else if (i < 4) {
        float s = (Q[1] + Q[2]) + Q[0];
        if (c >= 4) s += Q[3];
        v = i == 0 ? v + ((Q[4] + Q[5]) + s) : i == 1 ? v + (Q[4] + s) : v + s;
      } else {
        v = i == 4 ? v + (Q[0] + Q[1]) : v + Q[0];
      }
    }
    set(mm, v);
  }
  return res;
}

// Levels 5 and 6 (float).
std::vector<float> ModelAvx(Role role, const float* a, const float* b, int32_t n, const float* out,
                            int32_t count, bool fused) {
  std::vector<float> res(count);
  auto p = [&](int32_t k, int32_t j) { return Prod(role, a, b, k, j); };
  auto f = [&](int32_t k, int32_t j, float s) {
    return std::fma(role == kSecond ? a[j - k] : a[k + j], b[j], s);
  };
  auto seq = [&](int32_t k) {
    float v = p(k, 0);
    for (int32_t j = 1; j < n; ++j) v += p(k, j);
    return v;
  };
  if (!Ramp(role)) {
    int32_t k = 0;
    for (; k < 3 && count - k > 1 && !Aligned16(out + k); ++k) res[k] = seq(k);
    const int32_t blocked = k + 8 * ((count - k - 1) / 8);
    for (; k < count; ++k) {
      if (k >= blocked || n < 4) {
        res[k] = seq(k);
        continue;
      }
      float v = 0;
      for (int32_t be = 0; be < n / 4; ++be) {
        const int32_t j = 4 * be;
        const float bv = fused ? f(k, j, f(k, j + 2, f(k, j + 1, p(k, j + 3)))) : 0.0f;
        const float e = p(k, j) + p(k, j + 2), o = p(k, j + 1) + p(k, j + 3);
        if (fused)
          v = be == 0 ? bv : v + bv;
        else
          v = be == 0 ? e + o : (v + e) + o;
      }
      for (int32_t j = n / 4 * 4; j < n; ++j) v += p(k, j);
      res[k] = v;
    }
    return res;
  }
  for (int32_t k = 0; k < count; ++k) {
    float L[4] = {0, 0, 0, 0};
    bool any[4] = {false, false, false, false};
    const int32_t terms = n - k;
    if (fused && role == kDown && (n == 20 || n == 40) && count >= 8 && k < 8) {
      const int32_t k0 = k / 4 * 4;
      for (int x = 0; x < 4; ++x) {
        std::vector<int32_t> at(10, -1);  // term of the lane by block
        for (int32_t j = 0; j < terms; ++j)
          if ((k + j) % 4 == x) at[(k - k0 + j) / 4] = j;
        if (n == 20) {
          for (int32_t be : {1, 0, 2, 3, 4}) {
            if (at[be] < 0) continue;
            L[x] = any[x] ? f(k, at[be], L[x]) : p(k, at[be]);
            any[x] = true;
          }
        } else {
          auto U = [&](int32_t b1, int32_t b2) {
            if (at[b1] >= 0 && at[b2] >= 0) return f(k, at[b1], p(k, at[b2]));
            return at[b1] >= 0 ? p(k, at[b1]) : at[b2] >= 0 ? p(k, at[b2]) : 0.0f;
          };
          L[x] = ((U(6, 8) + U(7, 9)) + (U(2, 4) + U(3, 5))) + U(0, 1);
        }
      }
    } else {
      const bool fuseTail = fused && count >= 8 && k / 8 < count / 8 && k % 8 < 4;
      const int32_t fuseFrom = fuseTail ? terms - (n - k / 8 * 8) % 4 : terms;
      for (int32_t j = 0; j < terms; ++j) {
        const int x = (k + j) % 4;
        L[x] = !any[x] ? p(k, j) : j >= fuseFrom ? f(k, j, L[x]) : L[x] + p(k, j);
        any[x] = true;
      }
    }
    res[k] = (L[0] + L[1]) + (L[2] + L[3]);
  }
  return res;
}

// Double precision, every level.
std::vector<double> ModelF64(Role role, const double* a, const double* b, int32_t n,
                             const double* out, int32_t count) {
  std::vector<double> res(count);
  const bool up = role == kUp;
  auto kOf = [&](int32_t m) { return role == kSecond ? count - 1 - m : m; };
  auto tested = [&](int32_t m) {
    const int32_t k = kOf(m);
    return up ? out - k + 1 : role == kSecond ? out + k + 1 : out + k;
  };
  auto p = [&](int32_t m, int32_t j) { return Prod(role, a, b, kOf(m), j); };
  auto twoLane = [&](int32_t m, int32_t terms) {
    double d0 = 0, d1 = 0;
    for (int32_t j = 0; j < terms; j += 2) d0 += p(m, j);
    for (int32_t j = 1; j < terms; j += 2) d1 += p(m, j);
    return d0 + d1;
  };
  // Forms: 0 pass, 1 chain, 2 lead, 3 swapped, 4 split.
  auto apply = [&](int form, int32_t m, int32_t j0, int32_t c, double v) {
    double P[6];
    for (int32_t x = 0; x < c; ++x) P[x] = p(m, j0 + x);
    if (form == 0) {
      if (c == 4) return ((P[1] + P[2]) + P[3]) + (P[0] + v);
      if (c == 3) return (P[1] + P[2]) + (P[0] + v);
      if (c == 2) return P[1] + (P[0] + v);
      return P[0] + v;
    }
    if (form == 1) {
      for (int32_t x = 0; x < c; ++x) v += P[x];
      return v;
    }
    if (form == 3) return (((P[1] + P[2]) + P[3]) + P[0]) + v;
    if (form == 4 && c == 3) return (P[0] + (P[1] + P[2])) + v;
    double s = P[0];
    for (int32_t x = 1; x < c; ++x) s += P[x];
    return s + v;
  };
  if (!Ramp(role)) {
    int32_t m0 = 0;
    for (; m0 < count && !Aligned16(tested(m0)); ++m0) res[kOf(m0)] = twoLane(m0, n);
    for (int32_t m = m0; m < count; ++m) {
      double v = 0;
      for (int32_t be = 0; be < n / 4; ++be) v = apply(0, m, 4 * be, 4, v);
      if (n % 4) v = apply((count - m0) % 2 == 1 && m == count - 1 ? 1 : 0, m, n / 4 * 4, n % 4, v);
      res[kOf(m)] = v;
    }
    return res;
  }
  int32_t m0 = 0, nn = n, cc = count;
  while (nn >= 7 && cc >= 4 && !Aligned16(tested(m0))) res[m0] = twoLane(m0, nn), ++m0, --nn, --cc;
  if (nn < 7 || cc < 4) {
    for (int32_t i = 0; i < cc; ++i) {
      double v = 0;
      for (int32_t j = 0; j < nn - i; ++j) v += p(m0 + i, j);
      res[m0 + i] = v;
    }
    return res;
  }
  const bool A = Aligned16(a + m0);
  const int32_t T = 3 + (nn - 3) % 4, E = nn - T, P = E / 4, G = nn % 2 == 0 ? 4 : 3;
  const int32_t R = nn - cc >= 4 ? cc / 4 * 4 : E, u = (E - R) / 4;
  for (int32_t i = 0; i < cc; ++i) {
    double v = 0;
    for (int32_t be = 0; be < P; ++be) {
      const int32_t c = std::clamp(nn - i - 4 * be, 0, 4);
      if (c == 0) continue;
      int form = 0;
      if (cc == nn || be >= u + 2) {
        if (i >= nn - 4 * be - G)
          form = !up ? (A ? 0 : 1) : (G == 3 && A && c == 3 ? 4 : 2);
        else if (up && T >= 5 && (i == E - 4 * be || i == E - 4 * be + 1))
          form = 3;
      } else if (be <= u - 2) {
        if (up && (cc - R == 2 || cc - R == 3) && (i == R || i == R + 1)) form = 3;
      } else if (i >= std::min(R, E - 4 * be)) {
        form = 1;
      }
      v = apply(form, m0 + i, 4 * be, c, v);
    }
    if (i < std::min(T, cc)) v = apply(1, m0 + i, 4 * P, nn - i - 4 * P, v);
    res[m0 + i] = v;
  }
  return res;
}

// ---- Calls at chosen addresses.

using testing::Arena;

// Inputs and outputs of one call placed at element offsets from 64-byte boundaries.
template <typename T>
struct Placed {
  Role role;
  int32_t n, count;
  Arena arena{size_t(3 * 4096 + 256) * sizeof(T)};
  T *a, *b, *outLow;
  Placed(Role r, int32_t n_, int32_t count_, int aOff, int bOff, int outOff, std::mt19937& rng,
         bool smallInts = false)
      : role(r), n(n_), count(count_) {
    T* aLow = arena.At<T>(0) + aOff;
    a = aLow - ALow(r, count);
    b = arena.At<T>(4096 * sizeof(T)) + bOff;
    outLow = arena.At<T>(2 * 4096 * sizeof(T)) + outOff;
    const int32_t as = ASize(r, n, count);
    if (smallInts) {
      std::uniform_int_distribution<int> d(-8, 8);
      for (int32_t i = 0; i < as; ++i) aLow[i] = T(d(rng));
      for (int32_t i = 0; i < n; ++i) b[i] = T(d(rng));
    } else {
      testing::FillSpread(aLow, size_t(as), rng);
      testing::FillSpread(b, size_t(n), rng);
    }
  }
  T* Out() const { return OutArg(role, outLow, count); }
  std::vector<T> Run(Kernel<T> k) const {
    k(a, b, n, Out(), count);
    return InKOrder(role, outLow, count);
  }
};

template <typename T>
void ExpectBits(const std::vector<T>& got, const std::vector<T>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k)
    ASSERT_EQ(0, std::memcmp(&got[k], &want[k], sizeof(T)))
        << what << " output " << k << ": " << got[k] << " vs " << want[k];
}

struct Case {
  Role role;
  int32_t n, count;
};

// Ramps of 6 and 7 terms, the full roles' group and leftover counts and level 5's blocked counts,
// the fixed orders of 20 and 40 terms and the fused tail of 30, and longer runs.
std::vector<Case> ModelCases() {
  std::vector<Case> cases;
  for (Role r : {kDown, kUp}) {
    for (int32_t n : {6, 7})
      for (int32_t c : {5, 6}) cases.push_back({r, n, c});
    for (int32_t n : {20, 30, 40})
      for (int32_t c : {7, 8, 9, 16, 17}) cases.push_back({r, n, c});
    for (int32_t n : {8, 11, 12, 13, 14, 25, 41, 64, 97})
      for (int32_t c : {1, 4, 6, 7, 10, 12, n - 2, n - 1, n})
        cases.push_back({r, n, std::max(c, 1)});
  }
  for (Role r : {kFirst, kSecond})
    for (int32_t n : {1, 3, 4, 5, 6, 7, 13, 22, 40})
      for (int32_t c : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33}) cases.push_back({r, n, c});
  return cases;
}

std::string Describe(const char* p, int level, const Case& c, int aOff, int bOff, int outOff) {
  return std::string(p) + "_L" + std::to_string(level) + " " + kRoleNames[c.role] +
         " n=" + std::to_string(c.n) + " count=" + std::to_string(c.count) + " a+" +
         std::to_string(aOff) + " b+" + std::to_string(bOff) + " out+" + std::to_string(outOff);
}

TEST(CorrKernels, FloatMembersFollowTheirFamilyOrder) {
  std::mt19937 rng(90);
  for (const Case& c : ModelCases())
    for (int outOff = 0; outOff < 4; ++outOff)
      for (int aOff : {0, 1, 2, 3})
        for (const auto& m : kF32) {
          if (!Runnable(m.level)) continue;
          const int bOff = aOff % 2;
          Placed<float> p(c.role, c.n, c.count, aOff, bOff, outOff, rng);
          const auto want = m.level <= 4
                                ? ModelSse(c.role, p.a, p.b, c.n, p.Out(), c.count)
                                : ModelAvx(c.role, p.a, p.b, c.n, p.Out(), c.count, m.level == 6);
          ExpectBits(p.Run(m.fn[c.role]), want, Describe("F32", m.level, c, aOff, bOff, outOff));
        }
}

TEST(CorrKernels, DoubleMembersFollowTheirOrder) {
  std::mt19937 rng(91);
  for (const Case& c : ModelCases())
    for (int outOff = 0; outOff < 2; ++outOff)
      for (int aOff : {0, 1})
        for (const auto& m : kF64) {
          if (!Runnable(m.level)) continue;
          Placed<double> p(c.role, c.n, c.count, aOff, 1 - aOff, outOff, rng);
          const auto want = ModelF64(c.role, p.a, p.b, c.n, p.Out(), c.count);
          ExpectBits(p.Run(m.fn[c.role]), want,
                     Describe("F64", m.level, c, aOff, 1 - aOff, outOff));
        }
}

// Levels 1, 3 and 4 share their bits, and every double level; level 6's ramps equal level 5's
// for a multiple of 4 terms, except the fixed orders of CorrRampDown with 20 and 40 terms.
TEST(CorrKernels, LevelsThatShareAnOrderGiveTheSameBits) {
  std::mt19937 rng(94);
  for (const Case& c : ModelCases())
    for (int outOff = 0; outOff < 4; ++outOff) {
      Placed<float> pf(c.role, c.n, c.count, outOff % 3, 1, outOff, rng);
      Placed<double> pd(c.role, c.n, c.count, outOff % 2, 0, outOff % 2, rng);
      const auto f1 = pf.Run(kF32[0].fn[c.role]);
      const auto d1 = pd.Run(kF64[0].fn[c.role]);
      for (int i = 1; i < 5; ++i) {
        if (Runnable(kF64[i].level))
          ExpectBits(pd.Run(kF64[i].fn[c.role]), d1,
                     Describe("F64", kF64[i].level, c, 0, 0, outOff));
        if (i < 3)
          ExpectBits(pf.Run(kF32[i].fn[c.role]), f1,
                     Describe("F32", kF32[i].level, c, 0, 0, outOff));
      }
      const bool fixedOrder = c.role == kDown && (c.n == 20 || c.n == 40) && c.count >= 8;
      if (Ramp(c.role) && c.n % 4 == 0 && !fixedOrder && Runnable(6))
        ExpectBits(pf.Run(kF32[4].fn[c.role]), pf.Run(kF32[3].fn[c.role]),
                   Describe("F32", 6, c, 0, 0, outOff));
    }
}

// Worked orders, written out term by term. p(k, j) is the rounded product of term j of output k.
TEST(CorrKernels, WorkedOrders) {
  std::mt19937 rng(92);
  for (const auto& m : kF64) {
    if (!Runnable(m.level)) continue;
    {  // 6 terms, 4 outputs: sequential sums at any address.
      Placed<double> p(kDown, 6, 4, 1, 0, 1, rng);
      const auto o = p.Run(m.fn[kDown]);
      auto q = [&](int j) { return p.a[j] * p.b[j]; };
      EXPECT_EQ(o[0], ((((q(0) + q(1)) + q(2)) + q(3)) + q(4)) + q(5));
    }
    for (int aOff : {0, 1}) {  // 7 terms and outputs, out aligned, a aligned or 8 bytes off
      Placed<double> p(kDown, 7, 7, aOff, 0, 0, rng);
      const auto o = p.Run(m.fn[kDown]);
      auto q = [&](int k, int j) { return p.a[k + j] * p.b[j]; };
      EXPECT_EQ(o[0],
                (((((q(0, 1) + q(0, 2)) + q(0, 3)) + q(0, 0)) + q(0, 4)) + q(0, 5)) + q(0, 6));
      EXPECT_EQ(o[4], aOff == 0 ? q(4, 0) + (q(4, 1) + q(4, 2)) : (q(4, 0) + q(4, 1)) + q(4, 2));
      EXPECT_EQ(o[5], q(5, 0) + q(5, 1));
      EXPECT_EQ(o[6], q(6, 0));
    }
    {  // out on an odd multiple of 8 bytes: output 0 is the two-lane sum
      Placed<double> p(kDown, 7, 7, 0, 0, 1, rng);
      const auto o = p.Run(m.fn[kDown]);
      auto q = [&](int j) { return p.a[j] * p.b[j]; };
      EXPECT_EQ(o[0], (((q(0) + q(2)) + q(4)) + q(6)) + ((q(1) + q(3)) + q(5)));
    }
    for (Role r : {kUp, kDown}) {  // 8 terms and outputs, output 4: lead form up, pass form down
      Placed<double> p(r, 8, 8, 0, 0, 0, rng);
      const auto o = p.Run(m.fn[r]);
      auto q = [&](int j) { return p.a[4 + j] * p.b[j]; };
      EXPECT_EQ(o[4], r == kUp ? ((q(0) + q(1)) + q(2)) + q(3) : ((q(1) + q(2)) + q(3)) + q(0));
    }
    {  // 3 terms, 3 outputs: no passes; the odd last output takes the chain form
      Placed<double> p(kFirst, 3, 3, 0, 0, 0, rng);
      const auto o = p.Run(m.fn[kFirst]);
      auto q = [&](int k, int j) { return p.a[k + j] * p.b[j]; };
      for (int k = 0; k < 2; ++k) EXPECT_EQ(o[k], (q(k, 1) + q(k, 2)) + q(k, 0));
      EXPECT_EQ(o[2], (q(2, 0) + q(2, 1)) + q(2, 2));
    }
    for (int outOff : {0, 1})  // the second full role is the first one mirrored
      for (int32_t n : {3, 9, 14})
        for (int32_t count : {1, 4, 7, 10}) {
          Placed<double> p(kSecond, n, count, 0, 0, outOff, rng);
          const auto second = p.Run(m.fn[kSecond]);
          // A run whose start has the 16-byte position of the address just past out[count - 1].
          Arena ar(size_t(count + 4) * 8);
          double* mirror = ar.At<double>(0) + (outOff + count) % 2;
          m.fn[kFirst](p.a - (count - 1), p.b, n, mirror, count);
          for (int32_t k = 0; k < count; ++k) EXPECT_EQ(second[k], mirror[count - 1 - k]);
        }
  }
  for (const auto& m : kF32) {
    if (!Runnable(m.level)) continue;
    if (m.level <= 4) {
      {  // 7 terms, 6 outputs, out one float past a boundary: one 4-lane output, then sequential
        Placed<float> p(kDown, 7, 6, 0, 0, 1, rng);
        const auto o = p.Run(m.fn[kDown]);
        auto q = [&](int k, int j) { return p.a[k + j] * p.b[j]; };
        float l0 = q(0, 0) + q(0, 4), l1 = q(0, 1) + q(0, 5), l2 = q(0, 2), l3 = q(0, 3);
        l0 = l0 + q(0, 6);
        EXPECT_EQ(o[0], (l0 + l2) + (l1 + l3));
        for (int k = 1; k < 6; ++k) {
          float s = q(k, 0);
          for (int j = 1; j < 7 - k; ++j) s += q(k, j);
          EXPECT_EQ(o[k], s);
        }
      }
      {  // one output at an aligned out is a leftover
        Placed<float> p(kFirst, 6, 1, 0, 0, 0, rng);
        const auto o = p.Run(m.fn[kFirst]);
        auto q = [&](int j) { return p.a[j] * p.b[j]; };
        EXPECT_EQ(o[0], ((((q(1) + q(2)) + q(3)) + (q(0) + 0.0f)) + q(4)) + q(5));
      }
    } else if (m.level == 6) {  // 20 terms: lane 0 of output 0 visits its blocks 1, 0, 2, 3, 4
      Placed<float> p(kDown, 20, 8, 0, 0, 0, rng);
      const auto o = p.Run(m.fn[kDown]);
      float L[4];
      for (int x = 0; x < 4; ++x) {
        L[x] = p.a[4 + x] * p.b[4 + x];
        for (int be : {0, 2, 3, 4}) L[x] = std::fma(p.a[4 * be + x], p.b[4 * be + x], L[x]);
      }
      EXPECT_EQ(o[0], (L[0] + L[1]) + (L[2] + L[3]));
    }
  }
}

// ---- Guard pages, long-double sums and small integers.

// An area between two inaccessible pages; a range is placed against either guard.
class Guarded {
 public:
  explicit Guarded(size_t bytes) {
    page_ = size_t(sysconf(_SC_PAGESIZE));
    usable_ = (bytes + page_ - 1) / page_ * page_;
    base_ = static_cast<char*>(
        mmap(nullptr, usable_ + 2 * page_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base_, MAP_FAILED);
    EXPECT_EQ(0, mprotect(base_ + page_, usable_, PROT_READ | PROT_WRITE));
  }
  ~Guarded() { munmap(base_, usable_ + 2 * page_); }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
  template <typename T>
  T* Place(size_t count, bool atEnd) const {
    char* p = base_ + page_;
    return reinterpret_cast<T*>(atEnd ? p + usable_ - count * sizeof(T) : p);
  }

 private:
  size_t page_, usable_;
  char* base_;
};

template <typename T>
void SweepMembers(const Member<T>* members, size_t count) {
  constexpr long double u = sizeof(T) == 4 ? 0x1p-24L : 0x1p-53L;
  Guarded ga(1024 * sizeof(T)), gb(512 * sizeof(T)), go(512 * sizeof(T));
  std::mt19937 rng(93);
  const T sentinel = T(12345.0);
  for (size_t mi = 0; mi < count; ++mi) {
    const Member<T>& m = members[mi];
    if (!Runnable(m.level)) continue;
    for (int32_t n = 1; n <= 300; ++n)
      for (int role = 0; role < 4; ++role) {
        const Role r = Role(role);
        std::vector<int32_t> counts = {1, std::min(n, 3), std::min(n, 9)};
        if (n <= 40 || n % 37 == 0) counts.push_back(n);
        if (!Ramp(r)) counts = {1, 4, 9, 17, n % 23 + 1};
        for (int32_t c : counts)
          for (int place = 0; place < 4; ++place) {
            const bool smallInts = place % 2 == 1;
            const int32_t as = ASize(r, n, c);
            T* aLow = ga.Place<T>(size_t(as), place & 1);
            T* b = gb.Place<T>(size_t(n), place & 2);
            // The outputs against a guard, with sentinels on the open side.
            const bool outEnd = place == 0 || place == 3;
            T* outLow = go.Place<T>(size_t(c), outEnd);
            T* open = outEnd ? outLow - 8 : outLow + c;
            for (int i = 0; i < 8; ++i) open[i] = sentinel;
            std::uniform_int_distribution<int> d(-8, 8);
            for (int32_t i = 0; i < as; ++i)
              aLow[i] = smallInts ? T(d(rng))
                                  : T(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng),
                                                 int(rng() % 13) - 6));
            for (int32_t i = 0; i < n; ++i)
              b[i] = smallInts ? T(d(rng)) : T(std::uniform_real_distribution<double>(-1, 1)(rng));
            const T* a = aLow - ALow(r, c);
            m.fn[r](a, b, n, OutArg(r, outLow, c), c);
            const auto got = InKOrder(r, outLow, c);
            for (int i = 0; i < 8; ++i)
              ASSERT_EQ(open[i], sentinel) << "write outside the outputs, level " << m.level << " "
                                           << kRoleNames[r] << " n=" << n << " count=" << c;
            for (int32_t k = 0; k < c; ++k) {
              long double s = 0, mag = 0;
              for (int32_t j = 0; j < Terms(r, n, k); ++j) {
                const long double pr = (long double)(r == kSecond ? a[j - k] : a[k + j]) * b[j];
                s += pr;
                mag += std::fabs(pr);
              }
              const long double err = std::fabs((long double)got[k] - s);
              if (smallInts)
                ASSERT_EQ((long double)got[k], s) << "level " << m.level << " " << kRoleNames[r]
                                                  << " n=" << n << " count=" << c << " k=" << k;
              else
                ASSERT_LE(err, Terms(r, n, k) * u * mag + 1e-300L)
                    << "level " << m.level << " " << kRoleNames[r] << " n=" << n << " k=" << k;
            }
          }
      }
  }
}

TEST(CorrKernels, FloatSumsStayInsideTheirRangesAndBounds) { SweepMembers(kF32, std::size(kF32)); }
TEST(CorrKernels, DoubleSumsStayInsideTheirRangesAndBounds) { SweepMembers(kF64, std::size(kF64)); }

}  // namespace
}  // namespace vexaperf

#pragma once
// The recursive sections every engine filter is built from. A section holds only coefficients;
// the signal state is a small float array owned by the caller and passed to every tick, so one
// coefficient object serves several channels. Objects are embedded by value and copied with
// their coefficients.
#include <cstdint>

namespace VEXA_QXR_Lumora {

class Filter {
 public:
  virtual ~Filter() = default;
  // Order queries; nothing relies on them beyond their values.
  virtual int32_t Query1() const = 0;
  virtual int32_t Query2() const = 0;
  virtual int32_t Query3() const = 0;
  virtual bool IsStable() const = 0;

 protected:
  Filter() = default;
  Filter(const Filter&) = default;
  Filter& operator=(const Filter&) = default;
};

// Both poles of 1 + a1·z⁻¹ + a2·z⁻² strictly inside the unit circle, in single precision;
// a NaN answers false.
bool PolesInsideUnitCircle(float a1, float a2);

// The second-order sections answer 2 to every order query.
template <class T>
class SecondOrderFilter : public Filter {
 public:
  int32_t Query1() const override { return 2; }
  int32_t Query2() const override { return 2; }
  int32_t Query3() const override { return 2; }
};

template <class T>
class DirectFormSOSFilter : public SecondOrderFilter<T> {};

// (b0 + b1·z⁻¹ + b2·z⁻²)/(1 + a1·z⁻¹ + a2·z⁻²); state s[1] is the one-sample delay, s[0] the
// two-sample one.
template <class T>
class DirectForm2TransposeSOS : public DirectFormSOSFilter<T> {
 public:
  bool IsStable() const override { return PolesInsideUnitCircle(a1, a2); }
  virtual T Tick(T x, T* s) const {
    const T y = b0 * x + s[1];
    s[1] = b1 * x - (a1 * y - s[0]);
    s[0] = b2 * x - a2 * y;
    return y;
  }

  T b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

template <class T>
class DirectFormFOSFilter : public SecondOrderFilter<T> {};

// (b0 + b1·z⁻¹)/(1 + a1·z⁻¹); one state value.
template <class T>
class DirectForm2TransposeFOS : public DirectFormFOSFilter<T> {
 public:
  bool IsStable() const override { return a1 < T(1) && a1 > T(-1); }
  virtual T Tick(T x, T* s) const {
    const T y = b0 * x + s[0];
    s[0] = b1 * x - a1 * y;
    return y;
  }

  T b0 = 1, b1 = 0, a1 = 0;
};

// The second-order allpass A(z) = (k2 + k1(1+k2)z⁻¹ + z⁻²)/(1 + k1(1+k2)z⁻¹ + k2z⁻²) in its two
// lattice forms; |k1| ≤ 1 and |k2| ≤ 1 keep it stable.
template <class T>
class AllpassS0 : public SecondOrderFilter<T> {
 protected:
  static bool LatticeStable(T k1, T k2) {
    return k1 <= T(1) && k1 >= T(-1) && k2 <= T(1) && k2 >= T(-1);
  }
};

// The normalised lattice: c1 = √(1 − k1²) and c2 = √(1 − k2²), which the designers keep.
// s[0] is the inner state, s[1] the outer one.
template <class T>
class AllpassS0Ladder : public AllpassS0<T> {
 public:
  bool IsStable() const override { return AllpassS0<T>::LatticeStable(k1, k2); }
  virtual T Tick(T x, T* s) const {
    const T inner = s[0], outer = s[1];
    const T g = c2 * x - k2 * outer;
    s[1] = k1 * g + c1 * inner;
    s[0] = c1 * g - k1 * inner;
    return k2 * x + c2 * outer;
  }

  T k1 = 1, k2 = 0, c1 = 0, c2 = 0;
};

// The two-multiplier lattice of the same allpass.
template <class T>
class AllpassS0Lattice : public AllpassS0<T> {
 public:
  bool IsStable() const override { return AllpassS0<T>::LatticeStable(k1, k2); }
  virtual T Tick(T x, T* s) const {
    const T inner = s[0], outer = s[1];
    const T v = x - k2 * outer;
    const T d = v - k1 * inner;
    s[1] = k1 * d + inner;
    s[0] = d;
    return k2 * v + outer;
  }

  T k1 = 1, k2 = 0;
};

// A first-order lattice allpass A with an output mix, used as a shelving filter:
// y = c1·x + c2·A(x). Built as a pass-through.
template <class T>
class AllPassLatticeFOS : public Filter {
 public:
  int32_t Query1() const override { return 1; }
  int32_t Query2() const override { return 1; }
  int32_t Query3() const override { return 1; }
  bool IsStable() const override { return k <= T(1) && k >= T(-1); }
  virtual T Tick(T x, T* s) const {
    const T e = x - k * s[0];
    const T y = (e * k + s[0]) * c2 + x * c1;
    s[0] = e;
    return y;
  }

  T k = 0, gain = 1, c1 = 1, c2 = 0, sign = 1;
};

// The voice filter's cascade: two second-order sections, then one first-order section.
struct FilterCoefficientSet {
  DirectForm2TransposeSOS<float> sos[2];
  DirectForm2TransposeFOS<float> fos;
};

}  // namespace VEXA_QXR_Lumora
